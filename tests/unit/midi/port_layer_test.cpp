/*
 * Tests PortLayer against a VirtualMidiBackend with three devices. The fixture records every
 * callback into vectors. Each test sets values through settings(), calls openPorts(), injects
 * bytes from a device, and checks where they went: the instrument device's wire, the SysEx
 * dispatcher, the short-message queue or the message list. PortLayer hands incoming work to the
 * task runner it is constructed with. Here tasks run at once unless queueTasks is set; then they
 * wait in queued until pump(), so a test can close ports or destroy the layer between a message's
 * arrival and its delivery.
 */
#include "midi/port_layer.h"

#include <deque>
#include <gtest/gtest.h>
#include <utility>

#include "instrument/messages.h"
#include "midi/backends/virtual_backend.h"

namespace veltrix {
namespace {

// Devices of the fixture's backend.
constexpr int kInstrument = 0;
constexpr int kKeyboard = 1;
// Device indices follow the addDevice order in SetUp. Output indices are these plus one, because
// position 0 of the output list is the default entry.
constexpr int kSpare = 2;

// Members initialise in declaration order: backend and data must exist before outgoing and ports,
// which take references to them.
struct PortLayerTest : ::testing::Test {
    VirtualMidiBackend backend;
    // outgoing is built from data->state, so data has to be declared above it.
    std::unique_ptr<InstrumentData> data = std::make_unique<InstrumentData>();
    Outgoing outgoing{data->state};
    std::deque<PortLayer::Task> queued;
    bool queueTasks = false; // false: tasks run at once, as in the core without Qt
    // The runner either defers the task into queued or runs it inside the backend's send call,
    // depending on queueTasks at the moment it is handed over.
    PortLayer ports{backend, *data, outgoing, [this](PortLayer::Task t) {
                        if (queueTasks) {
                            queued.push_back(std::move(t));
                        } else {
                            t();
                        }
                    }};

    std::vector<Bytes> wire;   // what reached the instrument device
    std::vector<Bytes> synths; // what reached the spare device
    // dispatched holds SysEx passed to sysExFromInstrument; shortQueue holds the three bytes given
    // to queueShortMessage, packed as one message.
    std::vector<Bytes> dispatched;
    std::vector<Bytes> shortQueue;
    std::vector<int> steps;
    std::vector<bool> pointersShown;
    std::vector<int> levels;
    std::vector<std::string> messages;
    // Counts calls to resetButtonsReleased.
    int resetReleased = 0;

    void SetUp() override {
        // Keyboard gets no receive handler, so nothing sent to it is recorded; only Instrument and
        // Spare output are observed.
        backend.addDevice("Instrument", [this](const Bytes& m) { wire.push_back(m); });
        backend.addDevice("Keyboard");
        backend.addDevice("Spare", [this](const Bytes& m) { synths.push_back(m); });
        PortLayer::Callbacks cb;
        cb.sysExFromInstrument = [this](const Bytes& m) { dispatched.push_back(m); };
        cb.queueShortMessage = [this](std::uint8_t s, std::uint8_t d1, std::uint8_t d2) {
            shortQueue.push_back({s, d1, d2});
        };
        cb.stepPointerMoved = [this](int step) { steps.push_back(step); };
        cb.stepPointersShown = [this](bool shown) { pointersShown.push_back(shown); };
        cb.keyboardLevel = [this](int level) { levels.push_back(level); };
        cb.resetButtonsReleased = [this]() { ++resetReleased; };
        cb.showMessage = [this](const std::string& m) { messages.push_back(m); };
        // Installed before any test opens ports, so every notification from the start is captured.
        ports.setCallbacks(cb);
    }

    // Writes all three indices each call, so calling open() again reopens with whatever other
    // settings a test changed in between.
    void open(bool keyboard = true) {
        auto& s = ports.settings();
        s.inputIndex = kInstrument;
        s.keyboardIndex = kKeyboard;
        s.keyboardActive = keyboard;
        s.outputIndex = kInstrument + 1; // position 0 is the default entry
        ports.openPorts();
    }
    void fromInstrument(const Bytes& m) { backend.sendFromDevice(kInstrument, m); }
    // Runs queued tasks in arrival order. The loop re-checks emptiness, so tasks queued while
    // pumping run too.
    void pump() {
        while (!queued.empty()) {
            auto t = std::move(queued.front());
            queued.pop_front();
            t();
        }
    }
};

// One open per input device. A send through Outgoing reaches only the chosen output and raises no
// message. After closePorts the same send goes nowhere.
TEST_F(PortLayerTest, OpensTheThreeConnectionsAndSendsToTheChosenOutput) {
    open();
    EXPECT_TRUE(ports.inputOpen());
    EXPECT_TRUE(ports.keyboardOpen());
    EXPECT_TRUE(ports.outputOpen());
    EXPECT_EQ(backend.openInputCount(kInstrument), 1);
    EXPECT_EQ(backend.openInputCount(kKeyboard), 1);
    outgoing.sendSysEx(msg::requestEditBuffer());
    EXPECT_EQ(wire, std::vector<Bytes>{msg::requestEditBuffer()});
    EXPECT_TRUE(messages.empty());

    ports.closePorts();
    EXPECT_FALSE(ports.inputOpen() || ports.keyboardOpen() || ports.outputOpen());
    EXPECT_EQ(backend.openInputCount(kInstrument), 0);
    outgoing.sendSysEx(msg::requestEditBuffer()); // nowhere to go once closed
    EXPECT_EQ(wire.size(), 1U);
}

// Four outputs: the default entry plus the three devices. Index 0 resolves to the first device, so
// the request lands on wire. Index kSpare+1 sends to Spare and leaves wire unchanged.
TEST_F(PortLayerTest, OutputListStartsWithTheDefaultEntryWhichIsTheFirstDevice) {
    const auto outs = ports.outputDeviceNames();
    ASSERT_EQ(outs.size(), 4U);
    EXPECT_EQ(outs[0], kDefaultOutputName);
    EXPECT_EQ(outs[1], "Instrument");
    EXPECT_EQ(ports.inputDeviceNames(),
              (std::vector<std::string>{"Instrument", "Keyboard", "Spare"}));

    ports.settings().outputIndex = 0;
    ports.openPorts();
    outgoing.sendSysEx(msg::requestMainSettings());
    EXPECT_EQ(wire.size(), 1U);
    ports.settings().outputIndex = kSpare + 1;
    ports.openPorts();
    outgoing.sendSysEx(msg::requestMainSettings());
    EXPECT_EQ(wire.size(), 1U);
    EXPECT_EQ(synths.size(), 1U);
}

// Input and keyboard point at one device. openPorts clears keyboardActive and opens that device
// only once, as the instrument input.
TEST_F(PortLayerTest, KeyboardOnTheInstrumentPortIsSwitchedOff) {
    ports.settings().keyboardActive = true;
    ports.settings().inputIndex = kKeyboard;
    ports.settings().keyboardIndex = kKeyboard;
    ports.openPorts();
    EXPECT_FALSE(ports.settings().keyboardActive);
    EXPECT_FALSE(ports.keyboardOpen());
    EXPECT_EQ(backend.openInputCount(kKeyboard), 1);
}

// Each case gives the unavailable device, the expected messages in order, and the resulting open
// state of input, keyboard and output.
TEST_F(PortLayerTest, AFailedOpenIsReportedWithTheConnectionLabelAndTheRestStillOpens) {
    struct Case {
        int unavailable;
        std::vector<std::string> expected;
        bool inputOpen, keyboardOpen, outputOpen;
    };
    const std::vector<Case> cases = {
        {kInstrument,
         {"MIDI IN -Veltrix- Sysex\nInterface could not be set!",
          "MIDI OUT -Veltrix- Sysex\nInterface could not be set!"},
         false,
         true,
         false},
        {kKeyboard, {"MIDI IN - Keyboard Contr.\nInterface could not be set!"}, true, false, true},
    };
    for (const auto& c : cases) {
        messages.clear();
        // Unavailability stays set on the backend, so each case first clears both devices and then
        // marks its own.
        backend.setUnavailable(kInstrument, false);
        backend.setUnavailable(kKeyboard, false);
        backend.setUnavailable(c.unavailable, true);
        open();
        EXPECT_EQ(messages, c.expected) << c.unavailable;
        EXPECT_EQ(ports.inputOpen(), c.inputOpen);
        EXPECT_EQ(ports.keyboardOpen(), c.keyboardOpen);
        EXPECT_EQ(ports.outputOpen(), c.outputOpen);
    }

    messages.clear();
    // The keyboard is still unavailable from the last case, so more messages can follow. Only the
    // first one, from the out-of-range input index, is checked.
    ports.settings().inputIndex = 7; // past the end of the list
    ports.openPorts();
    EXPECT_EQ(messages.front(), "MIDI IN -Veltrix- Sysex\nInterface could not be set!");
}

// A backend error is reported as the connection's label, a newline, then the backend's text.
TEST_F(PortLayerTest, ErrorNotificationsCarryTheLabel) {
    open();
    backend.raiseError(kKeyboard, "device unplugged");
    EXPECT_EQ(messages, std::vector<std::string>{"MIDI IN - Keyboard Contr.\ndevice unplugged"});
}

TEST_F(PortLayerTest, StatusFiltersFollowClockSensing) {
    // Poly thru echoes every delivered short message, so the wire shows what got through.
    struct Case {
        std::uint8_t status;
        bool clockSensing;
        bool delivered;
    };
    // 0xF9 and 0xFE never pass. Timing clock 0xF8 passes only with clockSensing. Start 0xFA and a
    // note-on status pass without it.
    const Case cases[] = {
        {0xF9, false, false}, {0xF9, true, false}, {0xFE, false, false}, {0xFE, true, false},
        {0xF8, false, false}, {0xF8, true, true},  {0xFA, false, true},  {0x90, false, true},
    };
    for (const auto& c : cases) {
        ports.settings().clockSensing = c.clockSensing;
        ports.settings().polyThru = true;
        // Reopened per case so the changed clockSensing is read when the ports open.
        open();
        wire.clear();
        fromInstrument({c.status});
        EXPECT_EQ(wire.size(), c.delivered ? 1U : 0U)
            << std::hex << int(c.status) << " sensing " << c.clockSensing;
    }
}

TEST_F(PortLayerTest, ClockFilterCanBeSwitchedWhileOpen) {
    ports.settings().clockSensing = true;
    ports.settings().polyThru = true;
    open();
    // The filter applies to ports already open. A filtered clock is neither echoed nor counted, so
    // no step event follows either.
    ports.setClockFilter(true); // a bulk transfer window is shown
    fromInstrument({kMidiClock});
    EXPECT_TRUE(wire.empty());
    EXPECT_TRUE(steps.empty());
    ports.setClockFilter(false);
    fromInstrument({kMidiClock});
    EXPECT_EQ(wire.size(), 1U);
    EXPECT_EQ(steps.size(), 1U);
}

TEST_F(PortLayerTest, SixBytesMakeASysExFiveAShortMessage) {
    struct Case {
        Bytes message;
        bool polyThru;
        bool dispatched;
        bool echoed;
    };
    const Bytes five = {0xF0, 0x01, 0x20, 0x01, 0xF7};
    const Bytes six = msg::requestEditBuffer();
    // Length decides: six bytes or a full program dump are dispatched whatever polyThru is. A
    // five-byte SysEx is taken as a short message, and only the channel message is echoed.
    const Case cases[] = {
        {six, false, true, false},
        {six, true, true, false},
        {five, false, false, false},
        // Taken as a short message, but a SysEx cut short is not passed back to the instrument.
        {five, true, false, false},
        {Bytes{0x90, 60, 100}, true, false, true},
        {msg::programDump(0, 1, std::string(kProgramDataSize, '\x55')), true, true, false},
    };
    for (const auto& c : cases) {
        ports.settings().polyThru = c.polyThru;
        open();
        dispatched.clear();
        wire.clear();
        fromInstrument(c.message);
        EXPECT_EQ(dispatched.size(), c.dispatched ? 1U : 0U) << c.message.size();
        if (c.dispatched) {
            EXPECT_EQ(dispatched.front(), c.message);
        }
        EXPECT_EQ(wire, c.echoed ? std::vector<Bytes>{c.message} : std::vector<Bytes>{});
    }
}

TEST_F(PortLayerTest, OfflineEditingKeepsSysExFromTheDispatcher) {
    open();
    // The flag is read for each arriving message; no reopen is needed for it to take effect.
    data->state.offlineEditing = true;
    fromInstrument(msg::parameterChange(3, 4));
    EXPECT_TRUE(dispatched.empty());
    data->state.offlineEditing = false;
    fromInstrument(msg::parameterChange(3, 4));
    EXPECT_EQ(dispatched.size(), 1U);
}

TEST_F(PortLayerTest, PolyThruEchoesInstrumentNotesAndQueuesOnlyControllers) {
    const Bytes note = {0x90, 60, 100};
    const Bytes controller = {0xB2, 7, 64};
    const Bytes programChange = {0xC0, 5};
    open();
    for (const auto& m : {note, controller, programChange}) {
        fromInstrument(m);
    }
    EXPECT_TRUE(wire.empty());
    EXPECT_TRUE(shortQueue.empty());

    // Switched on without reopening. All three messages are echoed, but only the 0xB2 controller
    // reaches queueShortMessage.
    ports.settings().polyThru = true;
    for (const auto& m : {note, controller, programChange}) {
        fromInstrument(m);
    }
    EXPECT_EQ(wire, (std::vector<Bytes>{note, controller, programChange}));
    EXPECT_EQ(shortQueue, std::vector<Bytes>{controller});
}

// The thru paths pass channel and real-time messages only: the bytes of a broken SysEx or a
// message without a status byte never reach the instrument.
TEST_F(PortLayerTest, ThruPathsPassNoSysExFragmentsAndNoStatuslessBytes) {
    ports.settings().polyThru = true;
    open();
    // Each refused message goes through both the instrument input and the keyboard input; neither
    // path may echo any of them.
    const std::vector<Bytes> refused = {
        {0xF0, 0xFF, 0xE9, 0xF7}, {0xF7}, {0xF7, 0x10}, {0x40, 0x7F, 0x7F}, {0xF0, 0x01}};
    for (const Bytes& m : refused) {
        fromInstrument(m);
        backend.sendFromDevice(kKeyboard, m);
    }
    EXPECT_TRUE(wire.empty());
    const Bytes note = {0x92, 61, 80};
    fromInstrument(note);
    backend.sendFromDevice(kKeyboard, note);
    EXPECT_EQ(wire, (std::vector<Bytes>{note, note}));
}

// Keyboard input is echoed and queued without polyThru. levels gets the second data byte: 90 from
// the note, 64 from the pitch bend.
TEST_F(PortLayerTest, KeyboardInputGoesThruAndIsQueued) {
    open();
    const Bytes note = {0x91, 64, 90};
    const Bytes pitchBend = {0xE0, 0, 64};
    backend.sendFromDevice(kKeyboard, note);
    backend.sendFromDevice(kKeyboard, pitchBend);
    backend.sendFromDevice(kKeyboard, msg::requestEditBuffer()); // SysEx is not passed on
    EXPECT_EQ(wire, (std::vector<Bytes>{note, pitchBend}));
    EXPECT_EQ(shortQueue, (std::vector<Bytes>{note, pitchBend}));
    EXPECT_EQ(levels, (std::vector<int>{90, 64}));
    EXPECT_TRUE(dispatched.empty());
}

TEST_F(PortLayerTest, DeliverySwitchDropsWhatArrivesWhileSuspended) {
    open();
    // While suspended, incoming bytes are dropped on every path, not held for later.
    ports.suspendInputs();
    fromInstrument(msg::parameterChange(1, 2));
    backend.sendFromDevice(kKeyboard, {0x90, 60, 1});
    EXPECT_TRUE(dispatched.empty());
    EXPECT_TRUE(shortQueue.empty());
    EXPECT_TRUE(wire.empty());

    ports.openPorts(); // reopening does not switch delivery back on
    fromInstrument(msg::parameterChange(1, 2));
    EXPECT_TRUE(dispatched.empty());

    ports.resumeInputs();
    fromInstrument(msg::parameterChange(1, 2));
    backend.sendFromDevice(kKeyboard, {0x90, 60, 1});
    EXPECT_EQ(dispatched.size(), 1U);
    EXPECT_EQ(shortQueue.size(), 1U);
}

TEST_F(PortLayerTest, MessagesOnTheirWayWhenAPortClosesAreDropped) {
    open();
    // From here arrivals only queue tasks. closePorts runs before pump, so both the queued SysEx
    // and the queued error report must do nothing.
    queueTasks = true;
    fromInstrument(msg::parameterChange(1, 2));
    backend.raiseError(kInstrument, "late");
    ports.closePorts();
    pump();
    EXPECT_TRUE(dispatched.empty());
    EXPECT_TRUE(messages.empty());

    ports.openPorts();
    fromInstrument(msg::parameterChange(1, 2));
    EXPECT_TRUE(dispatched.empty()); // queued, not yet on the UI thread
    pump();
    EXPECT_EQ(dispatched.size(), 1U);
}

// other's runner stores tasks in late. The layer is destroyed at the end of the block, and the
// stored task runs afterwards. The last check shows Outgoing has no output left once that layer is
// gone.
TEST_F(PortLayerTest, TasksOutlivingThePortLayerDoNothing) {
    std::deque<PortLayer::Task> late;
    {
        PortLayer other(backend, *data, outgoing,
                        [&late](PortLayer::Task t) { late.push_back(std::move(t)); });
        int seen = 0;
        other.callbacks().sysExFromInstrument = [&seen](const Bytes&) { ++seen; };
        other.openPorts();
        fromInstrument(msg::parameterChange(1, 2));
        ASSERT_EQ(late.size(), 1U);
    }
    for (auto& t : late) {
        t(); // must not touch the destroyed port layer
    }
    EXPECT_EQ(outgoing.output(), nullptr);
}

TEST_F(PortLayerTest, ClockFollowerMovesThePointerByTheCurrentPartsClockDivide) {
    ports.settings().clockSensing = true;
    open();
    // With comboMode set, part 2's clock divide is used. Part 0's is set to 0, so following part 0
    // would give a different pattern.
    data->state.comboMode = 1;
    data->state.currentPart = 2;
    data->editBuffers[2][kClockDivideParameter] = 11; // two clocks per step
    data->editBuffers[0][kClockDivideParameter] = 0;
    data->state.sequenceLength = 3;
    for (int i = 0; i < 9; ++i) {
        fromInstrument({kMidiClock});
    }
    // The pointer moves every second clock: 0,0,1,1,2,2. It reaches 3 once, then starts again at 0
    // with sequenceLength 3.
    EXPECT_EQ(steps, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 0, 0}));
}

TEST_F(PortLayerTest, StartContinueAndStopShowAndHideThePointersOnlyWithClockSensing) {
    open();
    // Without clockSensing, transport messages show and hide no pointers.
    fromInstrument({kMidiStart});
    fromInstrument({kMidiContinue});
    fromInstrument({kMidiStop});
    EXPECT_TRUE(pointersShown.empty());

    ports.settings().clockSensing = true;
    open();
    fromInstrument({kMidiClock});
    fromInstrument({kMidiClock});
    EXPECT_EQ(ports.clockFollower().count(), 2);
    // Continue shows the pointers and resets the count: two clocks give count 2, then 0.
    fromInstrument({kMidiContinue});
    EXPECT_TRUE(ports.sequencerRunning());
    EXPECT_EQ(ports.clockFollower().count(), 0);
    fromInstrument({kMidiStop});
    EXPECT_FALSE(ports.sequencerRunning());
    fromInstrument({kMidiClock});
    fromInstrument({kMidiStart}); // from the top: the count starts again as well
    EXPECT_TRUE(ports.sequencerRunning());
    EXPECT_EQ(ports.clockFollower().count(), 0);
    fromInstrument({kMidiStop});
    EXPECT_EQ(pointersShown, (std::vector<bool>{true, false, true, false}));
}

// Transport calls send single status bytes in call order: start 0xFA, stop 0xFC, continue 0xFB.
// sequencerReset sends a SysEx, zeroes the clock count after one clock, and reports released reset
// buttons once.
TEST_F(PortLayerTest, SequencerTransport) {
    ports.settings().clockSensing = true;
    open();
    ports.sequencerStart();
    ports.sequencerStop();
    ports.sequencerContinue();
    fromInstrument({kMidiClock});
    ports.sequencerReset();
    EXPECT_EQ(wire,
              (std::vector<Bytes>{{0xFA}, {0xFC}, {0xFB}, {0xF0, 0x01, 0x20, 0x01, 0x04, 0xF7}}));
    EXPECT_EQ(ports.clockFollower().count(), 0);
    EXPECT_EQ(resetReleased, 1);
}

TEST_F(PortLayerTest, EnumerationProblemsStopTheUserOnlyWhenNoSystemIsLeft) {
    // takeProblems empties the list, so a second enumeration has nothing new. Together with
    // noSystemUsable, it decides where the report goes.
    struct Troubled : VirtualMidiBackend {
        std::vector<std::string> problems{"ALSA: no sequencer", "JACK: server not running"};
        bool noneUsable = false;
        std::vector<std::string> takeProblems() override { return std::exchange(problems, {}); }
        [[nodiscard]] bool noSystemUsable() const override { return noneUsable; }
    };
    // Problems are joined with "\r\n" into one text.
    const std::string both = "ALSA: no sequencer\r\nJACK: server not running";
    for (const bool noneUsable : {false, true}) {
        SCOPED_TRACE(noneUsable);
        Troubled troubled;
        troubled.noneUsable = noneUsable;
        PortLayer other(troubled, *data, outgoing, [](PortLayer::Task t) { t(); });
        std::vector<std::string> modal;
        std::vector<std::string> told;
        other.callbacks().showMessage = [&modal](const std::string& m) { modal.push_back(m); };
        other.callbacks().systemsUnusable = [&told](const std::string& m) { told.push_back(m); };
        // Both lists are enumerated, yet the text is reported once, because the first call takes
        // the problems. It goes to showMessage only when no system is usable, otherwise to
        // systemsUnusable. unusableSystems keeps it either way.
        other.inputDeviceNames();
        other.outputDeviceNames();
        EXPECT_EQ(modal, noneUsable ? std::vector<std::string>{both} : std::vector<std::string>{});
        EXPECT_EQ(told, noneUsable ? std::vector<std::string>{} : std::vector<std::string>{both});
        EXPECT_EQ(other.unusableSystems(), both);
    }
}

} // namespace
} // namespace veltrix
