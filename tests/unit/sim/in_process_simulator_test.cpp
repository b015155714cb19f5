/*
 * Tests that the built-in simulator answers an edit-buffer request either at once or only after
 * the modelled cable delay, depending on whether it is given a scheduler and on its timing mode.
 * Each case builds a virtual backend, a manual clock and the simulator, opens editor ports on the
 * simulator's device and sends one request. With a cable, the clock is moved to just short of the
 * round trip and then one millisecond further. Timing can also be switched while running, and a
 * receiver that forwards to fromEditor still goes through the cable.
 */
#include "sim/in_process_simulator.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "instrument/messages.h"
#include "midi/midi_wire.h"

namespace veltrix {
namespace {

// The editor's side of the built-in simulator: ports open on its device, replies recorded.
struct Editor {
    // Members are built in declaration order, so got exists before the input port can call back,
    // and the ports are destroyed before got.
    explicit Editor(VirtualMidiBackend& backend, int device)
        : in(backend.openInput(device, [this](const Bytes& m) { got.push_back(m); }, {})),
          out(backend.openOutput(device, {})) {}
    std::vector<Bytes> got;
    std::unique_ptr<MidiInputPort> in;
    std::unique_ptr<MidiOutputPort> out;
};

// A request for the edit buffer crosses the cable one way, its dump the other.
const std::int64_t kRoundTripUs = wireUs(msglen::kShortCommand) + wireUs(msglen::kEditBufferDump);

// Without a scheduler the simulator is instant even under cable timing; with one, default timing
// delays the reply and Instant mode does not.
TEST(InProcessSimulator, AnswersAtOnceOrAfterTheCableAsItsTimingSays) {
    // A default SimTiming delays replies, as the second case shows.
    SimTiming cable;
    SimTiming instant;
    instant.mode = SimTiming::Mode::Instant;
    struct Case {
        const char* what;
        bool scheduled;
        SimTiming timing;
        bool atOnce;
    };
    const Case cases[] = {
        {"no scheduler: instant, whatever the timing", false, cable, true},
        {"behind a cable", true, cable, false},
        {"behind a cable of instant timing", true, instant, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualMidiBackend backend;
        ManualScheduler clock;
        // link() is non-null whenever a scheduler is given, whatever the mode.
        InProcessSimulator sim(backend, c.scheduled ? &clock : nullptr, c.timing);
        EXPECT_EQ(sim.instant(), c.atOnce);
        EXPECT_EQ(sim.link() != nullptr, c.scheduled);
        Editor editor(backend, sim.device());

        ASSERT_TRUE(editor.out->send(msg::requestEditBuffer()));
        EXPECT_EQ(editor.got.size(), c.atOnce ? 1U : 0U);
        if (!c.atOnce) {
            // The division truncates to whole milliseconds, so this advance stops at or before the
            // round-trip time, and the next millisecond passes it.
            clock.advance(kRoundTripUs / kUsPerMs); // the dump's last byte is not in yet
            EXPECT_TRUE(editor.got.empty());
            clock.advance(1);
        }
        ASSERT_EQ(editor.got.size(), 1U);
        EXPECT_EQ(editor.got[0].size(), msglen::kEditBufferDump);
        // The link counts the dumps it stores into the instrument; a request stores none.
        if (sim.link() != nullptr) {
            EXPECT_EQ(sim.link()->counters().dumpsStored, 0);
        }
    }
}

TEST(InProcessSimulator, TimingSwitchesWhileRunning) {
    VirtualMidiBackend backend;
    ManualScheduler clock;
    InProcessSimulator sim(backend, &clock);
    Editor editor(backend, sim.device());
    // Starting from the current timing means only the mode changes below.
    SimTiming t = sim.timing();

    t.mode = SimTiming::Mode::Instant;
    sim.setTiming(t);
    EXPECT_TRUE(sim.instant());
    editor.out->send(msg::requestEditBuffer());
    EXPECT_EQ(editor.got.size(), 1U);

    t.mode = SimTiming::Mode::Cable;
    sim.setTiming(t);
    EXPECT_FALSE(sim.instant());
    editor.out->send(msg::requestEditBuffer());
    // In cable mode the second reply waits for the clock.
    EXPECT_EQ(editor.got.size(), 1U);
    clock.advance(kRoundTripUs / kUsPerMs + 1);
    EXPECT_EQ(editor.got.size(), 2U);

    // A test that records what the device receives and passes it on keeps the cable.
    backend.setReceiver(sim.device(), [&sim](const Bytes& m) { sim.fromEditor(m); });
    editor.out->send(msg::programName(0, 3, padName("Via the cable")));
    // runUntilIdle drains every pending timer, so the name reaches the instrument however long the
    // cable takes.
    clock.runUntilIdle();
    EXPECT_EQ(sim.instrument().program(0, 3).name, padName("Via the cable"));
}

// Timing is stored without a scheduler, but with no clock to wait on, replies stay immediate.
TEST(InProcessSimulator, WithoutASchedulerTheTimingIsKeptButTheInstrumentStaysInstant) {
    VirtualMidiBackend backend;
    InProcessSimulator sim(backend);
    Editor editor(backend, sim.device());
    SimTiming t;
    t.baud = 9600;
    sim.setTiming(t);
    EXPECT_EQ(sim.timing().baud, 9600);
    EXPECT_TRUE(sim.instant());
    editor.out->send(msg::requestEditBuffer());
    EXPECT_EQ(editor.got.size(), 1U);
}

} // namespace
} // namespace veltrix
