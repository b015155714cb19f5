// The whole editor at work, offscreen, with the windows a user keeps open (the Program editor,
// the Program bank window and the three envelope editors) against the built-in simulated
// instrument switched to answer at once:
//   - start: from constructing the editor application to its main window shown, on a data
//     folder that already holds the settings and automatic save files of an earlier run;
//   - "Receive All Data" through the Receive window, and transmit-all through the Transmit
//     window: wall time, the pacing floor of the job, and the process's CPU time per item.
// Each figure is the median of five runs, each run in a fresh editor. Figures to watch, not
// targets for a test.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/ui/editor_application.h"
#include "app/ui/frame_pacer.h"
#include "app/ui/main_window.h"
#include "instrument/stores.h"
#include "library/ui/program_bank_window.h"
#include "midi/backends/virtual_backend.h"
#include "midi/bulk_pacing.h"
#include "midi/midi_wire.h"
#include "midi/ui/qt_scheduler.h"
#include "sim/in_process_simulator.h"

namespace veltrix {
namespace {

constexpr int kStartTimeoutMs = 20000;
constexpr int kJobTimeoutMs = 120000;
constexpr int kRepetitions = 5;
constexpr int kShortPollMs = 20;
constexpr int kLongPollMs = 100;
// Waves, then the four Program banks, then the three Combo banks.
constexpr int kAllItems = (kWaveCount - kFirstUserWave) + kProgramBankCount * kSlotsPerBank +
                          kComboBankCount * kSlotsPerBank;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One editor with its own data folder and the built-in instrument, answering at once.
class Editor {
public:
    explicit Editor(const std::filesystem::path& folder) {
        m_simulator = std::make_unique<InProcessSimulator>(m_backend, &m_simulatorClock);
        SimTiming instant = m_simulator->timing();
        instant.mode = SimTiming::Mode::Instant;
        m_simulator->setTiming(instant);
        m_backend.setReceiver(m_simulator->device(), [this](const Bytes& message) {
            m_bytesSent += static_cast<std::int64_t>(message.size());
            m_simulator->fromEditor(message);
        });
        EditorApplication::Options options;
        options.readOnlyFolders = {std::filesystem::path(VELTRIX_DATA_DIR)};
        m_start = Clock::now();
        m_editor = std::make_unique<EditorApplication>(folder, m_backend, std::move(options));
        m_editor->start();
        m_started =
            QTest::qWaitFor([this] { return m_editor->mainWindowShown(); }, kStartTimeoutMs);
        m_startSeconds = secondsSince(m_start);
    }
    ~Editor() {
        m_editor->closeRequest();
        m_editor.reset();
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    [[nodiscard]] bool started() const { return m_started; }
    [[nodiscard]] double startSeconds() const { return m_startSeconds; }
    [[nodiscard]] EditorApplication& app() { return *m_editor; }
    [[nodiscard]] InProcessSimulator& simulator() { return *m_simulator; }
    // Bytes the editor sent the instrument since the last reset.
    [[nodiscard]] std::int64_t bytesSent() const { return m_bytesSent; }
    void resetBytesSent() { m_bytesSent = 0; }

    // The windows a user works with: the Program editor and the bank window come with the main
    // window; the envelope editors are opened.
    void openUsualWindows() {
        m_editor->mainWindow()->resize(1480, 940);
        for (int e = 1; e <= kEnvelopeEditorCount; ++e) {
            m_editor->openEnvelopeEditor(e);
        }
        QTest::qWait(100);
    }

    // Runs a bulk job from the main window's menu: clicks Start once the modal window shows,
    // and waits until done() says the job has ended; then the window is closed if it is still
    // up. Returns the wall seconds from Start to the end, and the CPU seconds spent.
    struct Figures {
        double wall = 0;
        double cpu = 0;
        bool ok = false;
    };
    Figures runJob(const char* windowName, const std::function<void()>& menuItem,
                   const std::function<bool()>& done, int pollMs) {
        Figures f;
        const QString name = QString::fromLatin1(windowName);
        Clock::time_point started;
        double cpuAtStart = 0;
        QTimer poll;
        bool clicked = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal->objectName() != name) {
                return;
            }
            if (!clicked) {
                auto* start = modal->findChild<QPushButton*>(QStringLiteral("cmdStart"));
                if (start == nullptr) {
                    return;
                }
                clicked = true;
                started = Clock::now();
                cpuAtStart = cpuSeconds();
                start->click();
                return;
            }
            if (done()) {
                f.wall = secondsSince(started);
                f.cpu = cpuSeconds() - cpuAtStart;
                f.ok = true;
                modal->close();
            }
        });
        // The poll must not itself become the cost being measured: a long job is looked at less
        // often (the end is then known to a tenth of a second in a minute).
        poll.start(pollMs);
        // Gone with this call, so it never closes the window of a later job.
        QTimer timeout;
        timeout.setSingleShot(true);
        bool timedOut = false;
        QObject::connect(&timeout, &QTimer::timeout, [&timedOut] {
            timedOut = true;
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        });
        timeout.start(kJobTimeoutMs);
        menuItem();
        if (f.ok) {
            return f;
        }
        // The Receive window closes itself when everything is in.
        f.wall = secondsSince(started);
        f.cpu = cpuSeconds() - cpuAtStart;
        f.ok = clicked && !timedOut;
        return f;
    }

private:
    VirtualMidiBackend m_backend;
    QtScheduler m_simulatorClock;
    std::unique_ptr<InProcessSimulator> m_simulator;
    std::unique_ptr<EditorApplication> m_editor;
    Clock::time_point m_start;
    bool m_started = false;
    double m_startSeconds = 0;
    std::int64_t m_bytesSent = 0;
};

// A data folder as an earlier run leaves it: settings and the automatic save files.
class Folder {
public:
    Folder() {
        Editor first(path());
        QTest::qWait(50);
    }
    [[nodiscard]] std::filesystem::path path() const {
        return std::filesystem::path(m_dir.path().toStdString());
    }

private:
    QTemporaryDir m_dir;
};

void BM_StartToMainWindow(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) {
        Editor editor(folder.path());
        if (!editor.started()) {
            state.SkipWithError("the editor did not start");
            return;
        }
        std::fprintf(stderr, "start: %.3f s\n", editor.startSeconds());
        state.SetIterationTime(editor.startSeconds());
        state.counters["start_s"] = editor.startSeconds();
    }
}
BENCHMARK(BM_StartToMainWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// The least time a job can take at the pause set (pacing 0: 1 ms between items), with an
// instrument that answers at once; for the transmit also the items' time on the cable, which
// it keeps whatever the instrument does.
double receiveFloorSeconds() {
    return kAllItems * pacingIntervalMs(kPacingMinimum) / 1000.0;
}

void setPacing(BulkPacing& pacing) {
    pacing.values.fill(kPacingMinimum);
}

void BM_ReceiveAllData(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) {
        Editor editor(folder.path());
        if (!editor.started()) {
            state.SkipWithError("the editor did not start");
            return;
        }
        editor.openUsualWindows();
        EditorApplication& app = editor.app();
        setPacing(app.receivePacing());
        MainWindow* main = app.mainWindow();
        const Editor::Figures f = editor.runJob(
            "M_REC", [main] { main->bulkReceive(bulkjob::kEverything); }, [] { return false; },
            kShortPollMs);
        if (!f.ok) {
            state.SkipWithError("the receive did not finish");
            return;
        }
        state.SetIterationTime(f.wall);
        const auto* pacer = app.findChild<FramePacer*>();
        std::fprintf(stderr, "receive-all: wall %.3f s, cpu %.3f s, paced %d held %d\n", f.wall,
                     f.cpu, pacer != nullptr ? pacer->passedCount() : -1,
                     pacer != nullptr ? pacer->heldCount() : -1);
        state.counters["wall_s"] = f.wall;
        state.counters["floor_s"] = receiveFloorSeconds();
        state.counters["wall_over_floor"] = f.wall / receiveFloorSeconds();
        state.counters["cpu_ms_per_item"] = f.cpu * 1000.0 / kAllItems;
    }
}
BENCHMARK(BM_ReceiveAllData)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_TransmitAllData(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) {
        Editor editor(folder.path());
        if (!editor.started()) {
            state.SkipWithError("the editor did not start");
            return;
        }
        editor.openUsualWindows();
        EditorApplication& app = editor.app();
        setPacing(app.transmitPacing());
        // Full banks, the same in every run: what the instrument holds.
        editor.simulator().instrument().copyMemoryTo(app.data());
        app.programBank()->fillFromBanks();
        editor.resetBytesSent();
        MainWindow* main = app.mainWindow();
        const Editor::Figures f = editor.runJob(
            "M_TRN", [main] { main->bulkTransmit(bulkjob::kEverything); },
            [&app] {
                const BulkDisplay& d = app.bulkTransmit().display();
                return d.startEnabled && d.status.rfind("Combo Banks", 0) == 0;
            },
            kLongPollMs);
        if (!f.ok) {
            state.SkipWithError("the transmit did not finish");
            return;
        }
        state.SetIterationTime(f.wall);
        const double floor =
            kAllItems * pacingIntervalMs(kPacingMinimum) / 1000.0 +
            static_cast<double>(wireUs(static_cast<std::size_t>(editor.bytesSent()))) / 1e6;
        std::fprintf(
            stderr, "transmit-all: wall %.3f s, floor %.3f s (%lld bytes), cpu %.3f s, '%s' %d\n",
            f.wall, floor, static_cast<long long>(editor.bytesSent()), f.cpu,
            app.bulkTransmit().display().status.c_str(), app.bulkTransmit().display().progress);
        state.counters["wall_s"] = f.wall;
        state.counters["floor_s"] = floor;
        state.counters["wall_over_floor"] = f.wall / floor;
        state.counters["cpu_ms_per_item"] = f.cpu * 1000.0 / kAllItems;
    }
}
BENCHMARK(BM_TransmitAllData)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace veltrix
