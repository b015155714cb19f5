#pragma once

// The recall engine run block by block against the simulated instrument behind real cables in
// virtual time: what the engine writes at a frame offset enters the cable at that moment, and
// what the instrument sends arrives in the block during which its last byte came in.

#include <cstdint>
#include <vector>

#include "instrument/messages.h"
#include "midi/scheduler.h"
#include "plugin/core/recall_engine.h"
#include "sim/simulated_instrument.h"
#include "sim/timed_link.h"

namespace veltrix::recall::testing {

struct SentEvent {
    std::uint64_t frame;
    Bytes bytes;
};

class RecordingSink : public MidiSink {
public:
    std::uint64_t blockStart = 0;
    std::vector<SentEvent> events;
    void write(std::uint32_t offset, const std::uint8_t* data, std::size_t size) override {
        events.push_back({blockStart + offset, Bytes(data, data + size)});
    }
};

// 48 frames at 48 kHz: one block is one millisecond of virtual time.
class RecallRig {
public:
    static constexpr std::uint32_t kRate = 48000;
    static constexpr std::uint32_t kBlock = 48;

    explicit RecallRig(InstrumentModel model = InstrumentModel::PolyVeltrix, bool connected = true)
        : sim(model), link(sim, clock), m_connected(connected) {
        link.setDelivery([this](const Bytes& m) { m_arrived.push_back(m); });
    }

    // Runs ms blocks; the transport is playing while playing is set.
    void run(int ms) {
        for (int i = 0; i < ms; ++i) {
            std::vector<Bytes> arrived;
            arrived.swap(m_arrived);
            std::vector<MidiInEvent> in;
            for (const Bytes& m : arrived) {
                in.push_back({0, m.data(), m.size()});
            }
            const std::size_t before = sink.events.size();
            sink.blockStart = engine.frame();
            engine.process(kBlock, playing, in.data(), in.size(), sink);
            for (std::size_t e = before; e < sink.events.size(); ++e) {
                const SentEvent& ev = sink.events[e];
                const std::int64_t delayUs =
                    static_cast<std::int64_t>((ev.frame - sink.blockStart) * 1000000 / kRate);
                Bytes bytes = ev.bytes;
                if (alter && bytes.size() == msglen::kEditBufferDump) {
                    bytes[20] = static_cast<std::uint8_t>(bytes[20] ^ 0x01);
                    alter = false;
                }
                if (m_connected) {
                    clock.startOneShotUs(delayUs, [this, bytes] { link.fromEditor(bytes); });
                }
            }
            clock.advance(1);
        }
    }
    // Runs until the engine has nothing going on (at most maxMs).
    void runUntilIdle(int maxMs = 20000) {
        run(1);
        for (int i = 0; i < maxMs && engine.busy(); ++i) {
            run(1);
        }
    }
    void press(Control c) {
        engine.setControl(c, 1.0F);
        run(1);
        engine.setControl(c, 0.0F);
    }

    ManualScheduler clock;
    SimulatedInstrument sim;
    TimedLink link;
    RecallEngine engine{kRate};
    RecordingSink sink;
    bool playing = false;
    bool alter = false; // the next edit buffer dump loses a bit on the way, as on a bad cable

private:
    bool m_connected;
    std::vector<Bytes> m_arrived;
};

} // namespace veltrix::recall::testing
