// The controller map under load: a burst of control changes from the keyboard input, queued,
// drained by one queue handler run, followed into the Program store with every window
// registered as a recording view.

#include <benchmark/benchmark.h>

#include "controllers/cc_sliders.h"
#include "controllers/performance.h"
#include "midi/incoming_queues.h"
#include "midi/scheduler.h"
#include "tests/unit/instrument/recording_views.h"

namespace veltrix {
namespace {

constexpr int kBurst = 10000;

void BM_ControllerBurstIntoTheStore(benchmark::State& state) {
    testing::Editor editor;
    int channel = 0;
    int velocity = 100;
    PerformanceControls play(editor.ctx, editor.stores, PlayValues{channel, velocity});
    ManualScheduler scheduler;
    IncomingQueues queues(editor.ctx, editor.stores, scheduler);
    queues.setControllerMap([&play](int ch, int c, int v) { play.map.apply(ch, c, v); });
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) {
            // Mapped controllers only: every message reaches the store and its windows.
            const CcSliderRow& row = kCcSliderRows[static_cast<std::size_t>(i) % kCcSliderRowCount];
            queues.queueKeyboardMessage(0xB0, static_cast<std::uint8_t>(row.controller),
                                        static_cast<std::uint8_t>(i % 128));
        }
        scheduler.runUntilIdle();
        state.PauseTiming();
        if (!editor.port.sent.empty()) {
            state.SkipWithError("the burst sent something back to the instrument");
        }
        editor.log.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_ControllerBurstIntoTheStore)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltrix
