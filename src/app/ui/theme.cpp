/*
 * Holds the application's look. The process-wide State records the desktop's palette and font the
 * first time install runs, along with the chosen look and its resolved variant. install applies
 * the palette, re-applies every widget's named colours and then signals the change. Colours come
 * from two tables indexed by enum, each entry with a light and a dark value; section panels are
 * mixed from a base colour and the section's accent. Widgets carry their named colours, font role,
 * section and scale in dynamic properties, so install and rescale can apply them again. sectionOf
 * and scaleOf read these by walking up the parents. textPairs lists foreground/background pairs
 * with minimum contrast ratios for checking with contrastRatio.
 */
#include "app/ui/theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

#include "app/ui/svg_icon_engine.h"
#include "app/ui/theme_style.h"

// Resources of a static library are registered by hand; outside any namespace, as Qt asks.
static void registerIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace veltrix::theme {

namespace {

// Dynamic property names under which widgets carry their theme settings. install, rescale,
// sectionOf, scaleOf and isHot read them back, so each name must stay the same between the setter
// and its readers.
constexpr const char* kSectionProperty = "veltrixSection";
constexpr const char* kHotProperty = "veltrixHot";
constexpr const char* kFontProperty = "veltrixFont";
constexpr const char* kScaleProperty = "veltrixScale";
constexpr const char* kTextColourProperty = "veltrixTextColour";
constexpr const char* kBackgroundColourProperty = "veltrixBackgroundColour";

// The face the dense editing windows prefer: narrower than the desktop's ordinary one, so a
// row of caption, value and slider leaves the slider its length. Where it is missing the
// desktop's own family is used.
constexpr const char* kCondensedFamily = "DejaVu Sans Condensed";

// installed is set once by the first install. After that, desktop and desktopFont keep the
// desktop's values from before this program changed anything; variantFor and baseFont depend on
// them.
struct State {
    bool installed = false;
    LookChoice choice = LookChoice::FollowDesktop;
    Variant variant = Variant::Light;
    QPalette desktop;
    QFont desktopFont;
};

// Created on first call and kept for the rest of the process.
State& state() {
    static State s;
    return s;
}

// One colour for each look; colour, sectionAccent and sectionPanel pick a field by Variant.
struct Pair {
    QRgb light;
    QRgb dark;
};

// Indexed by Colour.
constexpr std::array<Pair, kColourCount> kColours = {{
    {0xffffff, 0xffffff}, // ValueText
    {0x000000, 0x000000}, // ValueBackground
    {0xffa000, 0xffa000}, // DestinationText
    {0xffe600, 0xffe600}, // StepText
    {0x1e3caa, 0x1e3caa}, // StepBar
    {0x101018, 0x101018}, // StepBackground
    {0xe02828, 0xff4a3d}, // StepResetBar
    {0xe02828, 0xff5a4f}, // SongPointer
    {0xffa030, 0xffa030}, // SequencerStepText
    {0x083c40, 0x083c40}, // SequencerStepBackground
    {0x404040, 0x404040}, // SequencerStepDim
    {0x808080, 0x808080}, // SequencerStepRange
    {0xb34f00, 0xff9d45}, // BankCurrentText
    {0x5f6670, 0xc8ccd2}, // BankOtherText
    {0xc62828, 0xff6b5e}, // BankIndicatorChosen
    {0x000000, 0xc8ccd2}, // BankIndicatorOther
    {0x1b7a1b, 0x62d36e}, // PortEnabledText
    {0xc62828, 0xff7a6e}, // PortDisabledText
    {0x000000, 0x000000}, // EnvelopeArea
    {0x00ff00, 0x00ff00}, // EnvelopeLine
    {0x00d8d8, 0x00d8d8}, // EnvelopeBaseLine
    {0xd0d0d0, 0xd0d0d0}, // EnvelopeHandle
    {0xffc800, 0xffc800}, // EnvelopeHandleDragged
    {0xffffff, 0xffffff}, // EnvelopeHandleOutline
    {0x000000, 0x000000}, // WaveArea
    {0x00ff00, 0x00ff00}, // WaveLine
    {0x4d8dff, 0x4d8dff}, // WaveCentreLine
    {0x9a9a9a, 0x9a9a9a}, // WaveRubberLine
    {0xf7f5ee, 0xd9d6cc}, // ThumbnailBackground
    {0x000000, 0x000000}, // ThumbnailWave
    {0xff8000, 0xff8000}, // ThumbnailCentreLine
    {0x8a919c, 0x101215}, // ThumbnailFrame
    {0x00ffff, 0x00ffff}, // ZoneLowHandle
    {0x00ff00, 0x00ff00}, // ZoneHighHandle
    {0x101215, 0x101215}, // ZoneBackground
    {0x000000, 0x000000}, // JoystickPad
    {0xe6e6e6, 0xe6e6e6}, // JoystickMarker
    {0xfbfbf8, 0xdcdcd6}, // PianoWhiteKey
    {0x1b1d21, 0x0b0c0e}, // PianoBlackKey
    {0xe07b00, 0xff9d45}, // PianoKeySounding
    {0x3ce63c, 0x3ce63c}, // LampOn
    {0x2d4a30, 0x2d4a30}, // LampOff
    {0xffffff, 0xffffff}, // LampText
    {0xc1c7d0, 0x121417}, // SliderGroove
    {0xffffff, 0xdde1e6}, // SliderHandle
    {0x6f7782, 0x0c0d0f}, // SliderHandleOutline
    {0xc3c9d2, 0x16181b}, // WorkArea
    {0x2358b8, 0x2f6bd0}, // NoticeBackground
    {0xffffff, 0xffffff}, // NoticeText
    {0x262b32, 0xd9dde3}, // CaptionText
    {0x121830, 0x121830}, // PictureBackgroundTop
    {0x461438, 0x461438}, // PictureBackgroundBottom
    {0xffffff, 0xffffff}, // PictureText
    {0x5aaaff, 0x5aaaff}, // PictureDetail
    {0xff9a2e, 0xff9a2e}, // PictureAccent
    {0xd50000, 0xffffff}, // Focus
}};

// Indexed by Section; the hue is the section's, the lightness the look's.
constexpr std::array<Pair, kSectionCount> kAccents = {{
    {0x555c66, 0xb6bcc5}, // None
    {0xa34a00, 0xff9d45}, // Oscillators: orange
    {0x1c5fc0, 0x6aa8ff}, // Filter: blue
    {0x287a2e, 0x62d36e}, // Amplifier: green
    {0xad2a78, 0xf57bc0}, // Envelopes: magenta
    {0x6440c0, 0xb39bff}, // Lfos: violet
    {0x00737a, 0x45d3d3}, // Modulation: teal
    {0x6b6600, 0xe6dc4a}, // Sequencer: yellow
    {0x4c5a70, 0xaeb9cc}, // Controls: steel
}};

// Section panels start from these bases. In a light look 7% of the section's accent is mixed in,
// in a dark look 10%. Example: a base red of 248 and an accent red of 163 at 7% give 248 × 0.93 +
// 163 × 0.07 ≈ 242.
constexpr QRgb kLightPanelBase = 0xf8f9fb;
constexpr QRgb kDarkPanelBase = 0x2a2e35;
constexpr double kLightPanelTint = 0.07;
constexpr double kDarkPanelTint = 0.10;

// Turns a gamma-encoded channel in 0..1 into linear light: a straight division below the
// threshold, a power curve above it.
double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white has luminance 1 and black 0.
double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// std::lround rounds halves away from zero. For example, 1.5 pixels at scale 1 give 2, and at
// scale 0.5 (0.75) give 1.
int scaled(double pixels, double scale) {
    return static_cast<int>(std::lround(pixels * scale));
}

// Before install this is the application's current font; after it, the font captured at the first
// install. A font set on the application later therefore does not feed into font().
QFont baseFont() {
    const State& st = state();
    return st.installed ? st.desktopFont : QApplication::font();
}

// The names must follow the Section enum's order. at() throws std::out_of_range for a value past
// the table.
const char* sectionName(Section s) {
    constexpr std::array<const char*, kSectionCount> kNames = {
        "panel", "oscillators", "filter",    "amplifier", "envelopes",
        "LFOs",  "modulation",  "sequencer", "controls"};
    return kNames.at(static_cast<std::size_t>(s));
}

} // namespace

// --- the whole application --------------------------------------------------------------------

void install(LookChoice choice) {
    // Only the first call captures the desktop and installs the style, the focus mark and the
    // window icon. Later calls only re-resolve the look and repaint.
    State& st = state();
    if (!st.installed) {
        // What the desktop says before this program changes anything.
        st.desktop = QGuiApplication::palette();
        st.desktopFont = QApplication::font();
        st.installed = true;
        // The application takes ownership of the style object.
        QApplication::setStyle(new VeltrixStyle);
        installFocusMark();
        QApplication::setWindowIcon(applicationIcon());
    }
    st.choice = choice;
    // Always resolved from the desktop palette saved at the first call, not the current one. So
    // FollowDesktop follows the desktop as it was when the program started.
    st.variant = variantFor(choice, st.desktop);
    // Widgets that set colours of their own keep them through this call. That is why the loop
    // below recomputes each named colour for the new variant.
    QApplication::setPalette(palette(st.variant));
    // Named colours given to widgets follow the look; pictures drawn in the theme's colours
    // are drawn again.
    for (QWidget* w : QApplication::allWidgets()) {
        // The property holds the Colour as an int, written by setTextColour; calling the setter
        // again rewrites the palette for the new variant.
        if (const QVariant c = w->property(kTextColourProperty); c.isValid()) {
            setTextColour(w, static_cast<Colour>(c.toInt()));
        }
        if (const QVariant c = w->property(kBackgroundColourProperty); c.isValid()) {
            setBackgroundColour(w, static_cast<Colour>(c.toInt()));
        }
        w->update();
    }
    // Sent after every widget has its new colours, so listeners see the finished look.
    emit notifier()->changed();
}

LookChoice choice() {
    return state().choice;
}

Variant variant() {
    return state().variant;
}

// The explicit choices ignore the desktop entirely.
Variant variantFor(LookChoice choice, const QPalette& desktop) {
    switch (choice) {
    case LookChoice::Light:
        return Variant::Light;
    case LookChoice::Dark:
        return Variant::Dark;
    case LookChoice::FollowDesktop:
        break;
    }
    // No colour-scheme query in this Qt: a dark desktop has a dark window colour.
    constexpr int kHalfLightness = 128;
    // Lightness is HSL lightness from 0 to 255. For example, a desktop window colour of lightness
    // 35 gives Dark, and one of 230 gives Light.
    return desktop.color(QPalette::Active, QPalette::Window).lightness() < kHalfLightness
               ? Variant::Dark
               : Variant::Light;
}

// Built fresh on each call from a default QPalette. Roles not set here keep QPalette's defaults.
QPalette palette(Variant v) {
    const bool dark = v == Variant::Dark;
    QPalette p;
    // Writes the colour into every colour group, Disabled included.
    const auto set = [&p](QPalette::ColorRole role, QRgb light, QRgb darkColour, bool isDark) {
        p.setColor(QPalette::All, role, QColor(isDark ? darkColour : light));
    };
    set(QPalette::Window, 0xe6e9ee, 0x23262b, dark);
    set(QPalette::WindowText, 0x1d2127, 0xe4e7eb, dark);
    set(QPalette::Base, 0xffffff, 0x1a1c20, dark);
    set(QPalette::AlternateBase, 0xf1f3f6, 0x262a30, dark);
    set(QPalette::Text, 0x1d2127, 0xe4e7eb, dark);
    set(QPalette::Button, 0xf3f5f8, 0x30343b, dark);
    set(QPalette::ButtonText, 0x1d2127, 0xe4e7eb, dark);
    set(QPalette::BrightText, 0xffffff, 0xffffff, dark);
    set(QPalette::Highlight, 0x2358b8, 0x2f6bd0, dark);
    set(QPalette::HighlightedText, 0xffffff, 0xffffff, dark);
    set(QPalette::ToolTipBase, 0xfffbe8, 0x30343b, dark);
    set(QPalette::ToolTipText, 0x1d2127, 0xe4e7eb, dark);
    set(QPalette::PlaceholderText, 0x646b75, 0x9aa1ab, dark);
    set(QPalette::Link, 0x1f5fbf, 0x7fb2ff, dark);
    set(QPalette::LinkVisited, 0x6a3fb5, 0xb39bff, dark);
    set(QPalette::Light, 0xffffff, 0x3c4149, dark);
    set(QPalette::Midlight, 0xeef0f3, 0x353a41, dark);
    set(QPalette::Mid, 0xb8bec7, 0x4a5059, dark);
    set(QPalette::Dark, 0x8a919c, 0x15171a, dark);
    set(QPalette::Shadow, 0x5a616b, 0x0c0d0f, dark);
    // Must come after the set calls: those write all groups, and this overrides only the Disabled
    // group for three text roles and the highlight.
    const QColor disabled(dark ? 0x80868f : 0x8e949c);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabled);
    }
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(dark ? 0x3a3f47 : 0xc5cad2));
    return p;
}

Notifier* notifier() {
    // QPointer becomes null if the Notifier is destroyed along with its parent, so a later call
    // makes a new one. qApp owns it.
    static QPointer<Notifier> n;
    if (n == nullptr) {
        n = new Notifier(qApp);
    }
    return n;
}

// --- colours --------------------------------------------------------------------------------

QColor colour(Colour c) {
    return colour(c, variant());
}

QColor colour(Colour c, Variant v) {
    // at() throws std::out_of_range for a Colour past the table, so the table and the enum must
    // have the same entries in the same order.
    const Pair& pair = kColours.at(static_cast<std::size_t>(c));
    return QColor(v == Variant::Dark ? pair.dark : pair.light);
}

QColor sectionAccent(Section s) {
    return sectionAccent(s, variant());
}

QColor sectionAccent(Section s, Variant v) {
    const Pair& pair = kAccents.at(static_cast<std::size_t>(s));
    return QColor(v == Variant::Dark ? pair.dark : pair.light);
}

QColor sectionPanel(Section s) {
    return sectionPanel(s, variant());
}

QColor sectionPanel(Section s, Variant v) {
    const bool dark = v == Variant::Dark;
    const QColor base(dark ? kDarkPanelBase : kLightPanelBase);
    // Section::None gets the plain base, with no tint.
    if (s == Section::None) {
        return base;
    }
    return mix(base, sectionAccent(s, v), dark ? kDarkPanelTint : kLightPanelTint);
}

// The section is ignored: hot titles put this text on the section's accent, as textPairs pairs
// them, and only the look changes it.
QColor sectionHotText(Section, Variant v) {
    return QColor(v == Variant::Dark ? 0x15171b : 0xffffff);
}

void setTextColour(QWidget* widget, Colour c) {
    if (widget == nullptr) {
        return;
    }
    // Recorded so install can apply the colour again in a new look.
    widget->setProperty(kTextColourProperty, static_cast<int>(c));
    QPalette p = widget->palette();
    // Only the Active and Inactive groups are set. The Disabled group keeps the palette's disabled
    // colour, so a disabled widget still looks disabled.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Active, role, colour(c));
        p.setColor(QPalette::Inactive, role, colour(c));
    }
    widget->setPalette(p);
}

void clearTextColour(QWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    // Removing the property also keeps install from applying the colour again.
    widget->setProperty(kTextColourProperty, QVariant());
    QPalette p = widget->palette();
    p.setResolveMask(0); // nothing of its own: the palette comes from its parent again
    widget->setPalette(p);
}

void setBackgroundColour(QWidget* widget, Colour c) {
    if (widget == nullptr) {
        return;
    }
    widget->setProperty(kBackgroundColourProperty, static_cast<int>(c));
    // Without auto-fill the Window colour set below would not be painted behind the widget.
    widget->setAutoFillBackground(true);
    QPalette p = widget->palette();
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        // This overload sets the role in every colour group, so the background stays the same when
        // the widget is disabled.
        p.setColor(role, colour(c));
    }
    widget->setPalette(p);
}

void setSection(QWidget* widget, Section s) {
    if (widget != nullptr) {
        widget->setProperty(kSectionProperty, static_cast<int>(s));
        widget->update();
    }
}

// The nearest widget, itself included, that carries a section decides. A widget with none up the
// chain is None.
Section sectionOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant v = w->property(kSectionProperty);
        if (v.isValid()) {
            return static_cast<Section>(v.toInt());
        }
    }
    return Section::None;
}

void setHot(QWidget* groupBox, bool hot) {
    // The property is written and the box repainted only when the value actually changes.
    if (groupBox != nullptr && isHot(groupBox) != hot) {
        groupBox->setProperty(kHotProperty, hot);
        groupBox->update();
    }
}

bool isHot(const QWidget* groupBox) {
    // A box that never had the property reads as an invalid QVariant, whose toBool is false.
    return groupBox != nullptr && groupBox->property(kHotProperty).toBool();
}

// Each entry is a label, a text colour, its background and the lowest contrast ratio the pair must
// reach. Ordinary text asks for 4.5; marks whose meaning is their colour, and lines, ask for 3.0.
std::vector<TextPair> textPairs(Variant v) {
    const QPalette p = palette(v);
    std::vector<TextPair> pairs;
    const auto role = [&](const char* what, QPalette::ColorRole text, QPalette::ColorRole back) {
        pairs.push_back({QString::fromLatin1(what), p.color(QPalette::Active, text),
                         p.color(QPalette::Active, back), 4.5});
    };
    role("window text", QPalette::WindowText, QPalette::Window);
    role("text", QPalette::Text, QPalette::Base);
    role("text on alternate rows", QPalette::Text, QPalette::AlternateBase);
    role("button text", QPalette::ButtonText, QPalette::Button);
    role("selected text", QPalette::HighlightedText, QPalette::Highlight);
    role("tooltip", QPalette::ToolTipText, QPalette::ToolTipBase);
    role("placeholder", QPalette::PlaceholderText, QPalette::Base);
    role("link", QPalette::Link, QPalette::Base);
    const auto named = [&](const char* what, Colour text, Colour back, double ratio = 4.5) {
        pairs.push_back({QString::fromLatin1(what), colour(text, v), colour(back, v), ratio});
    };
    named("value", Colour::ValueText, Colour::ValueBackground);
    named("destination value", Colour::DestinationText, Colour::ValueBackground);
    named("step caption on its bar", Colour::StepText, Colour::StepBar);
    named("step caption", Colour::StepText, Colour::StepBackground);
    named("sequencer step caption", Colour::SequencerStepText, Colour::SequencerStepBackground);
    named("on/off switch", Colour::LampText, Colour::ValueBackground);
    named("status note", Colour::NoticeText, Colour::NoticeBackground);
    named("picture text", Colour::PictureText, Colour::PictureBackgroundTop);
    named("picture text (lower)", Colour::PictureText, Colour::PictureBackgroundBottom);
    const auto onButton = [&](const char* what, Colour text, double ratio) {
        pairs.push_back({QString::fromLatin1(what), colour(text, v),
                         p.color(QPalette::Active, QPalette::Button), ratio});
    };
    onButton("MIDI port enabled", Colour::PortEnabledText, 4.5);
    onButton("MIDI port disabled", Colour::PortDisabledText, 4.5);
    // Their meaning is their colour; the caption itself is a digit.
    onButton("current bank button", Colour::BankCurrentText, 3.0);
    onButton("other bank button", Colour::BankOtherText, 3.0);
    onButton("chosen bank indicator", Colour::BankIndicatorChosen, 3.0);
    onButton("other bank indicator", Colour::BankIndicatorOther, 3.0);
    named("low velocity handle", Colour::ZoneLowHandle, Colour::ZoneBackground, 3.0);
    named("high velocity handle", Colour::ZoneHighHandle, Colour::ZoneBackground, 3.0);
    // The focus mark is a line, not text: it must stand out on the window and on a value field.
    pairs.push_back({QStringLiteral("focus mark"), colour(Colour::Focus, v),
                     p.color(QPalette::Active, QPalette::Window), 3.0});
    pairs.push_back({QStringLiteral("focus mark on a button"), colour(Colour::Focus, v),
                     p.color(QPalette::Active, QPalette::Button), 3.0});
    named("focus mark on a value field", Colour::Focus, Colour::ValueBackground, 3.0);
    // Covers every section, None included under the name "panel". Each gets three pairs: its
    // accent title on its panel, hot text on its accent, and caption text on its panel.
    for (int i = 0; i < kSectionCount; ++i) {
        const auto s = static_cast<Section>(i);
        const QString name = QString::fromLatin1(sectionName(s));
        const QColor panel = sectionPanel(s, v);
        pairs.push_back({name + QStringLiteral(" title"), sectionAccent(s, v), panel, 4.5});
        pairs.push_back(
            {name + QStringLiteral(" hot title"), sectionHotText(s, v), sectionAccent(s, v), 4.5});
        pairs.push_back(
            {name + QStringLiteral(" caption"), colour(Colour::CaptionText, v), panel, 4.5});
    }
    return pairs;
}

// Mixes each channel linearly in gamma-encoded space. t 0 gives a and t 1 gives b; t is used as
// given. Alpha is dropped, so the result is opaque.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - t) + b.redF() * t),
                            static_cast<float>(a.greenF() * (1 - t) + b.greenF() * t),
                            static_cast<float>(a.blueF() * (1 - t) + b.blueF() * t));
}

// Symmetric in its arguments. It ranges from 1 for equal colours to 21 for white against black: (1
// + 0.05) / (0 + 0.05).
double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// --- sizes and fonts ------------------------------------------------------------------------

Metrics metrics(double scale) {
    // Every size is a base pixel value times the scale, rounded, and a few have floors. At scale
    // 1.5: rowHeight 24, sliderThickness 22.5 → 23, grooveThickness 6. At 0.5: rowHeight 8,
    // grooveThickness is held at 3 and envelopeHandle at 12.
    Metrics m;
    m.scale = scale;
    m.rowHeight = scaled(16, scale);
    m.rowSpacing = std::max(1, scaled(1.5, scale));
    m.columnSpacing = scaled(5, scale);
    m.groupMargin = scaled(5, scale);
    m.groupSpacing = scaled(4, scale);
    m.sliderMinimumLength = scaled(120, scale);
    m.sliderThickness = scaled(15, scale);
    m.grooveThickness = std::max(3, scaled(4, scale));
    m.sliderHandleLength = scaled(12, scale);
    m.envelopeHandle = std::max(12, scaled(12, scale));
    m.cornerRadius = scaled(4, scale);
    m.toolbarIcon = scaled(26, scale);
    m.valueFieldPadding = scaled(6, scale);
    // One bank grid: the slot label and a 16-character name, with the grid's frame, scroll
    // bar and a little air.
    const QFontMetrics fm(font(Font::Body, scale));
    constexpr int kNameLength = 16;
    m.bankNarrowWidth = fm.horizontalAdvance(QStringLiteral("A000")) +
                        kNameLength * fm.averageCharWidth() + scaled(48, scale);
    return m;
}

// Pixel sizes are scaled and never go below 6 pixels. For example, Small at scale 0.5 would be 5
// and becomes 6.
QFont font(Font role, double scale) {
    QFont f = baseFont();
    const auto pixels = [&f, scale](double px) { f.setPixelSize(std::max(6, scaled(px, scale))); };
    const auto condensed = [&f] {
        // The condensed face comes first and the base family is the fallback where it is missing.
        f.setFamilies({QString::fromLatin1(kCondensedFamily), f.family()});
    };
    switch (role) {
    case Font::Body:
        // At scale 1 the body font stays exactly the base font. Otherwise its actual pixel size is
        // scaled: 13 pixels at 1.5 gives lround(19.5) = 20.
        if (scale != 1.0) {
            pixels(QFontInfo(f).pixelSize());
        }
        break;
    case Font::Caption:
        condensed();
        pixels(11);
        break;
    case Font::Value:
        condensed();
        pixels(11);
        break;
    case Font::GroupTitle:
        pixels(11);
        break;
    case Font::ProgramName:
        pixels(22);
        f.setBold(true);
        break;
    case Font::SlotLabel:
        pixels(22);
        f.setBold(true);
        break;
    case Font::Small:
        condensed();
        pixels(10);
        break;
    case Font::Monospace:
        // Replaces the base font entirely, so only the pixel size below is applied to the system's
        // fixed font.
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        pixels(11);
        break;
    }
    return f;
}

void setFontRole(QWidget* widget, Font role) {
    if (widget == nullptr) {
        return;
    }
    // Recorded so rescale can rebuild the font when the page's scale changes.
    widget->setProperty(kFontProperty, static_cast<int>(role));
    // The scale comes from the widget's ancestors as they are at this call, so a widget not yet
    // given its parent gets scale 1 until the next rescale.
    widget->setFont(font(role, scaleOf(widget)));
}

bool rescale(QWidget* page, double scale) {
    if (page == nullptr) {
        return false;
    }
    const QVariant old = page->property(kScaleProperty);
    // A scale within 1e-6 of the recorded one returns false without touching any widget. A page
    // that has never been scaled always counts as changed.
    if (old.isValid() && std::abs(old.toDouble() - scale) < 1e-6) {
        return false;
    }
    page->setProperty(kScaleProperty, scale);
    // findChildren searches the whole tree, so grandchildren are included; the page itself is
    // added in front.
    QList<QWidget*> widgets = page->findChildren<QWidget*>();
    widgets.prepend(page);
    for (QWidget* w : widgets) {
        const QVariant role = w->property(kFontProperty);
        if (role.isValid()) {
            w->setFont(font(static_cast<Font>(role.toInt()), scale));
        }
        // Sizes the style takes from metrics() follow the new scale.
        w->updateGeometry();
        w->update();
    }
    return true;
}

// The nearest recorded scale wins, and 1.0 is used where no ancestor has one.
double scaleOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant v = w->property(kScaleProperty);
        if (v.isValid()) {
            return v.toDouble();
        }
    }
    return 1.0;
}

// Example: 1200×800 available and 1000×900 needed give 1.2 by width and about 0.889 by height. The
// smaller, 0.889, is then clamped to the range. minimum must not exceed maximum, which std::clamp
// requires.
double fittingScale(const QSize& available, const QSize& needed, double minimum, double maximum) {
    if (needed.width() <= 0 || needed.height() <= 0) {
        // An empty or negative needed size cannot be divided by, so it gives the smallest scale.
        return minimum;
    }
    const double byWidth = static_cast<double>(available.width()) / needed.width();
    const double byHeight = static_cast<double>(available.height()) / needed.height();
    return std::clamp(std::min(byWidth, byHeight), minimum, maximum);
}

// --- icons ----------------------------------------------------------------------------------

QString iconResource(const QString& name) {
    // A function-local static is initialised once, on the first call, so the resources are
    // registered exactly once, before the first path is handed out.
    static const bool registered = [] {
        registerIconResources();
        return true;
    }();
    Q_UNUSED(registered);
    // For example, "play" becomes ":/icons/play.svg".
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

QIcon icon(const QString& name) {
    // Themed: the icon's marker colours follow the current look.
    return QIcon(new SvgIconEngine(iconResource(name), true));
}

QIcon applicationIcon() {
    // Unthemed, so the application icon keeps its file's own colours except when drawn disabled.
    return QIcon(new SvgIconEngine(iconResource(kApplicationIconName), false));
}

} // namespace veltrix::theme
