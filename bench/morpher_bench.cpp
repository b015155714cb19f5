// The Morpher driven by a controller against the simulated instrument behind a MIDI cable, in
// virtual time: 10,000 controller messages in one second (a mod wheel swept up and down as fast
// as a controller stream goes) move the morph in Combo mode and in Program mode. Each run
// reports what the editor put on the cable and how long after the last controller message the
// instrument holds the morph's last position.
//
//   sets_sent        Programs (Program mode) or part sets (Combo mode) sent for the burst
//   messages_sent    MIDI messages the editor sent for them
//   settle_ms        virtual ms from the last controller message until the instrument holds
//                    the last position (its bytes in and the cable idle)
//   holds_last       1 when the instrument's edit buffer is exactly the last position's Program

#include <benchmark/benchmark.h>

#include "controllers/controller_map.h"
#include "controllers/controller_setup.h"
#include "instrument/catalogue.h"
#include "instrument/editor_context.h"
#include "instrument/messages.h"
#include "instrument/stores.h"
#include "midi/backends/virtual_backend.h"
#include "midi/port_layer.h"
#include "midi/scheduler.h"
#include "sim/timed_link.h"
#include "tools/gene_vector.h"
#include "tools/morpher.h"

namespace veltrix {
namespace {

constexpr int kMessages = 10000;
constexpr std::int64_t kGapUs = 100; // 10,000 in one second
constexpr int kWheel = kDefaultMorphController;
constexpr int kPart = 1;

const Catalogue& catalogue() {
    static const Catalogue c;
    return c;
}

ProgramRecord programAt(bool top) {
    GeneVector genes{};
    for (int j = 0; j < kGeneCount; ++j) {
        genes[static_cast<std::size_t>(j)] = top ? catalogue().maximum(j) : catalogue().minimum(j);
    }
    return recordFromGenes(genes);
}

// What the Morpher window does for the controller map: follow the wheel, ask for the position.
struct FollowingMorpher : MorpherView {
    explicit FollowingMorpher(MorphSender& s) : sender(s) {}
    [[nodiscard]] bool followsController(int channel, int controller) const override {
        return channel == 0 && controller == kWheel;
    }
    void setMorphPosition(int percent) override { sender.request(percent); }
    MorphSender& sender;
};

struct Rig {
    explicit Rig(bool combo) : sim(InstrumentModel::PolyVeltrix) {
        data->state.instrumentModel = InstrumentModel::PolyVeltrix;
        device = backend.addDevice("Instrument", [this](const Bytes& m) {
            ++messages;
            link.fromEditor(m);
        });
        link.setDelivery([this](const Bytes& m) { backend.sendFromDevice(device, m); });
        ports.settings().inputIndex = device;
        ports.settings().outputIndex = device + 1;
        ports.openPorts();
        if (combo) {
            data->state.comboMode = 1;
            data->state.currentPart = kPart;
            sim.receive(msg::switchMode(1));
        }
        const ProgramRecord low = programAt(false);
        const ProgramRecord high = programAt(true);
        stores.program.sendProgramToEditBuffer(low.data, low.name, true);
        morpher.setBase(low.data, low.name);
        morpher.setTarget(high);
        morpher.recompute(catalogue());
        views.morpher = &follower;
        clock.runUntilIdle();
        messages = 0;
    }

    VirtualMidiBackend backend;
    SimulatedInstrument sim;
    int device = 0;
    int messages = 0;
    std::unique_ptr<InstrumentData> data = std::make_unique<InstrumentData>();
    Outgoing outgoing{data->state};
    Views views;
    EditorContext ctx{*data, catalogue(), outgoing, views};
    Stores stores{ctx};
    ManualScheduler clock;
    PortLayer ports{backend, *data, outgoing, [](PortLayer::Task t) { t(); }};
    ControllerSetup setup;
    ControllerMap map{ctx, stores, setup};
    Morpher morpher;
    MorphSender sender{ctx, stores.program, clock, morpher};
    FollowingMorpher follower{sender};
    TimedLink link{sim, clock};
};

void morphBurst(benchmark::State& state, bool combo) {
    int sets = 0;
    int messages = 0;
    double settleMs = 0;
    bool holdsLast = false;
    for (auto _ : state) {
        Rig rig(combo);
        const std::int64_t start = rig.clock.nowUs();
        int value = 0;
        for (int i = 0; i < kMessages; ++i) {
            const int phase = i % 254;
            value = phase < 127 ? phase : 254 - phase;
            rig.clock.startOneShotUs(i * kGapUs,
                                     [&rig, value] { rig.map.apply(0, kWheel, value); });
        }
        const std::int64_t lastUs = start + (kMessages - 1) * kGapUs;
        const int last = morphPositionOf(value);
        const std::string want = rig.morpher.entry(last).data;
        const int part = combo ? kPart : 0;
        rig.clock.advance((lastUs - start) / kUsPerMs + 1);
        const auto holds = [&] {
            return rig.link.idle() && dataFromEditBuffer(rig.sim.editBuffer(part)) == want;
        };
        while (!holds() && rig.clock.pending() > 0) {
            rig.clock.advance(1); // to the millisecond
        }
        sets = rig.sender.sends();
        messages = rig.messages;
        settleMs = static_cast<double>(rig.clock.nowUs() - lastUs) / kUsPerMs;
        holdsLast = dataFromEditBuffer(rig.sim.editBuffer(part)) == want;
    }
    state.counters["sets_sent"] = sets;
    state.counters["messages_sent"] = messages;
    state.counters["settle_ms"] = settleMs;
    state.counters["holds_last"] = holdsLast ? 1 : 0;
}

void BM_MorphTenThousandControllersComboMode(benchmark::State& state) {
    morphBurst(state, true);
}
void BM_MorphTenThousandControllersProgramMode(benchmark::State& state) {
    morphBurst(state, false);
}

BENCHMARK(BM_MorphTenThousandControllersComboMode)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MorphTenThousandControllersProgramMode)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace veltrix
