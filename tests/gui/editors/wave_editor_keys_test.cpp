// The Wave Shape editor's Ctrl keys in the running editor, through the application's key
// routing: each runs its command once per key press, however long the key is held.

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "../shell/shell_fixture.h"
#include "editors/ui/wave_drawing_area.h"
#include "editors/ui/wave_editor_window.h"
#include "instrument/messages.h"

namespace veltrix::testing {
namespace {

constexpr int kOsc3Shape = 10;
constexpr int kHeldRepeats = 5;

// A key held down: the press, then the repeats the keyboard sends while it is held.
void holdKey(QWidget* w, Qt::Key key, const QString& text) {
    QTest::keyPress(w, key, Qt::ControlModifier);
    for (int i = 0; i < kHeldRepeats; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::ControlModifier, text, true);
        QApplication::sendEvent(w, &repeat);
    }
    QTest::keyRelease(w, key, Qt::ControlModifier);
}

TEST_F(Shell, WaveEditorCtrlKeysActOncePerKeyPress) {
    startAndWait();
    harness->data().editBuffers[0][kOsc3Shape] = 100;
    harness->openWaveEditor(3);
    WaveEditorWindow* editor = harness->waveEditor();
    ASSERT_NE(editor, nullptr);
    auto* area = editor->findChild<WaveDrawingArea*>(QStringLiteral("WaveDrawing"));
    ASSERT_NE(area, nullptr);
    area->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), area);

    const auto waveDumps = [this] {
        int n = 0;
        for (const Bytes& m : received) {
            n += parseMessage(m).kind == MessageKind::WaveDump ? 1 : 0;
        }
        return n;
    };
    received.clear();
    holdKey(area, Qt::Key_T, QStringLiteral("\x14"));
    EXPECT_EQ(waveDumps(), 1) << "Ctrl+T held: one Wave Shape sent";

    // Copy, then a held Ctrl+V pastes once: with auto-send on, one more wave goes out.
    QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
    editor->findChild<QCheckBox*>(QStringLiteral("AutoSend"))->setChecked(true);
    received.clear();
    holdKey(area, Qt::Key_V, QStringLiteral("\x16"));
    EXPECT_EQ(waveDumps(), 1) << "Ctrl+V held: one paste";
}

} // namespace
} // namespace veltrix::testing
