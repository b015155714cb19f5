// Pictures of the editing windows for the user manual (docs/manual): the sequencer with a
// sequence and a template list, the Wave Shape editor on a user wave, the Combo editor with its
// controls shown, and the Write Combo dialog. Each must show something.

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>

#include <array>
#include <cmath>

#include "../dialogs/modal_helper.h"
#include "../shell/shell_fixture.h"
#include "editors/ui/combo_editor_window.h"
#include "editors/ui/sequencer_window.h"
#include "editors/ui/wave_editor_window.h"
#include "library/ui/write_dialog.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

constexpr int kOsc3Shape = 10;

// The window as the user sees it: inside its frame when it has one.
QImage pictureOf(QWidget* w) {
    QApplication::processEvents();
    QWidget* frame =
        w->parentWidget() != nullptr && qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr
            ? w->parentWidget()
            : w;
    return frame->grab().toImage();
}

TEST_F(Shell, EditingWindowsDrawTheirManualPictures) {
    MainWindow& main = startAndWait();
    main.resize(1480, 1000);
    InstrumentData& data = harness->data();
    const int rises[kStepsPerSequence] = {10, 30, 50, 70, 90, 70,  50, 30,
                                          10, 20, 40, 60, 80, 100, 60, 20};
    for (int s = 0; s < kStepCount; ++s) {
        data.editBuffers[0][kFirstStepParameter + s] =
            static_cast<std::int16_t>(s < kStepsPerSequence ? rises[s] : (s * 7) % 100);
    }
    data.editBuffers[0][kOsc3Shape] = 100;
    // A user wave with a shape to see: a sine with a touch of its octave.
    std::array<std::int16_t, kWavePointCount> samples{};
    for (int i = 0; i < kWavePointCount; ++i) {
        const double x = 2.0 * 3.14159265358979 * i / kWavePointCount;
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(22000.0 * std::sin(x) + 8000.0 * std::sin(2.0 * x));
    }
    data.waveShapes[100] = waveFromSamples(samples);

    harness->openSequencer();
    SequencerWindow* seq = harness->sequencer();
    ASSERT_NE(seq, nullptr);
    seq->findChild<QPushButton*>(QStringLiteral("TemplateBank_1"))->click();
    saveManualPicture(pictureOf(seq), QStringLiteral("sequencer"));
    seq->close();

    harness->openWaveEditor(3);
    WaveEditorWindow* wave = harness->waveEditor();
    ASSERT_NE(wave, nullptr);
    // A sample chosen with the scroll bar, so its marker shows in the picture.
    wave->findChild<QScrollBar*>(QStringLiteral("SampleScroll"))->setValue(20);
    saveManualPicture(pictureOf(wave), QStringLiteral("wave-shape-editor"));
    wave->close();

    // A split: parts 1 and 2 below and above middle C, part 3 layered on top when played hard.
    std::string split = initialCombo().data;
    const auto set = [&split](int part, int setting, int value) {
        split[static_cast<std::size_t>(part * kComboSettingsPerPart + setting)] =
            static_cast<char>(value);
    };
    const int zones[kPartCount][4] = {
        {0, 59, 1, 127}, {60, 127, 1, 127}, {48, 84, 100, 127}, {0, 127, 1, 127}};
    for (int p = 0; p < kPartCount; ++p) {
        set(p, combo::kProgramSlot, p * 3);
        set(p, combo::kMidiChannel, p + 1);
        set(p, combo::kVolume, 100 - p * 15);
        set(p, combo::kLowKey, zones[p][0]);
        set(p, combo::kHighKey, zones[p][1]);
        set(p, combo::kLowVelocity, zones[p][2]);
        set(p, combo::kHighVelocity, zones[p][3]);
    }
    harness->stores().combo.sendCombo(split, "Split Strings");
    trigger("modeML");
    ComboEditorWindow* combo = harness->comboEditor();
    ASSERT_NE(combo, nullptr);
    harness->stores().combo.sendCombo(split, "Split Strings");
    combo->findChild<QPushButton*>(QStringLiteral("EditBut"))->click();
    saveManualPicture(pictureOf(combo), QStringLiteral("combo-editor"));

    whenModalShown(QStringLiteral("writeCMB"), [](QWidget* dialog) {
        saveManualPicture(dialog->grab().toImage(), QStringLiteral("write-combo"));
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtName"))->text(),
                  QStringLiteral("Split Strings"));
        clickButton(dialog, "cmdCancel");
    });
    harness->openWriteComboDialog();
}

} // namespace
} // namespace veltrix::testing
