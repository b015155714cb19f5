// The hand-off from a backend's thread to the UI thread: filtered statuses never queue, and a
// UI thread that does not come to take what waits loses messages counted and reported, never
// memory without end.
#include <gtest/gtest.h>

#include <deque>

#include "instrument/messages.h"
#include "midi/backends/virtual_backend.h"
#include "midi/port_layer.h"

namespace veltrix {
namespace {

constexpr int kInstrument = 0;
constexpr int kKeyboard = 1;

struct PortInbox : ::testing::Test {
    VirtualMidiBackend backend;
    std::unique_ptr<InstrumentData> data = std::make_unique<InstrumentData>();
    Outgoing outgoing{data->state};
    // The UI thread is busy: tasks wait until pump().
    std::deque<PortLayer::Task> queued;
    PortLayer ports{backend, *data, outgoing,
                    [this](PortLayer::Task t) { queued.push_back(std::move(t)); }};
    std::vector<Bytes> dispatched;
    std::vector<Bytes> shortQueue;
    std::vector<std::string> messages;

    void SetUp() override {
        backend.addDevice("Instrument");
        backend.addDevice("Keyboard");
        PortLayer::Callbacks cb;
        cb.sysExFromInstrument = [this](const Bytes& m) { dispatched.push_back(m); };
        cb.queueShortMessage = [this](std::uint8_t s, std::uint8_t d1, std::uint8_t d2) {
            shortQueue.push_back({s, d1, d2});
        };
        cb.showMessage = [this](const std::string& m) { messages.push_back(m); };
        ports.setCallbacks(cb);
        auto& s = ports.settings();
        s.inputIndex = kInstrument;
        s.keyboardIndex = kKeyboard;
        s.keyboardActive = true;
        s.outputIndex = kInstrument + 1;
        ports.openPorts();
    }
    void pump() {
        while (!queued.empty()) {
            auto t = std::move(queued.front());
            queued.pop_front();
            t();
        }
    }
};

TEST_F(PortInbox, RealTimeMessagesThatAreFilteredNeverWait) {
    // Clock sensing is off: clock, tick and active sensing are dropped on the backend's thread.
    for (int i = 0; i < 1000; ++i) {
        for (const std::uint8_t status : {kMidiClock, kMidiTick, kMidiActiveSensing}) {
            backend.sendFromDevice(kInstrument, {status});
            backend.sendFromDevice(kKeyboard, {status});
        }
    }
    EXPECT_EQ(ports.waitingMessages(Connection::InstrumentInput), 0U);
    EXPECT_EQ(ports.waitingMessages(Connection::KeyboardInput), 0U);

    // Switched while open: clock now waits for the follower, the others still do not.
    ports.setClockFilter(false);
    backend.sendFromDevice(kInstrument, {kMidiClock});
    backend.sendFromDevice(kInstrument, {kMidiActiveSensing});
    EXPECT_EQ(ports.waitingMessages(Connection::InstrumentInput), 1U);
}

TEST_F(PortInbox, AFullHandOffDropsCountsAndReportsAndKeepsWhatWaited) {
    const Bytes dump = msg::programName(1, 2, padName("Waiting"));
    backend.sendFromDevice(kInstrument, dump);
    const Bytes note{0x90, 60, 100};
    for (std::size_t i = 1; i < kMaxWaitingMessages + 5; ++i) {
        backend.sendFromDevice(kInstrument, note);
    }
    backend.sendFromDevice(kInstrument, dump); // no room left: lost, and said so
    EXPECT_EQ(ports.waitingMessages(Connection::InstrumentInput), kMaxWaitingMessages);
    EXPECT_EQ(queued.size(), 1U); // one hand-over, however many wait

    pump();
    EXPECT_EQ(ports.waitingMessages(Connection::InstrumentInput), 0U);
    ASSERT_EQ(dispatched.size(), 1U); // the dump that waited is delivered
    EXPECT_EQ(dispatched[0], dump);
    EXPECT_EQ(ports.lost(Connection::InstrumentInput), (InputLoss{5, 1}));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], std::string(kInstrumentInputLabel) +
                               "\n6 incoming messages were lost: the editor could not take them "
                               "in time (1 SysEx among them: receive what you need again).");

    // Taken, the hand-off has room again and reports nothing more.
    backend.sendFromDevice(kInstrument, dump);
    pump();
    EXPECT_EQ(dispatched.size(), 2U);
    EXPECT_EQ(messages.size(), 1U);
}

TEST_F(PortInbox, TheBytesWaitingAreBoundedToo) {
    // Few messages but large ones: the byte bound is what stops them.
    const Bytes big(kMaxWaitingBytes / 4 + 1, 0x10);
    Bytes sysEx = big;
    sysEx.front() = kSysExStart;
    sysEx.back() = kSysExEnd;
    for (int i = 0; i < 4; ++i) {
        backend.sendFromDevice(kInstrument, sysEx);
    }
    EXPECT_EQ(ports.waitingMessages(Connection::InstrumentInput), 3U);
    pump();
    EXPECT_EQ(dispatched.size(), 3U);
    EXPECT_EQ(ports.lost(Connection::InstrumentInput), (InputLoss{0, 1}));
    EXPECT_EQ(messages.size(), 1U);
}

} // namespace
} // namespace veltrix
