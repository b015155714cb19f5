// A flood of MIDI from the instrument's side over JACK into the running editor (the whole
// application, windows and all, offscreen): knob moves, step, Combo and Main Settings changes,
// clock, notes, dumps and malformed SysEx, 10,000 messages a second on the Poly model with thru
// off. The sender applies every message to a reference editor core of its own; afterwards the
// editor's memory must equal it, and the editor must have sent the instrument exactly what the
// reference sent by itself (nothing, on this model). The test runs 10 s; VELTRIX_FLOOD_SECONDS
// makes a longer run (scripts/flood), whose figures for memory and event-loop lateness are
// printed, not judged.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>
#include <unistd.h>
#include <utility>

#include "app/ui/editor_application.h"
#include "app/ui/message_window.h"
#include "e2e_support.h"
#include "instrument/messages.h"
#include "instrument/stores.h"
#include "midi/backends/rtmidi_backend.h"
#include "midi/backends/rtmidi_virtual_ports.h"
#include "midi/dispatcher.h"
#include "midi/incoming_queues.h"
#include "midi/scheduler.h"
#include "tests/unit/instrument/recording_views.h"

namespace veltrix {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kMessagesPerSecond = 10'000;
constexpr int kDefaultSeconds = 10;
constexpr int kLatenessProbeMs = 10;
constexpr auto kStartTimeout = 20s;
constexpr auto kDrainTimeout = 20s;

int floodSeconds() {
    const char* text = std::getenv("VELTRIX_FLOOD_SECONDS");
    const int seconds = text != nullptr ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : kDefaultSeconds;
}

long residentBytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// The editor's backend with a tap: what reaches its input ports and what it sends.
class TappedBackend : public MidiBackend {
public:
    explicit TappedBackend(MidiBackend& inner) : m_inner(inner) {}

    std::vector<MidiDeviceInfo> inputDevices() override { return m_inner.inputDevices(); }
    std::vector<MidiDeviceInfo> outputDevices() override { return m_inner.outputDevices(); }
    std::vector<std::string> takeProblems() override { return m_inner.takeProblems(); }
    [[nodiscard]] bool noSystemUsable() const override { return m_inner.noSystemUsable(); }

    std::unique_ptr<MidiInputPort> openInput(int device, MidiInputPort::MessageCallback onMessage,
                                             MidiInputPort::ErrorCallback onError) override {
        return m_inner.openInput(
            device,
            [this, onMessage](const Bytes& m) {
                ++arrived;
                onMessage(m);
            },
            std::move(onError));
    }
    std::unique_ptr<MidiOutputPort> openOutput(int device,
                                               MidiInputPort::ErrorCallback onError) override {
        auto inner = m_inner.openOutput(device, std::move(onError));
        if (!inner) {
            return nullptr;
        }
        return std::make_unique<Out>(std::move(inner), *this);
    }

    std::vector<Bytes> takeSent() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_sent, {});
    }

    std::atomic<long> arrived{0}; // written on the MIDI thread

private:
    struct Out : MidiOutputPort {
        Out(std::unique_ptr<MidiOutputPort> p, TappedBackend& t) : port(std::move(p)), tap(t) {}
        bool send(const Bytes& message) override {
            {
                std::lock_guard lock(tap.m_mutex);
                tap.m_sent.push_back(message);
            }
            return port->send(message);
        }
        void close() override { port->close(); }
        [[nodiscard]] bool isOpen() const override { return port->isOpen(); }
        std::unique_ptr<MidiOutputPort> port;
        TappedBackend& tap;
    };

    MidiBackend& m_inner;
    std::mutex m_mutex;
    std::vector<Bytes> m_sent;
};

// The sender's own editor core, fed the same messages one by one; everything it would send
// by itself is recorded.
struct Reference {
    explicit Reference(const InstrumentData& start) : data(start) {
        outgoing.setOutput(&output);
        data.state.displayOnly = false;
    }
    void take(const Bytes& m) {
        // The port layer hands on only SysEx of six bytes or more; the rest is short messages,
        // which with thru and clock sensing off change nothing.
        if (m.size() >= kMinSysExSize && m.front() == kSysExStart) {
            dispatcher.dispatch(m);
            scheduler.advance(kQueueIntervalMs);
        }
    }

    Catalogue catalogue;
    InstrumentData data;
    Outgoing outgoing{data.state};
    testing::RecordingPort output;
    Views views;
    EditorContext ctx{data, catalogue, outgoing, views};
    Stores stores{ctx};
    ManualScheduler scheduler;
    IncomingQueues queues{ctx, stores, scheduler};
    Dispatcher dispatcher{ctx, stores, queues};
};

// What an instrument and a player throw at the editor, with some rubbish among it.
class FloodSource {
public:
    explicit FloodSource(unsigned seed) : m_rng(seed) {}

    Bytes next() {
        const int kind = pick(100);
        if (kind < 36) {
            return change(opcode::kParameterChange, pick(kProgramParameterCount));
        }
        if (kind < 50) {
            return change(opcode::kStepChange, pick(kStepCount));
        }
        if (kind < 58) {
            return change(opcode::kComboChange, pick(4 * kComboSettingsPerPart));
        }
        if (kind < 64) {
            return change(opcode::kMainSettingsChange, pick(kMainSettingsPoly));
        }
        if (kind < 76) {
            return {kMidiClock};
        }
        if (kind < 84) {
            const auto note = static_cast<std::uint8_t>(pick(128));
            return {static_cast<std::uint8_t>(pick(2) == 0 ? 0x90 : 0x80), note,
                    static_cast<std::uint8_t>(pick(128))};
        }
        if (kind < 87) {
            return msg::editBufferDump(record(kProgramDataSize));
        }
        if (kind < 89) {
            return msg::programDump(pick(kProgramBankCount), pick(kSlotsPerBank),
                                    record(kProgramDataSize));
        }
        if (kind < 90) {
            return msg::programName(pick(kProgramBankCount), pick(kSlotsPerBank), name());
        }
        if (kind < 91) {
            return msg::comboDump(pick(kComboBankCount), pick(kSlotsPerBank),
                                  record(kComboDataSize));
        }
        if (kind < 92) {
            return msg::waveDump(kFirstUserWave + pick(kWaveCount - kFirstUserWave),
                                 record(kWaveDataSize));
        }
        return malformed();
    }

private:
    int pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }
    std::uint8_t seven() { return static_cast<std::uint8_t>(pick(128)); }

    Bytes change(std::uint8_t op, int field) {
        // Now and then value bytes with stray upper bits, as a faulty sender makes them.
        const bool stray = pick(10) == 0;
        return {kSysExStart,
                kManufacturer,
                kInstrumentId,
                kFormatVersion,
                op,
                static_cast<std::uint8_t>(field),
                stray ? seven() : static_cast<std::uint8_t>(pick(16)),
                stray ? seven() : static_cast<std::uint8_t>(pick(16)),
                kSysExEnd};
    }
    std::string record(int size) {
        std::string s(static_cast<std::size_t>(size), '\0');
        for (auto& c : s) {
            c = static_cast<char>(pick(256));
        }
        return s;
    }
    std::string name() {
        std::string s(kNameLength, ' ');
        for (auto& c : s) {
            c = static_cast<char>(' ' + pick(95));
        }
        return s;
    }
    Bytes malformed() {
        switch (pick(5)) {
        case 0: { // a dump one byte short
            Bytes m = msg::editBufferDump(record(kProgramDataSize));
            m.erase(m.end() - 2);
            return m;
        }
        case 1: // an opcode the editor does not know
            return {kSysExStart, kManufacturer, kInstrumentId, kFormatVersion, 0x77, 1,
                    2,           kSysExEnd};
        case 2: // another instrument's change
            return {kSysExStart, kManufacturer, 0x21, kFormatVersion, 1, 3, 4, 5, kSysExEnd};
        case 3: // nothing inside
            return {kSysExStart, kSysExEnd};
        default: { // a change cut short
            return {kSysExStart, kManufacturer, kInstrumentId, kFormatVersion, 1, kSysExEnd};
        }
        }
    }

    std::mt19937 m_rng;
};

void runEventsUntil(const std::function<bool()>& done, Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!done() && Clock::now() < deadline) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "veltrix-flood";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Never destroyed: at exit Qt would go after the JACK library has shut down.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

TEST(MidiFloodOverJack, TheEditorEndsAsTheSenderKeptItAndSendsNothingBack) {
    const auto apis = RtMidiBackend::compiledApis();
    if (std::find(apis.begin(), apis.end(), "JACK") == apis.end()) {
        GTEST_SKIP() << "RtMidi was built without JACK";
    }
    application();
    RtMidiBackend system("veltrix-e2e-flood");
    system.inputDevices();
    for (const auto& p : system.takeProblems()) {
        if (p.rfind("JACK", 0) == 0) {
            GTEST_SKIP() << "no JACK server is running (" << p << ")";
        }
    }
    TappedBackend tapped(system);

    // The instrument's side: a JACK client of its own.
    const std::string portName = "Veltrix Flood " + std::to_string(getpid());
    RtMidiVirtualPorts instrument;
    std::mutex heardMutex;
    std::vector<Bytes> heard;
    std::string whyNot;
    ASSERT_TRUE(instrument.open(
        "JACK", "veltrix-flood", portName,
        [&](const Bytes& m) {
            std::lock_guard lock(heardMutex);
            heard.push_back(m);
        },
        [](const std::string&) {}, whyNot))
        << whyNot;

    char folderTemplate[] = "/tmp/veltrix-flood-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::filesystem::path folder = folderTemplate;
    EditorApplication::Options options;
    options.splashTickMs = 1;
    auto harness = std::make_unique<EditorApplication>(folder, tapped, options);
    // Whatever start-up has to say is answered, so the test never waits on a box.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto* w = qobject_cast<MessageWindow*>(QApplication::activeModalWidget())) {
            w->close();
        }
    });
    answerer.start(5);
    harness->start();
    runEventsUntil([&] { return harness->mainWindowShown(); }, kStartTimeout);
    ASSERT_TRUE(harness->mainWindowShown());
    ASSERT_EQ(harness->data().state.instrumentModel, InstrumentModel::PolyVeltrix);

    int in = -1;
    int out = -1;
    const auto found = Clock::now() + kStartTimeout;
    while ((in < 0 || out < 0) && Clock::now() < found) {
        in = testing::findJackDevice(tapped.inputDevices(), portName);
        out = testing::findJackDevice(tapped.outputDevices(), portName);
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    PortSettings& settings = harness->ports().settings();
    settings.inputIndex = in;
    settings.outputIndex = out + 1;
    settings.polyThru = false;
    settings.clockSensing = false;
    harness->ports().openPorts();
    ASSERT_TRUE(harness->ports().inputOpen());
    ASSERT_TRUE(harness->ports().outputOpen());
    // Start-up work still running (first paints, the edit buffer request) is not the flood's.
    runEventsUntil([] { return false; }, 1s);
    tapped.takeSent();
    {
        std::lock_guard lock(heardMutex);
        heard.clear();
    }
    const long arrivedBefore = tapped.arrived;

    Reference reference(harness->data());
    const int seconds = floodSeconds();
    const long total = static_cast<long>(seconds) * kMessagesPerSecond;
    std::atomic<bool> sending{true};
    long failedSends = 0;
    const long rssBefore = residentBytes();
    std::thread sender([&] {
        FloodSource source(20261213);
        const auto start = Clock::now();
        for (long sent = 0; sent < total;) {
            // Messages due by now, at the flood's rate.
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
            const long due = std::min(total, elapsed.count() * kMessagesPerSecond / 1'000'000);
            for (; sent < due; ++sent) {
                const Bytes m = source.next();
                failedSends += instrument.send(m) ? 0 : 1;
                reference.take(m);
            }
            std::this_thread::sleep_for(200us);
        }
        sending = false;
    });

    // The UI thread's lateness: how much later than asked a short repeating timer fires.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = clock.elapsed();
    qint64 worstLateness = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worstLateness = std::max(worstLateness, now - lastTick - kLatenessProbeMs);
        lastTick = now;
    });
    probe.start(kLatenessProbeMs);
    runEventsUntil([&] { return !sending; }, std::chrono::seconds(seconds) + kDrainTimeout);
    sender.join();
    runEventsUntil([&] { return tapped.arrived - arrivedBefore >= total; }, kDrainTimeout);
    // What arrived has reached memory once the hand-offs to the UI thread are delivered and the
    // incoming queues hold nothing more; on a busy machine that can take longer than any fixed
    // wait.
    runEventsUntil(
        [&] {
            QCoreApplication::sendPostedEvents();
            return harness->queues().pendingCount() == 0;
        },
        kDrainTimeout);
    runEventsUntil([] { return false; }, 200ms); // the queues' last tick
    probe.stop();
    const long rssAfter = residentBytes();
    const long arrived = tapped.arrived - arrivedBefore;

    std::cout << "flood: " << total << " messages in " << seconds << " s, " << arrived
              << " arrived at the editor's input, resident memory " << rssBefore / 1024
              << " KiB -> " << rssAfter / 1024 << " KiB (" << (rssAfter - rssBefore) / 1024
              << " KiB), worst event-loop lateness " << worstLateness << " ms\n";
    RecordProperty("messages", static_cast<int>(total));
    RecordProperty("arrived", static_cast<int>(arrived));
    RecordProperty("rss_growth_kib", static_cast<int>((rssAfter - rssBefore) / 1024));
    RecordProperty("worst_lateness_ms", static_cast<int>(worstLateness));

    ASSERT_EQ(failedSends, 0);
    if (arrived < total) {
        // JACK itself dropped MIDI: an asynchronous server lets a client that missed its
        // cycle lose what was meant for it. Nothing the editor does can bring it back.
        GTEST_SKIP() << "the JACK server delivered " << arrived << " of " << total
                     << " messages; run it synchronously (jackd -S), as scripts/test does";
    }
    ASSERT_EQ(arrived, total);
    const InstrumentData& mine = harness->data();
    const InstrumentData& kept = reference.data;
    EXPECT_EQ(mine.editBuffers, kept.editBuffers);
    EXPECT_EQ(mine.comboEditBuffer, kept.comboEditBuffer);
    EXPECT_EQ(mine.mainSettings, kept.mainSettings);
    EXPECT_EQ(mine.programBanks, kept.programBanks);
    EXPECT_EQ(mine.comboBanks, kept.comboBanks);
    EXPECT_EQ(mine.waveShapes, kept.waveShapes);
    EXPECT_EQ(mine.state.currentProgramBank, kept.state.currentProgramBank);
    EXPECT_EQ(mine.state.currentComboBank, kept.state.currentComboBank);
    // Only what the editor sends by itself on these messages, which is what its core sent.
    EXPECT_EQ(tapped.takeSent(), reference.output.sent);
    {
        std::lock_guard lock(heardMutex);
        EXPECT_EQ(heard, reference.output.sent);
    }

    harness->ports().closePorts();
    harness.reset();
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace veltrix
