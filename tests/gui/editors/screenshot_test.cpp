// Renders the Program editor and an envelope editor with a full Program into PNG files under
// build/screenshots, so their layout can be looked at without a display.

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSlider>
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "editors/ui/envelope_editor_window.h"
#include "editors/ui/program_editor_window.h"
#include "editors/ui/value_field.h"
#include "tests/support/screenshots.h"

namespace veltrix {
namespace {

using testing::namedControls;
using testing::screenshotFolder;

using testing::EditorFixture;

// Fills every thumbnail with kWavePointCount + 1 points. Point kWavePointCount wraps to the same
// phase as point 0. Shapes mix saw and triangle by w % 4, with weights 0, 1/3, 2/3 and 1. Both
// shapes stay within -1..1, so the values stay within 2767..62767.
void fillWaves(InstrumentData& data) {
    for (int w = 0; w < kWaveThumbnailCount; ++w) {
        for (int i = 0; i <= kWavePointCount; ++i) {
            const double phase = (i % kWavePointCount + 1) / static_cast<double>(kWavePointCount);
            const double saw = 2 * phase - 1;
            const double tri = 1 - 4 * std::abs(phase - 0.5);
            const double mix = (w % 4) / 3.0;
            data.waveThumbnails[static_cast<std::size_t>(w)][static_cast<std::size_t>(i)] =
                static_cast<std::uint16_t>(32767 + 30000 * (mix * saw + (1 - mix) * tri));
        }
    }
}

// At each of four sizes, every named control must lie inside the page, and no two controls'
// rectangles may intersect.
TEST(ProgramEditorLayout, NoControlOverlapsAnotherAtAnySize) {
    EditorFixture f;
    ProgramEditorWindow editor(f.context, f.store, f.keys.callbacks(), f.menus);
    f.receive(f.varietyProgram());
    editor.show();
    QWidget* page = editor.findChild<QWidget*>(QStringLiteral("SndMPage"));
    auto* scroll = editor.findChild<QScrollArea*>();
    for (const QSize size :
         {QSize(1366, 768), QSize(1024, 600), QSize(1920, 1080), QSize(2560, 1440)}) {
        editor.resize(size);
        // Lets the resize settle the layout before any geometry is read.
        QApplication::processEvents();
        const auto controls = namedControls(page);
        ASSERT_GT(controls.size(), 2U * kProgramParameterCount); // every value and caption
        for (std::size_t i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(page->rect().contains(controls[i].second))
                << controls[i].first.toStdString() << " outside at " << size.width();
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(controls[i].second.intersects(controls[j].second))
                    << controls[i].first.toStdString() << " overlaps "
                    << controls[j].first.toStdString() << " at " << size.width();
            }
        }
        // From a laptop's width on, nothing needs a sideways scroll.
        if (size.width() >= 1366) {
            EXPECT_LE(page->width(), scroll->viewport()->width()) << size.width();
        }
    }
}

// Saves the editor at two sizes and both envelope editors as PNGs. It also checks that every value
// field's text fits.
TEST(Screenshots, ProgramEditorAndEnvelopeEditor) {
    EditorFixture f;
    fillWaves(*f.data);
    ProgramEditorWindow editor(f.context, f.store, f.keys.callbacks(), f.menus);
    f.receive(f.varietyProgram());
    f.store.showName("Glass Harp Pad  ");
    editor.showSlotAndName("  B017", "Glass Harp Pad  ");
    editor.placeSongPointer(5);

    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        editor.resize(size);
        editor.show();
        QApplication::processEvents();
        const QImage shot = editor.grab().toImage();
        const QString path =
            QDir(screenshotFolder())
                .filePath(QStringLiteral("SndM_%1x%2.png").arg(size.width()).arg(size.height()));
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
    }

    // Every value field shows a text, and is wide enough for every value it can take.
    for (const ValueField* field : editor.findChildren<ValueField*>()) {
        EXPECT_FALSE(field->text().isEmpty()) << field->objectName().toStdString();
        // Skipping the four-character prefix before the index leaves the parameter number.
        const int p = field->objectName().mid(4).toInt();
        // Measured in bold because a selected field is bold, so the widest case is checked.
        QFont bold = field->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        for (int v = f.catalogue.minimum(p); v <= f.catalogue.maximum(p); ++v) {
            const QString text = QString::fromLatin1(f.catalogue.textOfValueOrNoText(p, v).c_str());
            EXPECT_LE(metrics.horizontalAdvance(text), field->contentsRect().width())
                << p << " at " << v;
        }
    }

    // Envelope editors 1 and 3 are each sized, shown and activated before they are grabbed.
    EnvelopeEditorWindow env(1, f.context, f.store, f.keys.callbacks(), f.menus);
    env.resize(560, 420);
    env.show();
    env.activate();
    QApplication::processEvents();
    EXPECT_TRUE(env.grab().toImage().save(
        QDir(screenshotFolder()).filePath(QStringLiteral("CN_env1.png"))));
    EnvelopeEditorWindow env3(3, f.context, f.store, f.keys.callbacks(), f.menus);
    env3.resize(560, 420);
    env3.show();
    env3.activate();
    QApplication::processEvents();
    EXPECT_TRUE(env3.grab().toImage().save(
        QDir(screenshotFolder()).filePath(QStringLiteral("CN_env3.png"))));
}

} // namespace
} // namespace veltrix
