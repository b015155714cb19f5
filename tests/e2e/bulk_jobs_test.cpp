// Bulk jobs with the veltrix-sim program over JACK MIDI, the simulator at cable timing (31,250
// baud each way, its store time after each dump, its input buffer), as a real instrument:
// a Program bank received at pacing 0, and a bank transmitted at pacing 1 and verified. The
// whole editor path (requests and dumps through the port layer and the RtMidi backend, replies
// handed over to the editor's thread, dispatched and stored) against a separate process.
// Needs a running JACK server (scripts/test starts one with the dummy driver); without one the
// tests are skipped.

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <thread>
#include <unistd.h>

#include "e2e_support.h"
#include "instrument/catalogue.h"
#include "instrument/messages.h"
#include "instrument/stores.h"
#include "midi/backends/rtmidi_backend.h"
#include "midi/bulk_receive.h"
#include "midi/bulk_transmit.h"
#include "midi/dispatcher.h"
#include "midi/incoming_queues.h"
#include "midi/port_layer.h"
#include "midi/scheduler.h"
#include "midi/scratch_fetch.h"
#include "midi/stray_replies.h"
#include "sim/simulated_instrument.h"

namespace veltrix {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr auto kStartTimeout = 10s;
// A bank takes some 11 s on the cable, and as long again to verify.
constexpr auto kJobTimeout = 90s;

using testing::EventLoop;
using testing::SimProcess;
const auto findDevice = testing::findJackDevice;

struct Editor {
    explicit Editor(MidiBackend& backend)
        : ports(backend, *data, outgoing, [this](PortLayer::Task t) { loop.post(std::move(t)); }) {
        ports.callbacks().sysExFromInstrument = [this](const Bytes& m) { dispatcher.dispatch(m); };
        ports.callbacks().showMessage = [this](const std::string& m) { messages.push_back(m); };
        dispatcher.setStrayReplies(&strays);
        engine.setStrayReplies(&strays);
        transmit.setVerifier(&fetch, &pacing);
    }

    Catalogue catalogue;
    std::unique_ptr<InstrumentData> data = std::make_unique<InstrumentData>();
    Outgoing outgoing{data->state};
    Views views;
    EditorContext ctx{*data, catalogue, outgoing, views};
    Stores stores{ctx};
    ManualScheduler scheduler;
    EventLoop loop{&scheduler};
    StrayReplies strays{scheduler};
    IncomingQueues queues{ctx, stores, scheduler};
    Dispatcher dispatcher{ctx, stores, queues};
    PortLayer ports;
    BulkPacing pacing; // 0: the next request 1 ms after a reply
    BulkReceiveEngine engine{ctx, scheduler, pacing, &ports};
    BulkPacing transmitPacing; // raised to 1 when the window opens: 10 ms after each item
    BulkTransmitEngine transmit{ctx, scheduler, transmitPacing, &ports};
    ScratchFetch fetch{ctx, scheduler, dispatcher};
    std::vector<std::string> messages;
};

// The simulator's ports on JACK, or a reason to skip.
struct Jack {
    RtMidiBackend backend{"veltrix-e2e-bulk"};
    std::string skip;
    Jack() {
        const auto apis = RtMidiBackend::compiledApis();
        if (std::find(apis.begin(), apis.end(), "JACK") == apis.end()) {
            skip = "RtMidi was built without JACK";
            return;
        }
        backend.inputDevices();
        for (const auto& p : backend.takeProblems()) {
            if (p.rfind("JACK", 0) == 0) {
                skip = "no JACK server is running (" + p + ")";
            }
        }
    }
    // Waits for the simulator's two ports; false when they never appear.
    bool find(const std::string& portName, int& in, int& out) {
        in = -1;
        out = -1;
        const auto deadline = Clock::now() + kStartTimeout;
        while ((in < 0 || out < 0) && Clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            in = findDevice(backend.inputDevices(), portName);
            out = findDevice(backend.outputDevices(), portName);
        }
        return in >= 0 && out >= 0;
    }
};

TEST(BulkReceiveOverJack, AProgramBankArrivesAsTheInstrumentHoldsIt) {
    Jack jack;
    if (!jack.skip.empty()) {
        GTEST_SKIP() << jack.skip;
    }
    auto& backend = jack.backend;
    constexpr int kBank = 2;
    std::mt19937 rng(7);
    for (const auto& [model, option] : {std::pair{InstrumentModel::Veltrix, "mono"},
                                        std::pair{InstrumentModel::PolyVeltrix, "poly"}}) {
        SCOPED_TRACE(option);
        const std::string portName =
            std::string("Veltrix Simulator bulk ") + option + " " + std::to_string(getpid());
        SimProcess sim(
            {"--api", "jack", "--model", option, "--name", portName, "--timing", "cable"});
        ASSERT_TRUE(sim.started());
        int in = -1;
        int out = -1;
        ASSERT_TRUE(jack.find(portName, in, out)) << "the simulator's ports never appeared";

        Editor editor(backend);
        editor.data->state.instrumentModel = model;
        editor.ports.settings().inputIndex = in;
        editor.ports.settings().outputIndex = out + 1;
        editor.ports.openPorts();
        ASSERT_TRUE(editor.messages.empty()) << editor.messages.front();

        // What the instrument holds: its own memory, with two slots the test writes first.
        SimulatedInstrument expected(model);
        for (const int slot : {9, 100}) {
            ProgramRecord p;
            p.data.resize(kProgramDataSize);
            for (auto& c : p.data) {
                c = static_cast<char>(rng() % 128);
            }
            p.name = padName("Written " + std::to_string(slot));
            expected.setProgram(kBank, slot, p);
            editor.outgoing.sendSysEx(msg::programDump(kBank, slot, p.data));
            editor.outgoing.sendSysEx(msg::programName(kBank, slot, p.name));
        }

        editor.engine.prepareJob(bulkjob::kProgramBankA + kBank);
        editor.engine.open();
        editor.engine.start();
        ASSERT_TRUE(editor.loop.runUntil([&] { return !editor.engine.isOpen(); }, kJobTimeout))
            << "stalled at: " << editor.engine.display().waitingFor;
        EXPECT_EQ(editor.engine.display().status, "Bank C Received");
        // A JACK server that lets a late client miss a cycle loses the odd message under load;
        // the job asks again. How often is worth seeing when the machine was busy. Otherwise
        // every request went out once.
        const int repeats = editor.engine.job().repeatsAsked;
        EXPECT_EQ(editor.engine.job().requestsSent,
                  (model == InstrumentModel::PolyVeltrix ? 1 : 2) * kSlotsPerBank + repeats);
        RecordProperty(std::string("repeats_") + option, repeats);
        if (repeats > 0) {
            std::cout << option << ": " << repeats << " request(s) asked again\n";
        }
        for (int s = 0; s < kSlotsPerBank; ++s) {
            ASSERT_EQ(editor.data->programBanks[kBank][s].data, expected.program(kBank, s).data)
                << slotLabel(kBank, s);
            ASSERT_EQ(editor.data->programBanks[kBank][s].name, expected.program(kBank, s).name)
                << slotLabel(kBank, s);
        }
        EXPECT_TRUE(editor.messages.empty());
        editor.ports.closePorts();
    }
}

// A bank sent at pacing 1 and fetched back with "Verify after sending": what the instrument
// stored is what the editor holds, every slot, name included.
TEST(BulkTransmitOverJack, ABankSentAndVerifiedIsIdentical) {
    Jack jack;
    if (!jack.skip.empty()) {
        GTEST_SKIP() << jack.skip;
    }
    const std::string portName = "Veltrix Simulator transmit " + std::to_string(getpid());
    SimProcess sim({"--api", "jack", "--model", "poly", "--name", portName, "--timing", "cable"});
    ASSERT_TRUE(sim.started());
    int in = -1;
    int out = -1;
    ASSERT_TRUE(jack.find(portName, in, out)) << "the simulator's ports never appeared";

    Editor editor(jack.backend);
    editor.ports.settings().inputIndex = in;
    editor.ports.settings().outputIndex = out + 1;
    editor.ports.openPorts();
    ASSERT_TRUE(editor.messages.empty()) << editor.messages.front();

    // The editor's bank B differs from the instrument's in every slot.
    constexpr int kBank = 1;
    std::mt19937 rng(11);
    for (int s = 0; s < kSlotsPerBank; ++s) {
        ProgramRecord& p = editor.data->programBanks[kBank][s];
        p.data.resize(kProgramDataSize);
        for (auto& c : p.data) {
            c = static_cast<char>(rng() % 100);
        }
        p.name = padName("Sent " + slotLabel(kBank, s));
    }
    editor.transmit.setVerify(true);
    editor.transmit.prepareJob(bulkjob::kProgramBankA + kBank);
    editor.transmit.open();
    editor.transmit.start();
    const auto finished = [&] {
        return editor.transmit.job().phase == TransmitPhase::Idle &&
               editor.transmit.display().startEnabled;
    };
    ASSERT_TRUE(editor.loop.runUntil(finished, kJobTimeout))
        << "stalled at: " << editor.transmit.display().status;
    EXPECT_EQ(editor.transmit.display().status, "Verified: 128 of 128 identical");
    EXPECT_TRUE(editor.transmit.display().differences.empty());
    EXPECT_EQ(editor.fetch.repeatsAsked(), 0);
    EXPECT_TRUE(editor.messages.empty());
    editor.transmit.close();
    editor.ports.closePorts();
    // The instrument's own account: every dump stored, nothing lost in its input buffer.
    sim.stop();
    EXPECT_NE(sim.output().find("128 dumps stored, 0 bytes lost"), std::string::npos)
        << sim.output();
}

} // namespace
} // namespace veltrix
