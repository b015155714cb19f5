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

namespace veltrix {
namespace {

// Windows that accept every refresh and keep the last value, so the calls are not optimised
// away and cost what a cheap window costs.
struct Sink {
    long calls = 0;
    std::size_t chars = 0;
    void hit(const std::string& s) {
        ++calls;
        chars += s.size();
    }
    void hit() { ++calls; }
};

struct NullEditor : ProgramEditorView {
    Sink& s;
    explicit NullEditor(Sink& k) : s(k) {}
    void refreshParameter(int, int, bool) override { s.hit(); }
    void refreshStep(int, int) override { s.hit(); }
    void showSlotAndName(const std::string& a, const std::string&) override { s.hit(a); }
    void showName(const std::string& a) override { s.hit(a); }
    [[nodiscard]] std::string currentName() const override { return "Bench"; }
    void redrawEnvelopeThumbnail(int) override { s.hit(); }
    void placeSongPointer(int) override { s.hit(); }
    void setSongPointerVisible(bool) override { s.hit(); }
};
struct NullSequencer : SequencerView {
    Sink& s;
    explicit NullSequencer(Sink& k) : s(k) {}
    [[nodiscard]] bool isOpen() const override { return true; }
    void showStepText(int, const std::string& t) override { s.hit(t); }
    void setStepSlider(int, int) override { s.hit(); }
    void showParameterText(int, const std::string& t) override { s.hit(t); }
    void setParameterSlider(int, int) override { s.hit(); }
    void placeSongPointer(int) override { s.hit(); }
    void setSongPointerVisible(bool) override { s.hit(); }
};
struct NullEnvelope : EnvelopeView {
    Sink& s;
    explicit NullEnvelope(Sink& k) : s(k) {}
    [[nodiscard]] bool hasBeenShown() const override { return true; }
    void showParameterText(int, const std::string& t) override { s.hit(t); }
};
struct NullWave : WaveEditorView {
    Sink& s;
    explicit NullWave(Sink& k) : s(k) {}
    [[nodiscard]] bool isOpen() const override { return true; }
    void showUserWaveLabel(int, const std::string& t) override { s.hit(t); }
    void redrawSmallDisplay(int) override { s.hit(); }
    void redrawLargeDisplay() override { s.hit(); }
};
struct NullStatus : StatusView {
    Sink& s;
    explicit NullStatus(Sink& k) : s(k) {}
    void showFieldA(const std::string& t) override { s.hit(t); }
    void showFieldB(const std::string& t) override { s.hit(t); }
    void setLevel(int) override { s.hit(); }
};
struct NullPort : MidiOutputPort {
    long sent = 0;
    bool send(const Bytes&) override {
        ++sent;
        return true;
    }
    void close() override {}
    [[nodiscard]] bool isOpen() const override { return true; }
};

struct Core {
    Core() {
        out.setOutput(&port);
        views.programEditor = &editor;
        views.sequencer = &sequencer;
        views.envelopes = {&env, &env, &env};
        views.waveEditor = &wave;
        views.status = &status;
    }
    std::unique_ptr<InstrumentData> holder = std::make_unique<InstrumentData>();
    Catalogue catalogue;
    Outgoing out{holder->state};
    NullPort port;
    Views views;
    EditorContext ctx{*holder, catalogue, out, views};
    Stores stores{ctx};
    ManualScheduler scheduler;
    IncomingQueues queues{ctx, stores, scheduler};
    Dispatcher dispatcher{ctx, stores, queues};
    Sink sink;
    NullEditor editor{sink};
    NullSequencer sequencer{sink};
    NullEnvelope env{sink};
    NullWave wave{sink};
    NullStatus status{sink};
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
    benchmark::DoNotOptimize(core.sink.calls);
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
    benchmark::DoNotOptimize(core.sink.calls);
    if (core.queues.pendingCount() != 0 || core.port.sent != 0) {
        state.SkipWithError("the burst was not drained quietly");
    }
}
BENCHMARK(BM_DrainParameterQueue)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltrix
