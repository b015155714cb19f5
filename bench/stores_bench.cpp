// The incoming path under load: one received edit buffer dump applied with every window
// registered, and a long burst of knob moves drained by one queue handler run.

#include <benchmark/benchmark.h>

#include <memory>

#include "instrument/catalogue.h"
#include "instrument/editor_context.h"
#include "instrument/messages.h"
#include "instrument/stores.h"
#include "midi/dispatcher.h"
#include "midi/incoming_queues.h"
#include "midi/midi_backend.h"
#include "midi/scheduler.h"
#include "tests/support/null_views.h"

namespace veltrix {
namespace {

// The windows a Program edit refreshes: editor, sequencer, envelopes, Wave Shape editor and
// status line.
struct Core {
    Core() {
        out.setOutput(&port);
        views.programEditor = &windows.editor;
        views.sequencer = &windows.sequencer;
        views.envelopes = {&windows.envelope, &windows.envelope, &windows.envelope};
        views.waveEditor = &windows.wave;
        views.status = &windows.status;
    }
    std::unique_ptr<InstrumentData> holder = std::make_unique<InstrumentData>();
    Catalogue catalogue;
    Outgoing out{holder->state};
    testing::CountingPort port;
    Views views;
    EditorContext ctx{*holder, catalogue, out, views};
    Stores stores{ctx};
    ManualScheduler scheduler;
    IncomingQueues queues{ctx, stores, scheduler};
    Dispatcher dispatcher{ctx, stores, queues};
    testing::NullWindows windows;
};

std::string benchProgram() {
    std::string d(kProgramDataSize, '\0');
    for (int i = 0; i < kProgramDataSize; ++i) {
        d[static_cast<std::size_t>(i)] = static_cast<char>((i * 13) % 100);
    }
    return d;
}

void BM_ApplyEditBufferDump(benchmark::State& state) {
    Core core;
    const Bytes dump = msg::editBufferDump(benchProgram());
    for (auto _ : state) {
        core.dispatcher.dispatch(dump);
    }
    benchmark::DoNotOptimize(core.windows.count.calls);
    if (core.port.sent != 0) {
        state.SkipWithError("a received dump was sent back");
    }
}
BENCHMARK(BM_ApplyEditBufferDump)->Unit(benchmark::kMicrosecond);

void BM_DrainParameterQueue(benchmark::State& state) {
    Core core;
    const int count = static_cast<int>(state.range(0));
    std::vector<Bytes> burst;
    for (int i = 0; i < count; ++i) {
        burst.push_back(msg::parameterChange(i % kProgramParameterCount, i % 100));
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (const Bytes& m : burst) {
            core.dispatcher.dispatch(m);
        }
        state.ResumeTiming();
        core.scheduler.advance(kQueueIntervalMs); // one handler run drains the burst
    }
    benchmark::DoNotOptimize(core.windows.count.calls);
    if (core.queues.pendingCount() != 0 || core.port.sent != 0) {
        state.SkipWithError("the burst was not drained quietly");
    }
}
BENCHMARK(BM_DrainParameterQueue)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltrix
