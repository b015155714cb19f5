// "Receive all data" on the Poly-Veltrix against the in-process simulated instrument, pacing 0:
// 32 Wave Shapes, 512 Programs (each answered with its dump and its name) and 384 Combos, 928
// request/reply round trips through the whole editor: request built and sent through the port
// layer, replies handed to the UI thread, dispatched, unpacked and stored, the next request
// scheduled. Time is virtual, so the 1 ms pauses cost nothing; what is measured is the
// editor's own work plus the simulator's, and the simulator's share is timed apart and taken
// out.

#include <benchmark/benchmark.h>
#include <chrono>
#include <deque>

#include "instrument/catalogue.h"
#include "instrument/editor_context.h"
#include "instrument/stores.h"
#include "midi/backends/virtual_backend.h"
#include "midi/bulk_receive.h"
#include "midi/dispatcher.h"
#include "midi/incoming_queues.h"
#include "midi/port_layer.h"
#include "midi/scheduler.h"
#include "sim/simulated_instrument.h"

namespace veltrix {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRoundTrips =
    kUserWaveCount + kProgramBankCount * kSlotsPerBank + kComboBankCount * kSlotsPerBank; // 928

const Catalogue& catalogue() {
    static const Catalogue c;
    return c;
}

struct Editor {
    explicit Editor(bool queued)
        : ports(backend, *data, outgoing, [this, queued](PortLayer::Task t) {
              if (queued) {
                  tasks.push_back(std::move(t)); // as the app's event loop would
              } else {
                  t();
              }
          }) {
        // The simulator's own time leaves out its sends: without the queue they run the
        // editor's receive path, and a reply may even send the next request at once.
        device = backend.addDevice("Simulator", [this](const Bytes& m) {
            Clock::duration* enclosing = sendSink;
            Clock::duration sending{};
            sendSink = &sending;
            const auto begin = Clock::now();
            sim.receive(m);
            const auto spent = Clock::now() - begin;
            sendSink = enclosing;
            simTime += spent - sending;
        });
        sim.setSender([this](const Bytes& m) {
            const auto begin = Clock::now();
            backend.sendFromDevice(device, m);
            if (sendSink != nullptr) {
                *sendSink += Clock::now() - begin;
            }
        });
        ports.callbacks().sysExFromInstrument = [this](const Bytes& m) { dispatcher.dispatch(m); };
        ports.settings().inputIndex = device;
        ports.settings().outputIndex = device + 1;
        ports.openPorts();
    }

    void drain() {
        while (!tasks.empty()) {
            auto t = std::move(tasks.front());
            tasks.pop_front();
            t();
        }
    }

    // Runs the job to its end; false if it stalled.
    bool receiveAllData() {
        engine.prepareJob(bulkjob::kEverything);
        engine.open();
        engine.start();
        while (engine.isOpen()) {
            drain();
            if (!engine.isOpen()) {
                break;
            }
            if (scheduler.pending() == 0) {
                return false;
            }
            scheduler.advance(1);
        }
        return true;
    }

    VirtualMidiBackend backend;
    SimulatedInstrument sim{InstrumentModel::PolyVeltrix};
    int device = 0;
    Clock::duration simTime{};
    Clock::duration* sendSink = nullptr;
    std::unique_ptr<InstrumentData> data = std::make_unique<InstrumentData>();
    Outgoing outgoing{data->state};
    Views views;
    EditorContext ctx{*data, catalogue(), outgoing, views};
    Stores stores{ctx};
    ManualScheduler scheduler;
    IncomingQueues queues{ctx, stores, scheduler};
    Dispatcher dispatcher{ctx, stores, queues};
    std::deque<PortLayer::Task> tasks;
    PortLayer ports;
    BulkPacing pacing; // all 0: 1 ms between reply and next request
    BulkReceiveEngine engine{ctx, scheduler, pacing, &ports};
};

bool sameMemory(const Editor& e) {
    for (int b = 0; b < kProgramBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            if (e.data->programBanks[b][s].data != e.sim.program(b, s).data ||
                e.data->programBanks[b][s].name != e.sim.program(b, s).name) {
                return false;
            }
        }
    }
    for (int b = 0; b < kComboBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            if (e.data->comboBanks[b][s] != e.sim.combo(b, s)) {
                return false;
            }
        }
    }
    for (int w = kFirstUserWave; w < kWaveCount; ++w) {
        if (e.data->waveShapes[static_cast<std::size_t>(w)] != e.sim.userWave(w)) {
            return false;
        }
    }
    return true;
}

void BM_ReceiveAllDataPoly(benchmark::State& state) {
    Editor editor(state.range(0) != 0);
    Clock::duration total{};
    for (auto _ : state) {
        const auto begin = Clock::now();
        const bool done = editor.receiveAllData();
        total += Clock::now() - begin;
        if (!done) {
            state.SkipWithError("the job stalled");
            return;
        }
    }
    if (!sameMemory(editor)) {
        state.SkipWithError("the editor's memory differs from the instrument's");
        return;
    }
    using Us = std::chrono::duration<double, std::micro>;
    const double trips = static_cast<double>(state.iterations()) * kRoundTrips;
    state.counters["round_trips"] = kRoundTrips;
    state.counters["editor_us_per_trip"] = Us(total - editor.simTime).count() / trips;
    state.counters["sim_us_per_trip"] = Us(editor.simTime).count() / trips;
    state.SetItemsProcessed(static_cast<std::int64_t>(trips));
}
BENCHMARK(BM_ReceiveAllDataPoly)->ArgName("queued")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltrix
