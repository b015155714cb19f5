// The same burst of 10,000 control changes from the keyboard input, this time into the whole
// running editor, offscreen, with the Program editor, the joystick, the controller sliders and
// the controller setup open: queued, drained by the queue's timer, followed into the store and
// repainted. A figure to watch, not a target.

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

#include "app/ui/editor_application.h"
#include "app/ui/main_window.h"
#include "controllers/cc_sliders.h"
#include "midi/backends/virtual_backend.h"
#include "sim/in_process_simulator.h"

namespace veltrix {
namespace {

constexpr int kBurst = 10000;

void BM_ControllerBurstWithWindowsOpen(benchmark::State& state) {
    QTemporaryDir dir;
    VirtualMidiBackend backend;
    InProcessSimulator simulator(backend);
    std::size_t sent = 0;
    backend.setReceiver(simulator.device(), [&](const Bytes& m) {
        ++sent;
        simulator.instrument().receive(m);
    });
    EditorApplication::Options options;
    options.splashTickMs = 1;
    EditorApplication harness(std::filesystem::path(dir.path().toStdString()), backend, options);
    harness.start();
    if (!QTest::qWaitFor([&harness] { return harness.mainWindowShown(); }, 10000)) {
        state.SkipWithError("the editor did not start");
        return;
    }
    harness.mainWindow()->resize(1480, 940);
    harness.openJoystick();
    harness.openCcSliders();
    harness.openControllerSetup();
    QTest::qWait(100);
    sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) {
            const CcSliderRow& row = kCcSliderRows[static_cast<std::size_t>(i) % kCcSliderRowCount];
            harness.queues().queueKeyboardMessage(0xB0, static_cast<std::uint8_t>(row.controller),
                                                  static_cast<std::uint8_t>(i % 128));
        }
        while (harness.queues().pendingCount() > 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QCoreApplication::processEvents(); // the repaints the burst asked for
    }
    if (sent != 0) {
        state.SkipWithError("the burst sent something back to the instrument");
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_ControllerBurstWithWindowsOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace veltrix
