// Round trip of one Program through the MIDI link with the in-process simulated instrument:
// request sent through Outgoing and the port layer, the simulator's 228-byte dump delivered
// back through the port layer's UI-thread hand-off, classified and stored in the bank. The
// simulator's own share is measured separately, so the editor-side cost is the difference.

#include <benchmark/benchmark.h>
#include <deque>

#include "instrument/messages.h"
#include "midi/backends/virtual_backend.h"
#include "midi/port_layer.h"
#include "sim/in_process_simulator.h"

namespace veltrix {
namespace {

// What receiving a Program dump amounts to on the editor side until the dispatcher is wired:
// classify, unpack and store.
void storeDump(InstrumentData& data, const Bytes& message) {
    const ParsedMessage p = parseMessage(message);
    if (p.kind == MessageKind::ProgramDump) {
        data.programBanks[static_cast<std::size_t>(p.bank)][static_cast<std::size_t>(p.slot)].data =
            p.data;
    }
}

struct Link {
    VirtualMidiBackend backend;
    InProcessSimulator simulator{backend};
    std::unique_ptr<InstrumentData> data = std::make_unique<InstrumentData>();
    Outgoing outgoing{data->state};
    std::deque<PortLayer::Task> queue;
    PortLayer ports;

    explicit Link(bool queued)
        : ports(backend, *data, outgoing, [this, queued](PortLayer::Task t) {
              if (queued) {
                  queue.push_back(std::move(t)); // as the app's event loop would
              } else {
                  t();
              }
          }) {
        ports.callbacks().sysExFromInstrument = [this](const Bytes& m) { storeDump(*data, m); };
        ports.openPorts();
    }
    void drain() {
        while (!queue.empty()) {
            auto t = std::move(queue.front());
            queue.pop_front();
            t();
        }
    }
};

void BM_ProgramRoundTrip(benchmark::State& state) {
    Link link(state.range(0) != 0);
    int slot = 0;
    for (auto _ : state) {
        slot = (slot + 1) % kSlotsPerBank;
        link.outgoing.sendSysEx(msg::requestProgram(1, slot));
        link.drain();
        benchmark::DoNotOptimize(link.data->programBanks[1][static_cast<std::size_t>(slot)].data);
    }
    if (link.data->programBanks[1][static_cast<std::size_t>(slot)].data !=
        link.simulator.instrument().program(1, slot).data) {
        state.SkipWithError("the Program did not arrive");
    }
}
BENCHMARK(BM_ProgramRoundTrip)->ArgName("queued")->Arg(0)->Arg(1);

// The simulator's share: answering the request and building the dump.
void BM_SimulatorAnswers(benchmark::State& state) {
    SimulatedInstrument sim;
    Bytes last;
    sim.setSender([&last](const Bytes& m) { last = m; });
    int slot = 0;
    for (auto _ : state) {
        slot = (slot + 1) % kSlotsPerBank;
        sim.receive(msg::requestProgram(1, slot));
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(BM_SimulatorAnswers);

// The editor's share alone: a ready dump arriving at the instrument input until it is stored.
void BM_EditorReceivesDump(benchmark::State& state) {
    Link link(state.range(0) != 0);
    const Bytes dump = msg::programDump(2, 7, link.simulator.instrument().program(0, 0).data);
    for (auto _ : state) {
        link.backend.sendFromDevice(link.simulator.device(), dump);
        link.drain();
        benchmark::DoNotOptimize(link.data->programBanks[2][7].data);
    }
}
BENCHMARK(BM_EditorReceivesDump)->ArgName("queued")->Arg(0)->Arg(1);

} // namespace
} // namespace veltrix
