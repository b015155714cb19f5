#pragma once

// The simulated instrument behind a real MIDI cable. A real Veltrix is reached through a
// 31,250-baud cable each way, takes a while to store a dump in its memory, and reads what
// arrives meanwhile into a small input buffer that loses what overflows. TimedLink puts all
// three between the editor and a SimulatedInstrument, on the Scheduler seam: in virtual time
// a test runs a whole bank at cable timing in milliseconds, on a real clock the built-in
// simulator and veltrix-sim behave as the user's instrument will.
//
// Each direction carries one message after another, in order, each taking its bytes' time on
// the wire; the instrument acts on a message when its last byte has arrived, so a reply starts
// only after its request is wholly in. A message that arrives while the instrument is storing
// waits in the input buffer; one that no longer fits there is lost whole, and the bytes that
// did not fit are counted. With Mode::Instant everything passes at once, as before.
//
// The link also counts what the instrument was asked: how often each item (request code, bank
// or wave, slot) was requested, so tests and the simulator's exit report can show whether a
// bulk job asked for anything twice.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "instrument/bytes.h"
#include "midi/midi_wire.h"
#include "midi/scheduler.h"
#include "sim/simulated_instrument.h"

namespace veltrix {

struct SimTiming {
    enum class Mode { Cable, Instant };
    Mode mode = Mode::Cable;
    int baud = kMidiBaud;
    // Time the instrument is busy after taking a dump into its memory.
    int programStoreMs = 10;
    int comboStoreMs = 10;
    int waveStoreMs = 20;
    // Bytes the instrument can hold while it is busy.
    int bufferBytes = 256;

    [[nodiscard]] bool instant() const { return mode == Mode::Instant; }
    // Store time for a message as it arrives at the instrument; 0 for anything not stored.
    [[nodiscard]] int storeMsFor(const Bytes& message) const;
};

// What the instrument was asked and what it lost, for tests and the simulator's report.
struct LinkCounters {
    // Key: request opcode, first field (bank or wave), second field (slot, 0 for a wave).
    using Item = std::tuple<int, int, int>;
    std::map<Item, int> requests;
    std::int64_t bytesLost = 0;
    int messagesLost = 0;
    int dumpsStored = 0;

    [[nodiscard]] int requestsFor(int code, int field1, int field2) const;
    // Requests counted in all, and the most any one item was asked for.
    [[nodiscard]] int totalRequests() const;
    [[nodiscard]] int mostRequestsForOneItem() const;
    // Items asked for more than once.
    [[nodiscard]] int repeatedItems() const;
    // One line for the simulator's exit report.
    [[nodiscard]] std::string summary() const;
};

class TimedLink {
public:
    using Delivery = std::function<void(const Bytes&)>;

    // Takes over the instrument's sender: what it sends travels back on the cable to deliver.
    TimedLink(SimulatedInstrument& instrument, Scheduler& scheduler, SimTiming timing = {});
    ~TimedLink();
    TimedLink(const TimedLink&) = delete;
    TimedLink& operator=(const TimedLink&) = delete;

    // Where the instrument's messages go once they have crossed the cable.
    void setDelivery(Delivery toEditor) { m_deliver = std::move(toEditor); }
    // A message from the editor enters the cable towards the instrument now.
    void fromEditor(const Bytes& message);

    void setTiming(const SimTiming& timing) { m_timing = timing; }
    [[nodiscard]] const SimTiming& timing() const { return m_timing; }
    [[nodiscard]] const LinkCounters& counters() const { return m_counters; }
    void resetCounters() { m_counters = {}; }
    // Nothing on either cable, nothing waiting in the buffer, the instrument not storing.
    [[nodiscard]] bool idle() const;
    // When the instrument has finished storing (microseconds on the scheduler's clock).
    [[nodiscard]] std::int64_t busyUntilUs() const { return m_busyUntilUs; }

private:
    struct InFlight {
        std::int64_t arrivesUs;
        Bytes message;
    };

    void toEditor(const Bytes& message);
    void arm(std::deque<InFlight>& cable, TimerId& timer, void (TimedLink::*handler)());
    void inboundArrived();
    void outboundArrived();
    void takeArrival(const Bytes& message);
    void process(const Bytes& message);
    void storeEnded();
    void count(const Bytes& message);

    SimulatedInstrument& m_instrument;
    Scheduler& m_scheduler;
    SimTiming m_timing;
    Delivery m_deliver;
    LinkCounters m_counters;

    std::deque<InFlight> m_inbound;  // editor -> instrument, in order
    std::deque<InFlight> m_outbound; // instrument -> editor, in order
    std::int64_t m_inboundFreeUs = 0;
    std::int64_t m_outboundFreeUs = 0;
    TimerId m_inboundTimer = 0;
    TimerId m_outboundTimer = 0;

    std::deque<Bytes> m_buffer; // arrived while the instrument was storing
    std::int64_t m_bufferBytes = 0;
    std::int64_t m_busyUntilUs = 0;
    TimerId m_storeTimer = 0;
};

} // namespace veltrix
