// A bulk receive of one Program bank from the veltrix-sim program over JACK MIDI, paced at
// 0: the whole editor path (requests through the port layer and the RtMidi backend, replies
// handed over to the editor's thread, dispatched and stored) against a separate process.
// Needs a running JACK server (scripts/test starts one with the dummy driver); without one the
// test is skipped.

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
#include "midi/dispatcher.h"
#include "midi/incoming_queues.h"
#include "midi/port_layer.h"
#include "midi/scheduler.h"
#include "sim/simulated_instrument.h"

namespace veltrix {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr auto kStartTimeout = 10s;
constexpr auto kJobTimeout = 60s;

using testing::EventLoop;
using testing::SimProcess;
const auto findDevice = testing::findJackDevice;

struct Editor {
    explicit Editor(MidiBackend& backend)
        : ports(backend, *data, outgoing, [this](PortLayer::Task t) { loop.post(std::move(t)); }) {
        ports.callbacks().sysExFromInstrument = [this](const Bytes& m) { dispatcher.dispatch(m); };
        ports.callbacks().showMessage = [this](const std::string& m) { messages.push_back(m); };
    }

    Catalogue catalogue;
    std::unique_ptr<InstrumentData> data = std::make_unique<InstrumentData>();
    Outgoing outgoing{data->state};
    Views views;
    EditorContext ctx{*data, catalogue, outgoing, views};
    Stores stores{ctx};
    ManualScheduler scheduler;
    EventLoop loop{&scheduler};
    IncomingQueues queues{ctx, stores, scheduler};
    Dispatcher dispatcher{ctx, stores, queues};
    PortLayer ports;
    BulkPacing pacing; // 0: the next request 1 ms after a reply
    BulkReceiveEngine engine{ctx, scheduler, pacing, &ports};
    std::vector<std::string> messages;
};

TEST(BulkReceiveOverJack, AProgramBankArrivesAsTheInstrumentHoldsIt) {
    const auto apis = RtMidiBackend::compiledApis();
    if (std::find(apis.begin(), apis.end(), "JACK") == apis.end()) {
        GTEST_SKIP() << "RtMidi was built without JACK";
    }
    RtMidiBackend backend("veltrix-e2e-bulk");
    backend.inputDevices();
    for (const auto& p : backend.takeProblems()) {
        if (p.rfind("JACK", 0) == 0) {
            GTEST_SKIP() << "no JACK server is running (" << p << ")";
        }
    }
    constexpr int kBank = 2;
    std::mt19937 rng(7);
    for (const auto& [model, option] : {std::pair{InstrumentModel::Veltrix, "mono"},
                                        std::pair{InstrumentModel::PolyVeltrix, "poly"}}) {
        SCOPED_TRACE(option);
        const std::string portName =
            std::string("Veltrix Simulator bulk ") + option + " " + std::to_string(getpid());
        SimProcess sim({"--api", "jack", "--model", option, "--name", portName});
        ASSERT_TRUE(sim.started());
        int in = -1;
        int out = -1;
        const auto deadline = Clock::now() + kStartTimeout;
        while ((in < 0 || out < 0) && Clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            in = findDevice(backend.inputDevices(), portName);
            out = findDevice(backend.outputDevices(), portName);
        }
        ASSERT_GE(in, 0) << "the simulator's output port never appeared";
        ASSERT_GE(out, 0) << "the simulator's input port never appeared";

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
        // the job asks again. How often is worth seeing when the machine was busy.
        const int repeats = editor.engine.job().repeatsAsked;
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

} // namespace
} // namespace veltrix
