/*
 * Tests of the shell's main-window commands. Each test starts the application with startAndWait,
 * fires menu and toolbar actions by object name through trigger, and then checks the instrument
 * data in harness->data(), the messages the simulated instrument received, and which actions are
 * visible or enabled. Before a step whose messages are counted, a test clears received, so
 * receivedCount sees only what that step sent. The tests cover mode and model switching, offline
 * sending, the Program, Combo and Part clipboards, initialising, bulk transfers, the SysEx
 * monitor, the destination picker and following the MIDI clock.
 */
#include <QLabel>
#include <QMdiArea>
#include <QSlider>
#include <QTimer>

#include "app/ui/pick_menu.h"
#include "editors/ui/program_editor_window.h"
#include "instrument/messages.h"
#include "midi/sysex_monitor.h"
#include "shell_fixture.h"

namespace veltrix::testing {
namespace {

// Builds a Program data block of kProgramDataSize bytes in which byte i is (seed + i) % 90, so
// every byte lies between 0 and 89. Seed 3 gives 3, 4, 5, … and seed 50 gives 50, 51, 52, …, so
// blocks made from different seeds can be told apart after a copy or paste.
std::string programData(int seed) {
    std::string data(kProgramDataSize, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>((seed + static_cast<int>(i)) % 90);
    }
    return data;
}

// Returns false when no action has that name, so a missing action counts the same as a hidden one.
bool visible(Shell& s, const char* name) {
    QAction* a = s.action(name);
    return a != nullptr && a->isVisible();
}

// Each mode tool must send exactly one switchMode message and set comboMode. It must also show
// only the items of its own mode: the Combo items in Combo mode, and the Program get, dump and
// write items otherwise.
TEST_F(Shell, ModeSwitchShowsTheCommandsOfTheModeAndTellsTheInstrument) {
    startAndWait();
    struct Case {
        const char* tool;
        Bytes sent;
        bool combo;
    };
    const Case cases[] = {{"modeML", msg::switchMode(1), true},
                          {"modePR", msg::switchMode(0), false}};
    for (const auto& c : cases) {
        // Cleared for each case, so the expected count of 1 belongs to this tool alone and not to
        // an earlier switch.
        received.clear();
        trigger(c.tool);
        EXPECT_EQ(receivedCount(c.sent), 1) << c.tool;
        EXPECT_EQ(harness->data().state.comboMode, c.combo ? 1 : 0);
        for (const char* name :
             {"mnuCombo", "mnuCopyCombo", "mnuPasteCombo", "mnuInitCombo", "writeM"}) {
            EXPECT_EQ(visible(*this, name), c.combo) << c.tool << " " << name;
        }
        for (const char* name : {"getprgPL", "dumpprgPL", "writeS"}) {
            EXPECT_EQ(visible(*this, name), !c.combo) << c.tool << " " << name;
        }
    }
}

// A mode change made on the instrument is followed in the shell, but no switchMode of either value
// is sent back to it.
TEST_F(Shell, ModeChangeFromTheInstrumentIsShownAndNotSentBack) {
    startAndWait();
    received.clear();
    simulator->instrument().pressMode(1);
    // The change comes in through the MIDI backend and is not handled at once, so the test waits
    // up to 2000 ms for the Combo menu to appear.
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible(*this, "mnuCombo"); }, 2000));
    EXPECT_EQ(harness->data().state.comboMode, 1);
    EXPECT_EQ(receivedCount(msg::switchMode(1)), 0);
    EXPECT_EQ(receivedCount(msg::switchMode(0)), 0);
}

TEST_F(Shell, VeltrixModelHidesComboModeAndRebuildsTheCatalogue) {
    MainWindow& main = startAndWait();
    // The maximum of parameter 42 under the poly model, recorded so it can be compared after each
    // model switch.
    const int polyMaximum = harness->catalogue().maximum(42);
    // Entering Combo mode first gives the model switch a Combo mode that it must leave.
    trigger("modeML");
    trigger("mnuModelVeltrix");
    EXPECT_EQ(harness->data().state.instrumentModel, InstrumentModel::Veltrix);
    EXPECT_EQ(harness->data().state.comboMode, 0) << "the mono model has no Combo mode";
    EXPECT_FALSE(visible(*this, "mnuCombo"));
    EXPECT_FALSE(visible(*this, "modeML"));
    EXPECT_TRUE(action("mnuModelVeltrix")->isChecked());
    EXPECT_FALSE(action("mnuModelPoly")->isChecked());
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("modelPanel"))->text(), "VELTRIX  ");
    EXPECT_NE(harness->catalogue().maximum(42), polyMaximum);
    auto* lfoAmount = main.findChild<QSlider*>(QStringLiteral("qSv_42"));
    ASSERT_NE(lfoAmount, nullptr);
    // The slider named qSv_42 must take the new catalogue maximum, which shows that the editor was
    // rebuilt from the catalogue.
    EXPECT_EQ(lfoAmount->maximum(), harness->catalogue().maximum(42)) << "the editor follows";

    received.clear();
    // Under the mono model, a direct request for Combo mode shows no Combo items and sends
    // nothing.
    main.switchMode(1); // as a bank window would ask
    EXPECT_FALSE(visible(*this, "mnuCombo"));
    EXPECT_FALSE(visible(*this, "mnuCopyCombo"));
    EXPECT_EQ(receivedCount(msg::switchMode(1)), 0);

    // Going back to the poly model brings back the mode tool, the poly panel text and the maximum
    // recorded above.
    trigger("mnuModelPoly");
    EXPECT_TRUE(visible(*this, "modeML"));
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("modelPanel"))->text(), "VELTRIX-POLY  ");
    EXPECT_EQ(harness->catalogue().maximum(42), polyMaximum);
}

// While offline, dumpprgPL sends nothing but still stores the shown name in editName[0]. Once
// offline is turned off, the same item sends exactly one edit buffer dump.
TEST_F(Shell, OfflineSendCurrentProgramSendsNothingButKeepsTheName) {
    startAndWait();
    trigger("mnuOffline");
    // The Options menu's about-to-show step is run before the check state of the offline item is
    // read.
    aboutToShow("mnuOptions");
    EXPECT_TRUE(action("mnuOffline")->isChecked());
    harness->stores().program.showName("Offline Lead");
    received.clear();
    trigger("dumpprgPL");
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(harness->data().editName[0], padName("Offline Lead"));

    // The second trigger of the checkable item turns offline off again.
    trigger("mnuOffline");
    trigger("dumpprgPL");
    EXPECT_EQ(receivedCount(msg::editBufferDump(harness->stores().program.editBufferData())), 1);
}

// Paste is disabled until a copy has been made. After a copy, paste writes the copied data and
// name into the current bank slot, sends one dump of the copied data and puts that data in the
// edit buffer.
TEST_F(Shell, PasteProgramIsOfferedOnlyAfterACopyAndWritesTheCurrentSlot) {
    startAndWait();
    InstrumentData& data = harness->data();
    aboutToShow("mnuEdit");
    EXPECT_FALSE(action("mnuPasteProgram")->isEnabled());
    trigger("mnuPasteProgram");
    EXPECT_EQ(data.programBanks[0][0], initialProgram()) << "an empty clipboard pastes nothing";

    // Seed 3 is copied and seed 50 is put in the edit buffer later, so the paste checks can tell
    // the copy apart from what the buffer held just before.
    data.editBuffers[0] = editBufferFromData(programData(3));
    harness->stores().program.showName("Copied Sound");
    trigger("mnuCopyProgram");
    aboutToShow("mnuEdit");
    EXPECT_TRUE(action("mnuPasteProgram")->isEnabled());
    // The item text carries the copied name as padded by padName, which is where the trailing
    // spaces come from.
    EXPECT_EQ(action("mnuPasteProgram")->text(), "&Paste Program Copied Sound    ");

    data.state.currentProgramBank = 1;
    data.state.currentProgramSlot = 9;
    data.editBuffers[0] = editBufferFromData(programData(50));
    received.clear();
    trigger("mnuPasteProgram");
    EXPECT_EQ(data.programBanks[1][9].data, programData(3));
    EXPECT_EQ(data.programBanks[1][9].name, padName("Copied Sound"));
    EXPECT_EQ(receivedCount(msg::editBufferDump(programData(3))), 1);
    EXPECT_EQ(dataFromEditBuffer(data.editBuffers[0]), programData(3));
}

// Initialising replaces the current slot (bank 2, slot 4) with initialProgram, sends one dump of
// its data and sets the edit name to "Initial Program".
TEST_F(Shell, InitializeProgramSendsTheInitialProgramUnderItsName) {
    startAndWait();
    InstrumentData& data = harness->data();
    data.programBanks[2][4].data = programData(1);
    data.state.currentProgramBank = 2;
    data.state.currentProgramSlot = 4;
    received.clear();
    trigger("mnuInitProgram");
    EXPECT_EQ(data.programBanks[2][4], initialProgram());
    EXPECT_EQ(receivedCount(msg::editBufferDump(initialProgram().data)), 1);
    EXPECT_EQ(data.editName[0], padName("Initial Program"));
}

// Both Combo and Part paste stay disabled until their copy has been made. Paste Combo writes the
// current Combo slot. Paste Part writes the current part of the Combo edit buffer, and Init Part
// resets that part again.
TEST_F(Shell, ComboClipboardsAreOfferedOnlyAfterTheirCopy) {
    startAndWait();
    InstrumentData& data = harness->data();
    trigger("modeML");
    aboutToShow("mnuEdit");
    EXPECT_FALSE(action("mnuPasteCombo")->isEnabled());
    EXPECT_FALSE(action("mnuPastePart")->isEnabled());

    ComboRecord combo = initialCombo();
    // The name is written at kComboNameOffset so that the Paste Combo item shows it. Byte 0 is set
    // to 3 as a marker that is looked for later in part 2 of the edit buffer.
    combo.data.replace(kComboNameOffset, kNameLength, padName("Split Pad"));
    combo.data[0] = 3;
    data.comboEditBuffer = comboEditBufferFromData(combo.data);
    trigger("mnuCopyCombo");
    trigger("mnuCopyPart");
    aboutToShow("mnuEdit");
    EXPECT_TRUE(action("mnuPasteCombo")->isEnabled());
    EXPECT_EQ(action("mnuPasteCombo")->text(), "P&aste Combo Split Pad       ");
    EXPECT_TRUE(action("mnuPastePart")->isEnabled());

    data.state.currentComboBank = 2;
    data.state.currentComboSlot = 100;
    trigger("mnuPasteCombo");
    EXPECT_EQ(data.comboBanks[2][100].data, combo.data);

    data.state.currentPart = 2;
    trigger("mnuPastePart");
    EXPECT_EQ(data.comboEditBuffer[2][0], 3);
    trigger("mnuInitPart");
    // The edit buffer holds std::int16_t values, so the first byte of the initial Combo is cast
    // before it is compared.
    EXPECT_EQ(data.comboEditBuffer[2][0], static_cast<std::int16_t>(initialCombo().data[0]));
}

// The Initialize Bank items reset every record of the named bank (Program bank 3, Combo bank 1)
// locally and send nothing to the instrument. The test checks the last Program slot and the first
// Combo slot.
TEST_F(Shell, InitializeBankMakesEveryRecordInitialAndSendsNothing) {
    startAndWait();
    InstrumentData& data = harness->data();
    data.programBanks[3][127].data = programData(9);
    data.comboBanks[1][0].data = std::string(kComboDataSize, '\x05');
    received.clear();
    trigger("mnuProgramInit_3");
    trigger("mnuComboInit_1");
    EXPECT_EQ(data.programBanks[3][127], initialProgram());
    EXPECT_EQ(data.comboBanks[1][0], initialCombo());
    EXPECT_TRUE(received.empty());
}

TEST_F(Shell, BulkItemsSetTheTransferKindForTheTransferWindows) {
    MainWindow& main = startAndWait();
    std::vector<std::pair<char, int>> calls;
    // Both hooks are replaced with recorders, so each call is captured with its direction: R for
    // receive, T for transmit.
    main.hooks().bulkReceive = [&](int kind) { calls.emplace_back('R', kind); };
    main.hooks().bulkTransmit = [&](int kind) { calls.emplace_back('T', kind); };
    // The transfer kinds follow this mapping. All = 8. Program banks 0 to 3 map to 1 to 4 and bank
    // 4 maps to 7. Waves = 6. Combo banks 0 to 3 map to 9 to 12. For example, mnuProgramReceive_3
    // gives 4 and mnuComboTransmit_2 gives 11.
    const std::tuple<const char*, char, int> cases[] = {
        {"mnuReceiveAll", 'R', 8},        {"mnuTransmitAll", 'T', 8},
        {"mnuProgramReceive_0", 'R', 1},  {"mnuProgramReceive_3", 'R', 4},
        {"mnuProgramReceive_4", 'R', 7},  {"mnuProgramTransmit_1", 'T', 2},
        {"mnuProgramTransmit_4", 'T', 7}, {"mnuReceiveWaves", 'R', 6},
        {"mnuTransmitWaves", 'T', 6},     {"mnuComboReceive_0", 'R', 9},
        {"mnuComboReceive_3", 'R', 12},   {"mnuComboTransmit_2", 'T', 11},
        {"mnuComboTransmit_3", 'T', 12},
    };
    for (const auto& [item, direction, kind] : cases) {
        calls.clear();
        trigger(item);
        ASSERT_EQ(calls.size(), 1U) << item;
        EXPECT_EQ(calls.front(), std::make_pair(direction, kind)) << item;
        // bulkJob must hold the same kind that was passed to the hook.
        EXPECT_EQ(harness->data().state.bulkJob, kind) << item;
    }
}

// With the default hooks, each bulk item opens a modal window parented to the main window: M_REC
// for receive and M_TRN for transmit. bulkJob is already set while that window is shown.
TEST_F(Shell, BulkItemsOpenTheTransferWindowsOverTheMainWindow) {
    MainWindow& main = startAndWait();
    const std::tuple<const char*, const char*, int> cases[] = {
        {"mnuProgramReceive_1", "M_REC", 2},
        {"mnuComboTransmit_3", "M_TRN", 12},
        {"mnuTransmitAll", "M_TRN", 8},
    };
    for (const auto& [item, window, kind] : cases) {
        QString shown;
        int jobWhileShown = -1;
        // Scheduled before trigger because trigger blocks in the modal window's event loop. The
        // timer fires inside that loop, records the window and closes it, which lets trigger
        // return.
        QTimer::singleShot(20, [&, this] {
            QWidget* w = QApplication::activeModalWidget();
            if (w != nullptr) {
                shown = w->objectName();
                jobWhileShown = harness->data().state.bulkJob;
                EXPECT_EQ(w->parentWidget(), &main);
                w->close();
            }
        });
        trigger(item);
        EXPECT_EQ(shown, window) << item;
        EXPECT_EQ(jobWhileShown, kind) << item;
    }
}

// Turning SysEx logging on shows the monitor item and lets the monitor window open inside the main
// window. Each getprgPL then adds one transmitted row. Turning logging off hides both and stops
// the counting.
TEST_F(Shell, SysExLoggingShowsItsMenuAndFillsTheMonitor) {
    MainWindow& main = startAndWait();
    trigger("mnuSysexCommands");
    EXPECT_TRUE(action("mnuSysexCommands")->isChecked());
    EXPECT_TRUE(visible(*this, "mnuSysexMonitor"));
    trigger("mnuSysexMonitor");
    QWidget* monitorWindow = harness->sysExMonitorWindow();
    ASSERT_NE(monitorWindow, nullptr);
    EXPECT_TRUE(monitorWindow->isVisible());
    EXPECT_EQ(monitorWindow->window(), &main) << "shown inside the main window";

    const auto before = harness->monitor().counter(MonitorDirection::Transmitted);
    trigger("getprgPL");
    EXPECT_EQ(harness->monitor().counter(MonitorDirection::Transmitted), before + 1);
    // The last transmitted row holds the request's bytes as the monitor writes them out as text.
    EXPECT_EQ(harness->monitor().rows(MonitorDirection::Transmitted).back().text, "F0,1,20,1,6,F7");

    trigger("mnuSysexCommands");
    EXPECT_FALSE(visible(*this, "mnuSysexMonitor"));
    EXPECT_FALSE(monitorWindow->isVisible());
    trigger("getprgPL");
    // With logging off, the counter stays at the value it had before the second request.
    EXPECT_EQ(harness->monitor().counter(MonitorDirection::Transmitted), before + 1);
}

// Preparing the picker for parameter 57 shows its sequencer group. Triggering the action whose
// data is 71 writes 71 into editBuffers[0][57] and sends exactly one parameterChange(57, 71).
TEST_F(Shell, DestinationPickerChoiceSetsTheParameterOfTheEditedPart) {
    startAndWait();
    PickMenuHolder* picker = harness->pickMenus();
    ASSERT_NE(picker, nullptr);
    picker->prepareDestinationPicker(57);
    ASSERT_TRUE(picker->sequencerGroup()->menuAction()->isVisible());
    QAction* velocity = nullptr;
    // Looks for the action carrying 71. If several match, the last one is kept, and the assert
    // below requires that at least one exists.
    for (QAction* a : picker->sequencerGroup()->actions()) {
        if (a->data().toInt() == 71) {
            velocity = a;
        }
    }
    ASSERT_NE(velocity, nullptr);
    received.clear();
    velocity->trigger();
    EXPECT_EQ(harness->data().editBuffers[0][57], 71);
    EXPECT_EQ(receivedCount(msg::parameterChange(57, 71)), 1);
}

TEST_F(Shell, TheInstrumentsClockMovesTheProgramEditorsSongPointer) {
    startAndWait();
    harness->ports().settings().clockSensing = true;
    // clockSensing is set before openPorts, so the ports are opened with clock sensing on.
    harness->ports().openPorts();
    auto* pointer = harness->programEditor()->findChild<QWidget*>(QStringLiteral("SongPointer"));
    ASSERT_NE(pointer, nullptr);
    // Each message is sent from the simulated device, then events are processed so the song
    // pointer has been updated before it is checked.
    const auto play = [this](const Bytes& m, int times = 1) {
        for (int i = 0; i < times; ++i) {
            backend.sendFromDevice(simulator->device(), m);
        }
        QApplication::processEvents();
    };
    constexpr int kClocksPerStep = 48; // clock divide 0, a half note a step
    // Start and Continue must each show the pointer, move it along as clocks arrive, and hide it
    // again on Stop.
    for (const std::uint8_t begin : {kMidiStart, kMidiContinue}) {
        SCOPED_TRACE(begin);
        play({begin});
        EXPECT_TRUE(pointer->isVisible());
        play({kMidiClock});
        const int first = pointer->x();
        // 3 × 48 = 144 more clocks carry the pointer to step 3, so its x must now be greater than
        // after the first clock.
        play({kMidiClock}, 3 * kClocksPerStep);
        EXPECT_GT(pointer->x(), first) << "the pointer did not move on to step 3";
        play({kMidiStop});
        EXPECT_FALSE(pointer->isVisible());
    }
}

} // namespace
} // namespace veltrix::testing
