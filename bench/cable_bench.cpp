// Bulk jobs against the simulated instrument behind a MIDI cable (31,250 baud each way, its
// store time after each dump, its input buffer), in virtual time. Each run prints the job's
// time on the instrument's clock beside its floor: the bytes that must cross the cable
// (10 bits a byte at 31,250 baud), the user's pauses and, for a transmit, the store time of the
// last dump. A job that asks twice, waits on a timer it need not, or sends faster than the
// cable carries shows up as time above the floor (or as lost bytes). The editor's own CPU time
// per item is measured apart from the simulated cable's and instrument's.
//
//   ratio_to_floor   virtual time / floor (1.00 is the cable's limit; the goal is under 1.02)
//   job_ms, floor_ms virtual milliseconds
//   editor_us_per_item  CPU time of the editor's side per item (dispatch, stores, engine)

#include <benchmark/benchmark.h>
#include <chrono>

#include "instrument/catalogue.h"
#include "instrument/editor_context.h"
#include "instrument/messages.h"
#include "instrument/stores.h"
#include "midi/backends/virtual_backend.h"
#include "midi/bulk_receive.h"
#include "midi/bulk_transmit.h"
#include "midi/dispatcher.h"
#include "midi/incoming_queues.h"
#include "midi/midi_wire.h"
#include "midi/port_layer.h"
#include "midi/scheduler.h"
#include "midi/stray_replies.h"
#include "sim/timed_link.h"

namespace veltrix {
namespace {

using Clock = std::chrono::steady_clock;

const Catalogue& catalogue() {
    static const Catalogue c;
    return c;
}

// The editor's timers run through here, so their callbacks' CPU time is the editor's; the
// cable's timers go to the clock directly.
class EditorClock : public Scheduler {
public:
    explicit EditorClock(ManualScheduler& clock) : m_clock(clock) {}
    TimerId startOneShot(int ms, std::function<void()> cb) override {
        return m_clock.startOneShot(ms, timed(std::move(cb)));
    }
    TimerId startRepeating(int ms, std::function<void()> cb) override {
        return m_clock.startRepeating(ms, timed(std::move(cb)));
    }
    TimerId startOneShotUs(std::int64_t us, std::function<void()> cb) override {
        return m_clock.startOneShotUs(us, timed(std::move(cb)));
    }
    void cancel(TimerId id) override { m_clock.cancel(id); }
    [[nodiscard]] std::int64_t nowUs() const override { return m_clock.nowUs(); }

    Clock::duration spent{};

    std::function<void()> timed(std::function<void()> cb) {
        return [this, cb = std::move(cb)] {
            const auto begin = Clock::now();
            cb();
            spent += Clock::now() - begin;
        };
    }

private:
    ManualScheduler& m_clock;
};

struct Rig {
    explicit Rig(InstrumentModel model) : sim(model) {
        data->state.instrumentModel = model;
        device = backend.addDevice("Instrument", [this](const Bytes& m) { link.fromEditor(m); });
        link.setDelivery([this](const Bytes& m) {
            const auto begin = Clock::now();
            backend.sendFromDevice(device, m);
            editorClock.spent += Clock::now() - begin;
        });
        ports.callbacks().sysExFromInstrument = [this](const Bytes& m) { dispatcher.dispatch(m); };
        ports.settings().inputIndex = device;
        ports.settings().outputIndex = device + 1;
        ports.openPorts();
        dispatcher.setStrayReplies(&strays);
        receive.setStrayReplies(&strays);
    }

    VirtualMidiBackend backend;
    SimulatedInstrument sim;
    int device = 0;
    std::unique_ptr<InstrumentData> data = std::make_unique<InstrumentData>();
    Outgoing outgoing{data->state};
    Views views;
    EditorContext ctx{*data, catalogue(), outgoing, views};
    Stores stores{ctx};
    ManualScheduler clock;
    EditorClock editorClock{clock};
    StrayReplies strays{clock};
    IncomingQueues queues{ctx, stores, editorClock};
    Dispatcher dispatcher{ctx, stores, queues};
    PortLayer ports{backend, *data, outgoing, [](PortLayer::Task t) { t(); }};
    BulkPacing receivePacing;
    BulkPacing transmitPacing;
    BulkReceiveEngine receive{ctx, editorClock, receivePacing, &ports};
    BulkTransmitEngine transmit{ctx, editorClock, transmitPacing, &ports};
    TimedLink link{sim, clock};
};

// When the job's window closes itself: the last item is in.
struct WindowClosing : BulkWindowView {
    explicit WindowClosing(const ManualScheduler& c) : clock(c) {}
    void displayChanged() override {}
    void closeWindow() override { closedUs = clock.nowUs(); }
    const ManualScheduler& clock;
    std::int64_t closedUs = -1;
};

// One exchange of a receive: the request, then everything that answers it.
std::int64_t exchangeUs(std::size_t request, std::size_t reply) {
    return wireUs(request) + wireUs(reply);
}

// The least a receive of everything can take at a pause: each item's exchange on the cable
// and the pause before each request.
std::int64_t receiveFloorUs(InstrumentModel model, int pauseMs) {
    const bool poly = model == InstrumentModel::PolyVeltrix;
    std::int64_t us = 0;
    int items = 0;
    const auto add = [&](int n, std::int64_t each) {
        us += n * each;
        items += n;
    };
    add(kUserWaveCount, exchangeUs(msglen::kRequestWave, msglen::kWaveDump));
    const int programs = kProgramBankCount * kSlotsPerBank;
    if (poly) {
        add(programs,
            exchangeUs(msglen::kRequestSlot, msglen::kProgramDump + msglen::kProgramName));
        add(kComboBankCount * kSlotsPerBank, exchangeUs(msglen::kRequestSlot, msglen::kComboDump));
    } else {
        add(programs, exchangeUs(msglen::kRequestSlot, msglen::kProgramDump));
        add(programs, exchangeUs(msglen::kRequestSlot, msglen::kProgramName));
    }
    // No pause before the first request, nor before the first Program: the Programs are
    // asked for at once when the last Wave Shape is in.
    return us + static_cast<std::int64_t>(items - 2) * pauseMs * kUsPerMs;
}

void report(benchmark::State& state, std::int64_t jobUs, std::int64_t floorUs, int items,
            Clock::duration editor, std::int64_t bytesLost, int repeated) {
    using Us = std::chrono::duration<double, std::micro>;
    state.counters["job_ms"] = static_cast<double>(jobUs) / kUsPerMs;
    state.counters["floor_ms"] = static_cast<double>(floorUs) / kUsPerMs;
    state.counters["ratio_to_floor"] = static_cast<double>(jobUs) / static_cast<double>(floorUs);
    state.counters["items"] = items;
    state.counters["editor_us_per_item"] =
        Us(editor).count() / (static_cast<double>(state.iterations()) * items);
    state.counters["bytes_lost"] = static_cast<double>(bytesLost);
    state.counters["items_asked_twice"] = repeated;
}

void BM_ReceiveEverythingOverTheCable(benchmark::State& state) {
    const auto model =
        state.range(0) != 0 ? InstrumentModel::PolyVeltrix : InstrumentModel::Veltrix;
    const int pacing = static_cast<int>(state.range(1));
    std::int64_t jobUs = 0;
    Clock::duration editor{};
    int requests = 0;
    std::int64_t lost = 0;
    int repeated = 0;
    for (auto _ : state) {
        Rig r(model);
        r.receivePacing.values.fill(pacing);
        r.receive.prepareJob(bulkjob::kEverything);
        r.receive.open();
        WindowClosing window(r.clock);
        r.receive.setView(&window);
        const std::int64_t begin = r.clock.nowUs();
        r.receive.start();
        r.clock.runUntilIdle();
        if (r.receive.isOpen() || window.closedUs < 0) {
            state.SkipWithError("the job stalled");
            return;
        }
        jobUs = window.closedUs - begin;
        editor += r.editorClock.spent;
        requests = r.link.counters().totalRequests();
        lost = r.link.counters().bytesLost;
        repeated = r.link.counters().repeatedItems();
    }
    report(state, jobUs, receiveFloorUs(model, pacingIntervalMs(pacing)), requests, editor, lost,
           repeated);
}
BENCHMARK(BM_ReceiveEverythingOverTheCable)
    ->ArgNames({"poly", "pacing"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_TransmitEverythingOverTheCable(benchmark::State& state) {
    const auto model =
        state.range(0) != 0 ? InstrumentModel::PolyVeltrix : InstrumentModel::Veltrix;
    const int pacing = static_cast<int>(state.range(1));
    std::int64_t jobUs = 0;
    std::int64_t floorUs = 0;
    Clock::duration editor{};
    int items = 0;
    std::int64_t lost = 0;
    for (auto _ : state) {
        Rig r(model);
        r.sim.copyMemoryTo(*r.data);
        r.transmitPacing.values.fill(pacing);
        r.transmit.prepareJob(bulkjob::kEverything);
        r.transmit.open();
        const std::int64_t begin = r.clock.nowUs();
        // Every item that goes out, for the floor.
        std::int64_t wire = 0;
        int sent = 0;
        r.backend.setReceiver(r.device, [&](const Bytes& m) {
            if (m.size() != msglen::kProgramName) {
                ++sent; // a Program item's name travels with its dump
            }
            wire += wireUs(m.size());
            r.link.fromEditor(m);
        });
        r.transmit.start();
        r.clock.runUntilIdle();
        const std::string& status = r.transmit.display().status;
        if (status.find("Sent!") == std::string::npos || !r.link.idle()) {
            state.SkipWithError(status.c_str());
            return;
        }
        // The instrument has it all once the last dump is stored.
        jobUs = r.link.busyUntilUs() - begin;
        const int lastStoreMs = model == InstrumentModel::PolyVeltrix ? r.link.timing().comboStoreMs
                                                                      : r.link.timing().waveStoreMs;
        floorUs = wire + static_cast<std::int64_t>(sent - 1) * pacingIntervalMs(pacing) * kUsPerMs +
                  lastStoreMs * kUsPerMs;
        editor += r.editorClock.spent;
        items = sent;
        lost = r.link.counters().bytesLost;
    }
    report(state, jobUs, floorUs, items, editor, lost, 0);
}
BENCHMARK(BM_TransmitEverythingOverTheCable)
    ->ArgNames({"poly", "pacing"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltrix
