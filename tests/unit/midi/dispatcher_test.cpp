/*
 * Drives the dispatcher and its incoming queues in virtual time and checks where each received
 * message lands and what the status line shows. Parameter, step, Main Settings and Combo changes
 * and short messages wait in queues that one scheduler tick drains in arrival order. Mode and part
 * messages, device inquiry replies and a whole Program with nothing waiting act during dispatch.
 * Foreign or unknown messages only show their size. The checks cover ordering against dumps and
 * user edits, the split value halves, table bounds, status fields during bulk jobs, the monitor
 * and offline editing.
 */
#include "midi/dispatcher.h"

#include <functional>
#include <gtest/gtest.h>

#include "instrument/messages.h"
#include "midi/incoming_queues.h"
#include "midi/scheduler.h"
#include "tests/unit/instrument/recording_views.h"

namespace veltrix {
namespace {

// Keeps every message the monitor is handed as received and drops sent ones, so the monitor test
// can compare arrivals in order.
struct RecordingLog : SysExLog {
    std::vector<Bytes> received;
    void logSent(const Bytes&) override {}
    void logReceived(const Bytes& m) override { received.push_back(m); }
};

// The editor core with its incoming side, driven in virtual time.
struct Incoming : testing::Editor {
    // Declared before the queues and the dispatcher, which are built from it in member order;
    // nothing queued runs until advance moves virtual time.
    ManualScheduler scheduler;
    IncomingQueues queues{ctx, stores, scheduler};
    Dispatcher dispatcher{ctx, stores, queues};
};

// Builds a nine-byte change with the value split into halves: byte 6 holds value % 16 and byte 7
// holds value / 16, so 64 goes out as 0 then 4, and 150 as 6 then 9.
Bytes change(std::uint8_t op, int field, int value) {
    return {0xF0,
            1,
            0x20,
            1,
            op,
            static_cast<std::uint8_t>(field),
            static_cast<std::uint8_t>(value % 16),
            static_cast<std::uint8_t>(value / 16),
            0xF7};
}

// Copies the first ten bytes, the part the status line shows as hex; the message must be at least
// that long.
Bytes first10(const Bytes& m) {
    return Bytes(m.begin(), m.begin() + 10);
}

TEST(Dispatcher, AQueuedChangeIsAppliedByItsHandlerWithoutEchoingIt) {
    Incoming in;
    in.dispatcher.dispatch(change(opcode::kParameterChange, 22, 64));
    // The change only waits in the queue: the buffer still holds 0, while its size shows at once.
    EXPECT_EQ(in.data.editBuffers[0][22], 0);
    EXPECT_EQ(in.status.fieldB, " SYSEX SIZE: 9");

    // One tick drains the queue: the handler applies the value for display and sends nothing back,
    // and displayOnly is false again afterwards.
    in.scheduler.advance(1);
    EXPECT_FALSE(in.state().displayOnly);
    EXPECT_EQ(in.data.editBuffers[0][22], 64);
    EXPECT_TRUE(in.log.has("editor.parameter 22 64 display"));
    EXPECT_TRUE(in.port.sent.empty());
}

// A user's edit made while the instrument's own changes still wait for their handler is not
// lost to the echo guard: the waiting changes land first, in arrival order, then the edit,
// which reaches the instrument. Nothing the instrument sent goes back to it.
TEST(Dispatcher, AUserEditWhileChangesAreQueuedLandsAfterThemAndIsSent) {
    // what names the trace, incoming is queued from the instrument, edit is the user's change,
    // value reads the affected slot, and sent is the one message the edit must put on the port.
    struct Case {
        const char* what;
        Bytes incoming;
        std::function<void(Incoming&)> edit;
        std::function<int(Incoming&)> value;
        Bytes sent;
    };
    const Case cases[] = {
        {"same parameter", change(opcode::kParameterChange, 22, 64),
         [](Incoming& in) { in.stores.program.applyParameter(0, 22, 90); },
         [](Incoming& in) { return int{in.data.editBuffers[0][22]}; },
         msg::parameterChange(22, 90)},
        {"step", change(opcode::kStepChange, 3, 40),
         [](Incoming& in) { in.stores.program.applyStep(0, 3, 41); },
         [](Incoming& in) { return int{in.data.editBuffers[0][kFirstStepParameter + 3]}; },
         msg::stepChange(3, 41)},
        {"Main Settings", change(opcode::kMainSettingsChange, 4, 120),
         [](Incoming& in) { in.stores.mainSettings.applyValue(4, 99); },
         [](Incoming& in) { return int{in.data.mainSettings[4]}; }, msg::mainSettingsChange(4, 99)},
        {"Combo", change(opcode::kComboChange, 53, 7),
         [](Incoming& in) { in.stores.combo.applyComboValue(3, 5, 2); },
         [](Incoming& in) { return int{in.data.comboEditBuffer[3][5]}; },
         msg::comboChange(3, 5, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Incoming in;
        in.dispatcher.dispatch(c.incoming);
        EXPECT_FALSE(in.state().displayOnly);
        // The edit runs while the instrument's change still waits; the waiting change has to land
        // first, or it would overwrite the edit on a later tick.
        c.edit(in);
        EXPECT_EQ(in.port.sent, std::vector<Bytes>{c.sent});
        // joinValue rebuilds the edited value from the low and high halves of the sent message,
        // for example 90 from 10 and 5.
        const int edited = joinValue(c.sent[6], c.sent[7]);
        EXPECT_EQ(c.value(in), edited);
        // Ten ticks give any queued change from the instrument every chance to land; the value and
        // the single sent message must stay as they are.
        in.scheduler.advance(10);
        EXPECT_EQ(c.value(in), edited) << "the older change from the instrument came last";
        EXPECT_EQ(in.port.sent.size(), 1U);
        EXPECT_FALSE(in.state().displayOnly);
    }
}

TEST(Dispatcher, BurstIsAppliedInOrderInOneRun) {
    Incoming in;
    const int values[] = {10, 20, 30, 40, 50};
    for (int i = 0; i < 5; ++i) {
        // Fields alternate 30, 31, 30, 31, 30 with values 10 to 50, so the last writes leave 50 in
        // field 30 and 40 in field 31.
        in.dispatcher.dispatch(change(opcode::kParameterChange, 30 + i % 2, values[i]));
    }
    EXPECT_EQ(in.scheduler.pending(), 1U); // one timer for the whole burst
    in.scheduler.advance(1);
    EXPECT_EQ(in.scheduler.pending(), 0U);
    EXPECT_EQ(in.log.with("editor.parameter"),
              (std::vector<std::string>{
                  "editor.parameter 30 10 display", "editor.parameter 31 20 display",
                  "editor.parameter 30 30 display", "editor.parameter 31 40 display",
                  "editor.parameter 30 50 display"}));
    // fieldA shows the hex of the last change applied in the run.
    EXPECT_EQ(in.status.fieldA, Outgoing::hexText(change(opcode::kParameterChange, 30, 50)));
    EXPECT_EQ(in.data.editBuffers[0][30], 50);
    EXPECT_EQ(in.data.editBuffers[0][31], 40);
    EXPECT_TRUE(in.port.sent.empty());
}

TEST(Dispatcher, QueuedChangesReachTheirStores) {
    struct Case {
        const char* what;
        std::uint8_t op;
        int field;
        int value;
        std::function<int(testing::Editor&)> stored;
    };
    const Case cases[] = {
        {"parameter, Program mode, goes to part 0", opcode::kParameterChange, 40, 150,
         [](testing::Editor& e) { return e.data.editBuffers[0][40]; }},
        {"step", opcode::kStepChange, 63, 101,
         [](testing::Editor& e) { return e.data.editBuffers[0][kFirstStepParameter + 63]; }},
        {"Main Settings", opcode::kMainSettingsChange, 4, 140,
         [](testing::Editor& e) { return e.data.mainSettings[4]; }},
        {"Combo 53 is part 4 setting 5", opcode::kComboChange, 53, 1,
         [](testing::Editor& e) { return e.data.comboEditBuffer[3][5]; }},
    };
    for (const Case& c : cases) {
        Incoming in;
        in.state().currentPart = 2; // left over from Combo mode
        // In Program mode the change goes to part 0 whatever currentPart says; field 53 of a Combo
        // change lands in comboEditBuffer[3][5].
        in.dispatcher.dispatch(change(c.op, c.field, c.value));
        in.scheduler.advance(1);
        EXPECT_EQ(c.stored(in), c.value) << c.what;
        EXPECT_TRUE(in.port.sent.empty()) << c.what;
        EXPECT_FALSE(in.state().displayOnly) << c.what;
    }
}

TEST(Dispatcher, ValueHalvesCountWithTheirLowFourBitsOnly) {
    // F0 01 20 01 01 16 7F 7F F7 once made parameter 22 hold 2159. A value outside the
    // catalogue's range but inside a byte is real instrument data and passes untouched.
    struct Case {
        std::uint8_t op;
        int field;
        std::uint8_t low;
        std::uint8_t high;
        int value;
        std::function<int(testing::Editor&)> stored;
    };
    const auto parameter22 = [](testing::Editor& e) { return e.data.editBuffers[0][22]; };
    const auto step9 = [](testing::Editor& e) {
        return e.data.editBuffers[0][kFirstStepParameter + 9];
    };
    const auto main4 = [](testing::Editor& e) { return e.data.mainSettings[4]; };
    const auto combo53 = [](testing::Editor& e) { return e.data.comboEditBuffer[3][5]; };
    // The value is (low & 0x0F) + 16 * (high & 0x0F): 0x7F, 0x7F and 0x0F, 0x0F both give 15 + 240
    // = 255; 0x13, 0x20 gives 3 + 0 = 3; 0x45, 0x71 gives 5 + 16 = 0x15.
    const Case cases[] = {
        {opcode::kParameterChange, 22, 0x7F, 0x7F, 255, parameter22},
        {opcode::kParameterChange, 22, 0x0F, 0x0F, 255, parameter22},
        {opcode::kParameterChange, 22, 0x13, 0x20, 3, parameter22},
        {opcode::kStepChange, 9, 0x7F, 0x7F, 255, step9},
        {opcode::kMainSettingsChange, 4, 0x45, 0x71, 0x15, main4},
        {opcode::kComboChange, 53, 0x7F, 0x7F, 255, combo53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " " + std::to_string(c.low) + " " +
                     std::to_string(c.high));
        Incoming in;
        // Built by hand rather than with change(), so the halves can carry bits above their low
        // four.
        in.dispatcher.dispatch(
            {0xF0, 1, 0x20, 1, c.op, static_cast<std::uint8_t>(c.field), c.low, c.high, 0xF7});
        in.scheduler.advance(1);
        EXPECT_EQ(c.stored(in), c.value);
    }
}

TEST(Dispatcher, ChangesQueuedBeforeADumpAreAppliedBeforeIt) {
    // The knob was turned, then the whole Program came: the Program's values stand.
    Incoming in;
    std::string program(kProgramDataSize, '\0');
    program[22] = 10;
    program[kFirstStepParameter + 3] = 20;
    in.dispatcher.dispatch(change(opcode::kParameterChange, 22, 64));
    in.dispatcher.dispatch(change(opcode::kStepChange, 3, 99));
    // The dump arrives after two queued changes: they are applied first, so its values 10 and 20
    // are what remains.
    in.dispatcher.dispatch(msg::editBufferDump(program));
    in.dispatcher.dispatch(change(opcode::kParameterChange, 23, 7)); // after it: applied later
    // The change dispatched after the dump still waits for the tick.
    EXPECT_EQ(in.data.editBuffers[0][23], 0);
    in.scheduler.advance(1);
    EXPECT_EQ(in.data.editBuffers[0][22], 10);
    EXPECT_EQ(in.data.editBuffers[0][kFirstStepParameter + 3], 20);
    EXPECT_EQ(in.data.editBuffers[0][23], 7);
    EXPECT_TRUE(in.port.sent.empty());
    EXPECT_FALSE(in.state().displayOnly);
}

TEST(Dispatcher, ComboModeChangeGoesToTheCurrentPart) {
    Incoming in;
    // enterComboMode(2) makes part 2 current, so a parameter change goes to editBuffers[2] instead
    // of part 0.
    in.enterComboMode(2);
    in.dispatcher.dispatch(change(opcode::kParameterChange, 40, 99));
    in.scheduler.advance(1);
    EXPECT_EQ(in.data.editBuffers[2][40], 99);
    EXPECT_EQ(in.data.editBuffers[0][40], 0);
}

TEST(Dispatcher, ChangesOutsideTheTablesAreIgnored) {
    Incoming in;
    const ComboEditBuffer comboBefore = in.data.comboEditBuffer;
    // Each field is just past its table: step 64 (step 63 is stored in another test), Combo 80 and
    // Main Settings 21. The last message lacks field and value bytes. None of them may touch any
    // buffer.
    in.dispatcher.dispatch(change(opcode::kStepChange, 64, 5));
    in.dispatcher.dispatch(change(opcode::kComboChange, 80, 5));
    in.dispatcher.dispatch(change(opcode::kMainSettingsChange, 21, 5));
    in.dispatcher.dispatch({0xF0, 1, 0x20, 1, opcode::kParameterChange, 0xF7});
    in.scheduler.advance(1);
    EXPECT_EQ(in.data.editBuffers[0], EditBuffer{});
    EXPECT_EQ(in.data.comboEditBuffer, comboBefore);
    EXPECT_EQ(in.data.mainSettings, MainSettings{});
}

TEST(Dispatcher, PartSelectFromTheInstrument) {
    struct Case {
        int part;
        int currentPart;
    };
    // A part select switches to Combo mode during dispatch, without a tick; part 2 becomes
    // current, while 4 and 127 leave currentPart at 0.
    for (const Case c : {Case{2, 2}, Case{4, 0}, Case{127, 0}}) {
        Incoming in;
        in.dispatcher.dispatch(
            {0xF0, 1, 0x20, 1, opcode::kSelectPart, static_cast<std::uint8_t>(c.part), 0xF7});
        EXPECT_EQ(in.state().comboMode, 1) << c.part;
        EXPECT_EQ(in.state().currentPart, c.currentPart) << c.part;
        EXPECT_TRUE(in.port.sent.empty()) << c.part;
        EXPECT_FALSE(in.state().displayOnly);
        EXPECT_TRUE(in.log.has("main.mode 1"));
    }
}

TEST(Dispatcher, ModeMessages) {
    Incoming in;
    in.dispatcher.dispatch({0xF0, 1, 0x20, 1, opcode::kComboMode, 0xF7});
    EXPECT_EQ(in.state().comboMode, 1);
    // Going back to Program mode resets a part left over from Combo mode to 0.
    in.state().currentPart = 3;
    in.dispatcher.dispatch({0xF0, 1, 0x20, 1, opcode::kProgramMode, 0xF7});
    EXPECT_EQ(in.state().comboMode, 0);
    EXPECT_EQ(in.state().currentPart, 0);
    EXPECT_TRUE(in.port.sent.empty());
}

TEST(Dispatcher, AWholeProgramLeavesNothingOnTheOutput) {
    Incoming in;
    const Bytes dump = msg::programDump(1, 20, testing::sampleProgram(6));
    // A whole Program with nothing waiting is handled during dispatch: no timer stays pending, and
    // the data lands both in the edit buffer and in bank 1, slot 20.
    in.dispatcher.dispatch(dump);
    EXPECT_TRUE(in.port.sent.empty());
    EXPECT_EQ(dataFromEditBuffer(in.data.editBuffers[0]), testing::sampleProgram(6));
    EXPECT_EQ(in.data.programBanks[1][20].data, testing::sampleProgram(6));
    EXPECT_EQ(in.status.fieldA, Outgoing::hexText(first10(dump)));
    // fieldB names sequence 4, step 16 and that step's value in the received Program.
    EXPECT_EQ(in.status.fieldB, " Seq 4 Step 16 = " + std::to_string((191 * 7 + 6) % 100));
    EXPECT_FALSE(in.state().displayOnly);
    EXPECT_EQ(in.scheduler.pending(), 0U);
}

TEST(Dispatcher, FirstTenBytesAreShownOutsideBulkJobs) {
    const Bytes programDump = msg::programDump(0, 0, testing::sampleProgram());
    // A Main Settings dump of 42 bytes: the five header bytes, zeros up to 41 bytes, then F7.
    const Bytes mainDump = [] {
        Bytes m = {0xF0, 1, 0x20, 1, opcode::kMainSettingsDump};
        m.resize(41, 0);
        m.push_back(0xF7);
        return m;
    }();
    struct Case {
        const char* what;
        Bytes message;
        bool bulk;
        bool shown;
    };
    const Case cases[] = {
        {"Program dump", programDump, false, true},
        {"Program dump in a bulk job", programDump, true, false},
        {"Main Settings dump", mainDump, false, true},
        {"Main Settings dump in a bulk job", mainDump, true, true},
        {"name in a bulk job", msg::programName(0, 0, "Name            "), true, false},
        {"wave in a bulk job", msg::waveDump(96, std::string(kWaveDataSize, '\0')), true, false},
        {"Combo in a bulk job", msg::comboDump(0, 0, initialCombo().data), true, false},
    };
    for (const Case& c : cases) {
        Incoming in;
        // During a bulk job only the Main Settings dump still shows its first ten bytes in fieldA;
        // Program, name, wave and Combo dumps leave it empty.
        in.state().bulkTransfer = c.bulk;
        in.dispatcher.dispatch(c.message);
        EXPECT_EQ(in.status.fieldA, c.shown ? Outgoing::hexText(first10(c.message)) : "") << c.what;
    }
}

TEST(Dispatcher, ForeignAndUnknownMessagesOnlyShowTheirSize) {
    const Bytes messages[] = {
        {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}, // another maker
        {0xF0, 1, 0x20, 1, 0x63, 0xF7},                                     // unknown opcode
        {0xF0, 0xF7},
    };
    for (const Bytes& m : messages) {
        Incoming in;
        // Such messages only set their size in fieldB; nothing is logged, shown in fieldA or
        // queued.
        in.dispatcher.dispatch(m);
        EXPECT_EQ(in.status.fieldB, " SYSEX SIZE: " + std::to_string(m.size()));
        EXPECT_EQ(in.status.fieldA, "");
        EXPECT_TRUE(in.log.lines.empty());
        EXPECT_FALSE(in.state().displayOnly);
        EXPECT_EQ(in.scheduler.pending(), 0U);
    }
}

TEST(Dispatcher, DeviceInquiryReplyIsHandedOver) {
    Incoming in;
    std::vector<Bytes> replies;
    in.dispatcher.setDeviceInquiryHandler([&](const Bytes& r) { replies.push_back(r); });
    const Bytes reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x21, 0, 0, 0, 1, 2, 3, 4, 0xF7};
    // The reply goes to the handler during dispatch, and its size is shown as for any other
    // message.
    in.dispatcher.dispatch(reply);
    EXPECT_EQ(replies, std::vector<Bytes>{reply});
    EXPECT_EQ(in.status.fieldB, " SYSEX SIZE: 15");
    EXPECT_FALSE(in.state().displayOnly);
}

TEST(Dispatcher, MonitorGetsEveryReceivedMessageOnTheNextTick) {
    Incoming in;
    RecordingLog monitor;
    in.out.setLog(&monitor);
    in.state().sysExMonitor = true;
    const Bytes a = change(opcode::kParameterChange, 1, 2);
    const Bytes b = {0xF0, 0x41, 0xF7};
    // Both messages, the foreign one too, reach the monitor only after the tick, in arrival order.
    in.dispatcher.dispatch(a);
    in.dispatcher.dispatch(b);
    EXPECT_TRUE(monitor.received.empty());
    in.scheduler.advance(1);
    EXPECT_EQ(monitor.received, (std::vector<Bytes>{a, b}));
}

TEST(Dispatcher, NothingIsProcessedWhileOffline) {
    Incoming in;
    in.state().offlineEditing = true;
    // Offline, the dump is dropped before anything else: no buffer changes, and not even the size
    // shows.
    in.dispatcher.dispatch(msg::editBufferDump(testing::sampleProgram()));
    EXPECT_EQ(in.data.editBuffers[0], EditBuffer{});
    EXPECT_EQ(in.status.fieldB, "");
}

TEST(IncomingQueues, ShortMessages) {
    struct Case {
        std::uint8_t status, d1, d2;
        bool keyboard;
        std::string fieldA; // "old": left as it was
        std::string fieldB;
        int level;
        std::vector<std::string> mapped;
    };
    // fieldB shows status-data1-data2 in hex without padding. A note-on shows its 1-based channel
    // in fieldA even at velocity 0, while a note-off clears fieldA. Level takes data2 and is -1 in
    // the controller-queue case. Only control changes reach the map, with the channel taken from
    // the status byte's low nibble.
    const Case cases[] = {
        {0xB0, 7, 0x40, true, "old", " B0-7-40", 0x40, {"0 7 64"}},
        {0xBF, 1, 0, false, "old", " BF-1-0", -1, {"15 1 0"}},
        {0x92, 60, 0, true, " Ext. Kbd Playing Chn: 3 Note: C3", " 92-3C-0", 0, {}},
        {0x80, 60, 64, true, "", " 80-3C-40", 64, {}},
        {0xE0, 0, 64, true, "old", " E0-0-40", 64, {}},
    };
    for (const Case& c : cases) {
        Incoming in;
        in.status.fieldA = "old";
        std::vector<std::string> mapped;
        in.queues.setControllerMap([&](int ch, int cc, int v) {
            mapped.push_back(std::to_string(ch) + " " + std::to_string(cc) + " " +
                             std::to_string(v));
        });
        if (c.keyboard) {
            in.queues.queueKeyboardMessage(c.status, c.d1, c.d2);
        } else {
            in.queues.queueController(c.status, c.d1, c.d2);
        }
        // fieldB stays empty until the tick drains the queue.
        EXPECT_EQ(in.status.fieldB, "");
        in.scheduler.advance(1);
        EXPECT_EQ(in.status.fieldB, c.fieldB);
        EXPECT_EQ(in.status.fieldA, c.fieldA);
        EXPECT_EQ(in.status.level, c.level);
        EXPECT_EQ(mapped, c.mapped);
    }
}

TEST(IncomingQueues, ArrivalsDuringARunWaitForTheNextTick) {
    Incoming in;
    std::vector<int> mapped;
    in.queues.setControllerMap([&](int, int cc, int) {
        mapped.push_back(cc);
        if (cc == 1) {
            in.queues.queueController(0xB0, 2, 0); // arrives while the burst is applied
        }
    });
    in.queues.queueController(0xB0, 1, 0);
    // The controller queued from inside the map waits for the next tick instead of joining the run
    // being applied.
    in.scheduler.advance(1);
    EXPECT_EQ(mapped, std::vector<int>{1});
    in.scheduler.advance(1);
    EXPECT_EQ(mapped, (std::vector<int>{1, 2}));
}

} // namespace
} // namespace veltrix
