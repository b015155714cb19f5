// The theme's colours, icons and fonts.

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include "app/ui/theme.h"

namespace veltrix {
namespace {

// Each look is checked on its own, and a failure names the look, the pair's label and both colours
// in hex, so it points at one pair.
TEST(Theme, EveryTextIsLegibleOnItsBackgroundInBothLooks) {
    for (const theme::Variant v : {theme::Variant::Light, theme::Variant::Dark}) {
        const auto pairs = theme::textPairs(v);
        // More pairs than sections are required, so an empty or shortened list cannot let the loop
        // below pass without checking anything.
        ASSERT_GT(pairs.size(), static_cast<std::size_t>(theme::kSectionCount));
        for (const auto& pair : pairs) {
            // Each pair carries its own minimum, so pairs can be held to different thresholds in
            // one loop.
            EXPECT_GE(theme::contrastRatio(pair.text, pair.background), pair.minimumRatio)
                << (v == theme::Variant::Dark ? "dark: " : "light: ") << pair.what.toStdString()
                << ' ' << pair.text.name().toStdString() << " on "
                << pair.background.name().toStdString();
        }
    }
}

// The ratio is symmetric: swapping text and background gives the same value. It runs from 1 for
// identical colours to 21 for black against white.
TEST(Theme, ContrastRatioOfKnownColours) {
    EXPECT_NEAR(theme::contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(theme::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(theme::contrastRatio(QColor(0x777777), QColor(0x777777)), 1.0, 1e-9);
    // A mid grey gives a non-round value, checked to two decimals, which the endpoint checks above
    // would not catch.
    EXPECT_NEAR(theme::contrastRatio(QColor(0x767676), Qt::white), 4.54, 0.01);
}

TEST(Theme, SectionsAreToldApartByTheirAccents) {
    for (const theme::Variant v : {theme::Variant::Light, theme::Variant::Dark}) {
        // Section 0 is left out. Because b starts after a, each unordered pair of the remaining
        // sections is compared once per look.
        for (int a = 1; a < theme::kSectionCount; ++a) {
            for (int b = a + 1; b < theme::kSectionCount; ++b) {
                const QColor ca = theme::sectionAccent(static_cast<theme::Section>(a), v);
                const QColor cb = theme::sectionAccent(static_cast<theme::Section>(b), v);
                // Hue apart, or (the steel of the controls) saturation apart.
                const int hue = std::abs(ca.hslHue() - cb.hslHue());
                // Hue lies on a circle, so the shorter way round counts: hues 350 and 10 differ by
                // 340 directly but by 20 the other way, which just passes.
                const int hueDistance = std::min(hue, 360 - hue);
                // Qt gives an achromatic colour a hue of -1, so for a grey accent the saturation
                // gap of at least 60 is what tells it apart.
                EXPECT_TRUE(hueDistance >= 20 ||
                            std::abs(ca.hslSaturation() - cb.hslSaturation()) >= 60)
                    << a << " and " << b;
            }
        }
    }
}

TEST(Theme, FollowingTheDesktopTakesTheLightnessOfItsWindowColour) {
    // Only the Window role is set, and the expectations below rest on its lightness: dark grey
    // gives Dark and near-white gives Light.
    QPalette darkDesktop;
    darkDesktop.setColor(QPalette::Window, QColor(0x2b2b2b));
    QPalette lightDesktop;
    lightDesktop.setColor(QPalette::Window, QColor(0xefefef));
    EXPECT_EQ(theme::variantFor(LookChoice::FollowDesktop, darkDesktop), theme::Variant::Dark);
    EXPECT_EQ(theme::variantFor(LookChoice::FollowDesktop, lightDesktop), theme::Variant::Light);
    // An explicit Light or Dark choice ignores the palette, even one that points the other way.
    EXPECT_EQ(theme::variantFor(LookChoice::Light, darkDesktop), theme::Variant::Light);
    EXPECT_EQ(theme::variantFor(LookChoice::Dark, lightDesktop), theme::Variant::Dark);
}

TEST(Theme, InstallSwitchesTheApplicationPalette) {
    // install sets application-wide state, read back through theme::variant() and
    // QApplication::palette(), which later tests share.
    theme::install(LookChoice::Dark);
    EXPECT_EQ(theme::variant(), theme::Variant::Dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              theme::palette(theme::Variant::Dark).color(QPalette::Window));
    theme::install(LookChoice::FollowDesktop); // the offscreen desktop is light
    EXPECT_EQ(theme::variant(), theme::Variant::Light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              theme::palette(theme::Variant::Light).color(QPalette::Window));
    // install also leaves the application with a window icon.
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

// Icons are drawn from their vectors at the pixel ratio asked for, not enlarged from a small
// bitmap: the doubled picture has detail at its own resolution.
TEST(Theme, IconsAreDrawnFromVectorsAtEveryPixelRatio) {
    const char* names[] = {"combo-mode",      "program-mode",       "load-all",     "save-all",
                           "receive-program", "send-program",       "write-combo",  "write-program",
                           "main-settings",   "midi-setup",         "joystick",     "piano",
                           "library",         "phantom-banks",      "snapshot",     "sequencer",
                           "seq-start",       "seq-stop",           "seq-continue", "seq-reset",
                           "panic",           "veltrix-soundeditor"};
    for (const char* name : names) {
        const QIcon icon = theme::icon(QString::fromLatin1(name));
        // The ASSERT stops at the first missing icon and names it, since the pixmap checks would
        // mean nothing on a null icon.
        ASSERT_FALSE(icon.isNull()) << name;
        // Asking for 24 by 24 at ratio 2 must give a 48 by 48 pixmap tagged with ratio 2: the same
        // logical size with four times the pixels.
        const QPixmap one = icon.pixmap(QSize(24, 24), 1.0);
        const QPixmap two = icon.pixmap(QSize(24, 24), 2.0);
        EXPECT_EQ(one.size(), QSize(24, 24)) << name;
        EXPECT_EQ(two.size(), QSize(48, 48)) << name;
        EXPECT_DOUBLE_EQ(two.devicePixelRatio(), 2.0) << name;
        // Enlarging the small picture is not what the large one is.
        const QImage sharp = two.toImage().convertToFormat(QImage::Format_ARGB32);
        // Nearest-neighbour scaling turns each pixel of the small picture into a 2 by 2 block, so
        // an icon that was only an enlarged 24-pixel bitmap would equal this exactly.
        const QImage blown = one.toImage()
                                 .scaled(48, 48, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                 .convertToFormat(QImage::Format_ARGB32);
        EXPECT_NE(sharp, blown) << name;
        // And it draws something.
        int opaque = 0;
        for (int y = 0; y < sharp.height(); ++y) {
            for (int x = 0; x < sharp.width(); ++x) {
                opaque += qAlpha(sharp.pixel(x, y)) > 128 ? 1 : 0;
            }
        }
        // More than 48 * 48 / 20 = 115 of the 2304 pixels, about 5%, must be over half opaque, so
        // an empty or nearly transparent drawing fails.
        EXPECT_GT(opaque, 48 * 48 / 20) << name;
    }
}

TEST(Theme, ThemedIconsTakeTheInkOfTheLook) {
    // The icon is made before any look is installed, so the checks show that the ink is chosen
    // when the pixmap is drawn, not when the icon is created.
    const QIcon icon = theme::icon(QStringLiteral("seq-stop")); // a square of ink
    theme::install(LookChoice::Light);
    // Point (12, 12) is the centre of the 24 by 24 pixmap, inside the square.
    const QColor lightInk = icon.pixmap(QSize(24, 24)).toImage().pixelColor(12, 12);
    theme::install(LookChoice::Dark);
    const QColor darkInk = icon.pixmap(QSize(24, 24)).toImage().pixelColor(12, 12);
    // The default look is put back before the checks, so the disabled check and later tests run
    // under the light offscreen desktop.
    theme::install(LookChoice::FollowDesktop);
    // The bounds 80 and 180 ask for dark ink in the light look and light ink in the dark one,
    // without fixing exact colours.
    EXPECT_LT(lightInk.lightness(), 80);
    EXPECT_GT(darkInk.lightness(), 180);
    // A disabled icon is drawn in the disabled text colour.
    const QColor disabled =
        icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage().pixelColor(12, 12);
    // The light palette is the right one to compare with because the follow-desktop look installed
    // above is light offscreen.
    EXPECT_EQ(disabled.rgb(), theme::palette(theme::Variant::Light)
                                  .color(QPalette::Disabled, QPalette::ButtonText)
                                  .rgb());
}

TEST(Theme, MetricsAndFontsGrowWithTheScale) {
    const theme::Metrics one = theme::metrics(1.0);
    const theme::Metrics two = theme::metrics(2.0);
    EXPECT_GE(one.sliderMinimumLength, 120);
    EXPECT_GE(one.envelopeHandle, 12);
    // At scale 2 the slider minimum is exactly twice its value at scale 1, with no rounding drift.
    EXPECT_EQ(two.sliderMinimumLength, 2 * one.sliderMinimumLength);
    EXPECT_GT(one.bankNarrowWidth, 150);
    for (const auto role : {theme::Font::Caption, theme::Font::Value, theme::Font::ProgramName}) {
        EXPECT_EQ(theme::font(role, 2.0).pixelSize(), 2 * theme::font(role, 1.0).pixelSize());
    }
    // Without a scale argument, the program-name font is still larger than the value font.
    EXPECT_GT(theme::font(theme::Font::ProgramName).pixelSize(),
              theme::font(theme::Font::Value).pixelSize());
    // The expected values fit the smaller size ratio clamped to the bounds: 2000/1000 = 2 and
    // 1000/800 = 1.25 give 1.25; 500/1000 = 0.5 is raised to the floor of 1; 9000/1000 = 9 is cut
    // to the ceiling of 2.5.
    EXPECT_DOUBLE_EQ(theme::fittingScale(QSize(2000, 1000), QSize(1000, 800), 1, 3), 1.25);
    EXPECT_DOUBLE_EQ(theme::fittingScale(QSize(500, 1000), QSize(1000, 800), 1, 3), 1.0);
    EXPECT_DOUBLE_EQ(theme::fittingScale(QSize(9000, 9000), QSize(1000, 800), 1, 2.5), 2.5);
}

} // namespace
} // namespace veltrix
