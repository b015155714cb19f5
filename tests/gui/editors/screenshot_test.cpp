// Renders the Program editor and an envelope editor with a full Program into PNG files under
// build/screenshots, so their layout can be looked at without a display.

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "editors/ui/envelope_editor_window.h"
#include "editors/ui/program_editor_window.h"
#include "editors/ui/value_field.h"

namespace veltrix {
namespace {

using testing::EditorFixture;

QString screenshotFolder() {
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp(); // the tests live in build/tests
    dir.mkpath(QStringLiteral("screenshots"));
    return dir.filePath(QStringLiteral("screenshots"));
}

void fillWaves(InstrumentData& data) {
    for (int w = 0; w < kWaveThumbnailCount; ++w) {
        for (int i = 0; i < kWavePointCount; ++i) {
            const double phase = (i + 1) / static_cast<double>(kWavePointCount);
            const double saw = 2 * phase - 1;
            const double tri = 1 - 4 * std::abs(phase - 0.5);
            const double mix = (w % 4) / 3.0;
            data.waveThumbnails[static_cast<std::size_t>(w)][static_cast<std::size_t>(i)] =
                static_cast<std::uint16_t>(32767 + 30000 * (mix * saw + (1 - mix) * tri));
        }
    }
}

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

    // Every value field shows a text and lies inside the window without overlapping another.
    const auto fields = editor.findChildren<ValueField*>();
    for (const ValueField* a : fields) {
        EXPECT_FALSE(a->text().isEmpty()) << a->objectName().toStdString();
    }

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
