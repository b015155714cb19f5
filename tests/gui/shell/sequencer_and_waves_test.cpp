// The sequencer window, the sequencer functions and the Wave Shape editor in the running
// editor, against the simulated instrument: what the user does there reaches the
// instrument's memory, each change exactly once.

#include <QCheckBox>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "app/ui/help_window.h"
#include "editors/ui/lamp_button.h"
#include "editors/ui/program_editor_window.h"
#include "editors/ui/sequencer_functions_window.h"
#include "editors/ui/sequencer_window.h"
#include "editors/ui/wave_drawing_area.h"
#include "editors/ui/wave_editor_window.h"
#include "editors/ui/wave_picture.h"
#include "instrument/messages.h"
#include "shell_fixture.h"

namespace veltrix::testing {
namespace {

// Ceiling for waits on queued work such as answered message windows and wave fetches; qWaitFor
// returns as soon as its condition holds, so it only costs time on failure.
constexpr int kWaitMs = 3000;
// Ceiling for the whole user wave bank: the transmit window is closed after this time even if its
// job never ends, so a stuck job shows as failed checks rather than a hang.
constexpr int kWaveBankWaitMs = 20000;

// Starts the editor for each test and then empties received, so start-up traffic never enters the
// message counts the tests check.
struct Editing : Shell {
    MainWindow* main = nullptr;

    void SetUp() override {
        Shell::SetUp();
        main = &startAndWait();
        received.clear();
    }

    // Parses every recorded message afresh on each call and counts those of the given kind since
    // received was last cleared.
    [[nodiscard]] int countOf(MessageKind kind) const {
        int n = 0;
        for (const Bytes& m : received) {
            n += parseMessage(m).kind == kind ? 1 : 0;
        }
        return n;
    }
    // Counts messages by their first byte alone, for one-byte real-time messages; empty messages
    // are skipped before front() is read.
    [[nodiscard]] int countOfStatus(std::uint8_t status) const {
        int n = 0;
        for (const Bytes& m : received) {
            n += !m.empty() && m.front() == status ? 1 : 0;
        }
        return n;
    }
    // Edit buffer 0 as the simulated instrument holds it, where every sent change must land.
    const EditBuffer& instrumentBuffer() { return simulator->instrument().editBuffer(0); }
    // Opens the window through its menu action, as the user would, then takes the window the
    // harness keeps.
    SequencerWindow& sequencer() {
        trigger("mnuSequencer");
        SequencerWindow* w = harness->sequencer();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Finds a named child at any depth; on failure the missing name is printed with the check.
    template <typename T> static T* in(QWidget* w, const QString& name) {
        T* child = w->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
};

TEST_F(Editing, SequencerOpensFromTheMenuTheLabelAndTheStepCells) {
    SequencerWindow& seq = sequencer();
    EXPECT_TRUE(seq.isVisible());
    EXPECT_EQ(harness->views().openSequencer(), &seq);
    EXPECT_EQ(seq.windowTitle(), QStringLiteral("Sequencer "));
    EXPECT_TRUE(action("mnuSequencer")->shortcut() == QKeySequence(Qt::Key_F6));
    seq.close();
    EXPECT_FALSE(seq.isVisible());
    // Closed, it still follows the store, so its gestures work on the current Program.
    EXPECT_EQ(harness->views().openSequencer(), &seq);
    // The sequencer label in the main window reopens the closed window.
    in<QToolButton>(main, QStringLiteral("lblSequencer"))->click();
    EXPECT_TRUE(seq.isVisible());
    seq.close();
    // A step cell of the Program editor opens it too.
    QWidget* cell = harness->programEditor()->findChild<QWidget*>(QStringLiteral("qSH_3"));
    ASSERT_NE(cell, nullptr);
    QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_TRUE(seq.isVisible());
}

TEST_F(Editing, StepEditsLandInTheInstrumentOnceEach) {
    SequencerWindow& seq = sequencer();
    // Zeroes row index 2 first, so the row reset below changes every step of that row and each one
    // has to be sent.
    for (int c = 0; c < kStepsPerSequence; ++c) {
        in<QSlider>(&seq, QStringLiteral("qSv_%1").arg(stepOfRow(2, c)))->setValue(0);
    }
    // Cleared after the zeroing, so only the next two gestures are counted.
    received.clear();
    in<QSlider>(&seq, QStringLiteral("qSv_20"))->setValue(64);
    in<QPushButton>(&seq, QStringLiteral("RowReset_2"))->click(); // row 3: all 0 -> all RST
    // One change for step 20 plus one per step of row index 2; step 20 still reads 64 afterwards,
    // so it lies outside that row.
    EXPECT_EQ(countOf(MessageKind::StepChange), 1 + kStepsPerSequence);
    EXPECT_EQ(receivedCount(msg::stepChange(20, 64)), 1);
    EXPECT_EQ(instrumentBuffer()[kFirstStepParameter + 20], 64);
    for (int c = 0; c < kStepsPerSequence; ++c) {
        EXPECT_EQ(instrumentBuffer()[kFirstStepParameter + stepOfRow(2, c)], kStepReset) << c;
        EXPECT_EQ(receivedCount(msg::stepChange(stepOfRow(2, c), kStepReset)), 1) << c;
    }

    // The functions window sets the sliders, which send each changed step once.
    received.clear();
    // Step 16 is changed first; its single message is the 1 in the count below.
    in<QSlider>(&seq, QStringLiteral("qSv_16"))->setValue(40);
    in<QPushButton>(&seq, QStringLiteral("RowFunction_1"))->click();
    SequencerFunctionsWindow* functions = harness->sequencerFunctions();
    ASSERT_NE(functions, nullptr);
    EXPECT_TRUE(functions->isVisible());
    EXPECT_EQ(functions->functions().row(), 1);
    auto* chords = in<QListWidget>(functions, QStringLiteral("Chords"));
    emit chords->itemClicked(chords->item(1)); // "Major"
    // One message from step 16 plus fifteen from the chord, which sends only the steps whose value
    // it changes; steps 17 and 18 end at 48 and 54.
    EXPECT_EQ(countOf(MessageKind::StepChange), 1 + 15);
    EXPECT_EQ(instrumentBuffer()[kFirstStepParameter + 17], 48);
    EXPECT_EQ(instrumentBuffer()[kFirstStepParameter + 18], 54);
    in<QPushButton>(functions, QStringLiteral("OK"))->click();
    EXPECT_FALSE(functions->isVisible());
}

TEST_F(Editing, SoloSendsOneWholeProgramThatTheInstrumentTakes) {
    SequencerWindow& seq = sequencer();
    // Step 2 gets a known value so the solo dump can be shown to keep it.
    in<QSlider>(&seq, QStringLiteral("qSv_2"))->setValue(30);
    received.clear();
    in<LampButton>(&seq, QStringLiteral("Solo_2"))->click();
    // Solo goes out as one edit-buffer dump and nothing else; in the instrument step 2 keeps 30,
    // step 3 reads kStepOff and step 19 kStepReset.
    EXPECT_EQ(countOf(MessageKind::EditBufferDump), 1);
    EXPECT_EQ(received.size(), 1U);
    EXPECT_EQ(instrumentBuffer()[kFirstStepParameter + 2], 30);
    EXPECT_EQ(instrumentBuffer()[kFirstStepParameter + 3], kStepOff);
    EXPECT_EQ(instrumentBuffer()[kFirstStepParameter + 19], kStepReset);
    in<QPushButton>(&seq, QStringLiteral("ResetSolo"))->click();
    // ResetSolo sends a second whole dump, which gives step 3 back the value its slider shows.
    EXPECT_EQ(countOf(MessageKind::EditBufferDump), 2);
    EXPECT_EQ(instrumentBuffer()[kFirstStepParameter + 3],
              in<QSlider>(&seq, QStringLiteral("qSv_3"))->value());
}

TEST_F(Editing, TransportReachesTheInstrument) {
    SequencerWindow& seq = sequencer();
    in<QToolButton>(&seq, QStringLiteral("seqStart"))->click();
    EXPECT_TRUE(simulator->instrument().sequencerRunning());
    in<QToolButton>(&seq, QStringLiteral("seqStop"))->click();
    EXPECT_FALSE(simulator->instrument().sequencerRunning());
    in<QToolButton>(&seq, QStringLiteral("seqContinue"))->click();
    EXPECT_TRUE(simulator->instrument().sequencerRunning());
    // Read before the click, so the check is relative to whatever the instrument counted during
    // start-up.
    const int resets = simulator->instrument().sequencerResets();
    in<QToolButton>(&seq, QStringLiteral("seqReset"))->click();
    EXPECT_EQ(simulator->instrument().sequencerResets(), resets + 1);
    EXPECT_FALSE(in<QToolButton>(&seq, QStringLiteral("seqReset"))->isDown())
        << "released once the message has gone";
    // 0xFA, 0xFC and 0xFB are the MIDI real-time Start, Stop and Continue status bytes, each sent
    // once by its button; Reset goes out as its own message.
    EXPECT_EQ(countOfStatus(0xFA), 1);
    EXPECT_EQ(countOfStatus(0xFC), 1);
    EXPECT_EQ(countOfStatus(0xFB), 1);
    EXPECT_EQ(receivedCount(msg::sequencerReset()), 1);
}

TEST_F(Editing, SongPointerFollowsTheClockFollower) {
    SequencerWindow& seq = sequencer();
    auto* pointer = in<QWidget>(&seq, QStringLiteral("SongPointer"));
    // The port layer's callbacks are called directly instead of running the instrument's clock.
    const auto& cb = harness->ports().callbacks();
    ASSERT_TRUE(cb.stepPointerMoved);
    // Step pointer 21 is expected over the fifth solo column: the pointer's centre x must equal
    // that of Solo_5.
    cb.stepPointerMoved(21);
    EXPECT_TRUE(pointer->isVisible());
    const QWidget* column = in<QWidget>(&seq, QStringLiteral("Solo_5"));
    EXPECT_EQ(pointer->geometry().center().x(), column->geometry().center().x());
    // Hiding the step pointers hides the song pointer whatever step it shows.
    cb.stepPointersShown(false);
    EXPECT_FALSE(pointer->isVisible());
}

TEST_F(Editing, EmptyTemplateListIsNotSaved) {
    SequencerWindow& seq = sequencer();
    int chooserCalls = 0;
    // The chooser counts its calls and would cancel; with an empty list it must never be reached.
    harness->setFileChooser([&chooserCalls](const FileDialogRequest&) {
        ++chooserCalls;
        return std::optional<std::filesystem::path>();
    });
    in<QAction>(&seq, QStringLiteral("mnuSaveTemplates"))->trigger();
    // The fixture's timer answers the message window, so wait until its text is recorded.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !messages.empty(); }, kWaitMs));
    EXPECT_EQ(messages, std::vector<std::string>{"Nothing to save!"});
    EXPECT_EQ(chooserCalls, 0);
}

TEST_F(Editing, DrawnWaveSentToUserSlotFiveComesBackUnchanged) {
    trigger("mnuWaveEditor");
    WaveEditorWindow* editor = harness->waveEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // Opened from the menu, the editor works on oscillator 3.
    EXPECT_EQ(editor->oscillator(), 3);

    // Choose user Wave Shape 5 (row 100) in the list, as the user clicks it.
    auto* list = in<QTableView>(editor, QStringLiteral("InternalWaves"));
    // Scrolls first, so the row is in view and visualRect gives a point the click can hit.
    list->scrollTo(list->model()->index(100, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(100, 0)).center());
    // Choosing the row sets parameter 10 of edit buffer 0 to 100 in the editor and sends that one
    // parameter change.
    EXPECT_EQ(harness->data().editBuffers[0][10], 100);
    EXPECT_EQ(receivedCount(msg::parameterChange(10, 100)), 1);

    // Draw a line and a few free-hand points, then send.
    auto* area = in<WaveDrawingArea>(editor, QStringLiteral("WaveDrawing"));
    const int w = area->width();
    const int h = area->height();
    in<QAction>(editor, QStringLiteral("mnuLine"))->trigger();
    // Line mode: press near the top at a tenth of the width, release near the bottom at half the
    // width.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(w / 10, 2));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(w / 2, h - 3));
    in<QAction>(editor, QStringLiteral("mnuFreeHand"))->trigger();
    // Free-hand points at a fifth of the height, from six tenths to just under nine tenths of the
    // width in steps of a twentieth; a width of 400 gives x = 240, 260, 280, 300, 320, 340.
    for (int x = w * 6 / 10; x < w * 9 / 10; x += w / 20) {
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(x, h / 5));
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(x, h / 5));
    }
    // Kept to compare with the wave that comes back from the instrument.
    const WavePoints drawn = editor->wave();
    received.clear();
    in<QPushButton>(editor, QStringLiteral("SendWave"))->click();
    // One WaveDump goes out, and the instrument's user wave 100 must equal the editor's copy of
    // slot 100.
    EXPECT_EQ(countOf(MessageKind::WaveDump), 1);
    const std::string sent = harness->data().waveShapes[100];
    EXPECT_EQ(simulator->instrument().userWave(100), sent);

    // Wipe the drawing, then fetch the Wave Shape back from the instrument.
    auto* presets = in<QListWidget>(editor, QStringLiteral("Presets"));
    // The first preset replaces the drawing; the assert makes sure it differs, so getting the
    // drawing back proves the fetch.
    emit presets->itemClicked(presets->item(0));
    ASSERT_NE(editor->wave(), drawn);
    // Emptying the local copy means the later equality shows the receive refilled it from the
    // instrument.
    harness->data().waveShapes[100].clear();
    in<QAction>(editor, QStringLiteral("mnuReceiveCurrentWave"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->wave() == drawn; }, kWaitMs));
    EXPECT_EQ(harness->data().waveShapes[100], sent);
    // The fetch request is not a WaveDump, so the count stays at the single one sent above.
    EXPECT_EQ(countOf(MessageKind::WaveDump), 1) << "nothing more was sent";
}

TEST_F(Editing, WaveEditorOpensFromTheProgramEditorAndTakesItsOwnKeys) {
    // qSw_14 is the wave picture expected to open the editor on oscillator 4.
    auto* osc4 = harness->programEditor()->findChild<WavePicture*>(QStringLiteral("qSw_14"));
    ASSERT_NE(osc4, nullptr);
    QTest::mouseClick(osc4, Qt::LeftButton);
    WaveEditorWindow* editor = harness->waveEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->oscillator(), 4);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Wave Shape Editor - OSC 4"));

    // Ctrl+C in the Wave Shape editor copies the wave, not the main window's Program.
    auto* drawing = in<QWidget>(editor, QStringLiteral("WaveDrawing"));
    // With strong focus the drawing area can hold focus, so the key press goes through the
    // editor's own shortcut; processEvents lets the focus settle first.
    drawing->setFocusPolicy(Qt::StrongFocus);
    drawing->setFocus();
    QApplication::processEvents();
    // Recorded before the key, so the check shows Ctrl+C left the Program clipboard as it was.
    const bool programClipboardBefore = harness->data().programClipboard.hasContent;
    QTest::keyClick(drawing, Qt::Key_C, Qt::ControlModifier);
    // An enabled Paste Wave shows that the wave was copied.
    EXPECT_TRUE(in<QAction>(editor, QStringLiteral("mnuPasteWave"))->isEnabled());
    EXPECT_EQ(harness->data().programClipboard.hasContent, programClipboardBefore);
}

TEST_F(Editing, UserWaveBankGoesOutThroughTheTransmitWindow) {
    trigger("mnuWaveEditor");
    WaveEditorWindow* editor = harness->waveEditor();
    // Each user slot gets kWaveDataSize bytes of its own index, so a dump landing in the wrong
    // slot fails the comparison at the end.
    for (int w = kFirstUserWave; w < kWaveCount; ++w) {
        harness->data().waveShapes[static_cast<std::size_t>(w)] =
            std::string(kWaveDataSize, static_cast<char>(w));
    }
    QString shown;
    int job = -1;
    // Fires once the action has put the transmit window up as the active modal widget; it records
    // the window's name and the bulk job, then starts the transfer.
    QTimer::singleShot(20, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // With no modal window nothing is recorded, and the checks on shown and job fail.
        if (w == nullptr) {
            return;
        }
        shown = w->objectName();
        job = harness->data().state.bulkJob;
        in<QPushButton>(w, QStringLiteral("cmdStart"))->click();
        // The window closes itself once the bank is out (32 dumps of 96 ms on the cable, each
        // with its pause: some 3.5 s); a stuck job fails the test here.
        QTimer::singleShot(kWaveBankWaitMs, w, &QWidget::close);
    });
    in<QAction>(editor, QStringLiteral("mnuTransmitWaveBank"))->trigger();
    // By the time the window has closed, exactly kUserWaveCount dumps must have gone out, and each
    // user slot in the instrument must match the editor's copy.
    EXPECT_EQ(shown, QStringLiteral("M_TRN"));
    EXPECT_EQ(job, bulkjob::kUserWaves);
    EXPECT_EQ(countOf(MessageKind::WaveDump), kUserWaveCount);
    for (int w = kFirstUserWave; w < kWaveCount; ++w) {
        EXPECT_EQ(simulator->instrument().userWave(w),
                  harness->data().waveShapes[static_cast<std::size_t>(w)])
            << w;
    }
}

TEST_F(Editing, HelpItemsOpenTheirPages) {
    // Each window's help item opens the shared help window on its own topic.
    in<QAction>(&sequencer(), QStringLiteral("mnuSeqHelp"))->trigger();
    ASSERT_NE(harness->helpWindow(), nullptr);
    EXPECT_EQ(harness->helpWindow()->currentTopic(), kHelpSequencer);
    trigger("mnuWaveEditor");
    in<QAction>(harness->waveEditor(), QStringLiteral("mnuWaveHelp"))->trigger();
    EXPECT_EQ(harness->helpWindow()->currentTopic(), kHelpWaveEditor);
}

} // namespace
} // namespace veltrix::testing
