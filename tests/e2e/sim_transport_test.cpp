// The editor's port layer and RtMidi backend against the veltrix-sim program over JACK MIDI.
// Needs a running JACK server (scripts/test starts one with the dummy driver); without one
// the tests are skipped. The simulator keeps a MIDI cable's time unless a test says otherwise.

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <unistd.h>

#include "e2e_support.h"
#include "instrument/messages.h"
#include "midi/backends/rtmidi_backend.h"
#include "midi/device_inquiry.h"
#include "midi/port_layer.h"
#include "sim/timed_link.h"

namespace veltrix {
namespace {

using namespace std::chrono_literals;
constexpr auto kReplyTimeout = 5s;
constexpr auto kStartTimeout = 10s;

using testing::EventLoop;
using testing::SimProcess;
const auto findDevice = testing::findJackDevice;

class SimTransport : public ::testing::Test {
protected:
    // Options added to the simulator's command line.
    [[nodiscard]] virtual std::vector<std::string> simOptions() const { return {}; }

    void SetUp() override {
        const auto apis = RtMidiBackend::compiledApis();
        if (std::find(apis.begin(), apis.end(), "JACK") == apis.end()) {
            GTEST_SKIP() << "RtMidi was built without JACK";
        }
        backend = std::make_unique<RtMidiBackend>("veltrix-e2e");
        backend->inputDevices();
        for (const auto& p : backend->takeProblems()) {
            if (p.rfind("JACK", 0) == 0) {
                GTEST_SKIP() << "no JACK server is running (" << p << ")";
            }
        }
        portName = "Veltrix Simulator e2e " + std::to_string(getpid());
        std::vector<std::string> args{"--api",        "jack",    "--model", "poly",
                                      "--os-version", "2,5,1,3", "--name",  portName};
        for (const std::string& option : simOptions()) {
            args.push_back(option);
        }
        sim = std::make_unique<SimProcess>(std::move(args));
        ASSERT_TRUE(sim->started());

        int in = -1;
        int out = -1;
        const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
        while ((in < 0 || out < 0) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            in = findDevice(backend->inputDevices(), portName);
            out = findDevice(backend->outputDevices(), portName);
        }
        ASSERT_GE(in, 0) << "the simulator's output port never appeared";
        ASSERT_GE(out, 0) << "the simulator's input port never appeared";

        data = std::make_unique<InstrumentData>();
        outgoing = std::make_unique<Outgoing>(data->state);
        ports = std::make_unique<PortLayer>(
            *backend, *data, *outgoing, [this](PortLayer::Task t) { tasks.post(std::move(t)); });
        ports->callbacks().sysExFromInstrument = [this](const Bytes& m) { received.push_back(m); };
        ports->callbacks().showMessage = [this](const std::string& m) { messages.push_back(m); };
        ports->settings().inputIndex = in;
        ports->settings().outputIndex = out + 1;
        ports->openPorts();
        ASSERT_TRUE(ports->inputOpen());
        ASSERT_TRUE(ports->outputOpen());
        ASSERT_TRUE(messages.empty()) << messages.front();
    }

    void TearDown() override {
        ports.reset(); // closes the ports before the simulator goes
        sim.reset();
    }

    // Sends the message and waits for the first SysEx that passes accept.
    std::optional<Bytes> ask(const Bytes& message,
                             const std::function<bool(const Bytes&)>& accept) {
        received.clear();
        outgoing->sendSysEx(message);
        std::optional<Bytes> answer;
        tasks.runUntil(
            [&] {
                for (const auto& m : received) {
                    if (accept(m)) {
                        answer = m;
                        return true;
                    }
                }
                return false;
            },
            std::chrono::duration_cast<std::chrono::milliseconds>(kReplyTimeout));
        return answer;
    }

    std::string randomData(std::size_t n) {
        std::string s(n, '\0');
        for (auto& c : s) {
            c = static_cast<char>(rng() & 0xFF);
        }
        return s;
    }

    std::unique_ptr<RtMidiBackend> backend;
    std::string portName;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<InstrumentData> data;
    std::unique_ptr<Outgoing> outgoing;
    EventLoop tasks;
    std::unique_ptr<PortLayer> ports;
    std::vector<Bytes> received;
    std::vector<std::string> messages;
    std::mt19937 rng{42};
};

TEST_F(SimTransport, DeviceInquiryReplyArrivesWholeAndIsRecognised) {
    const auto reply = ask(msg::deviceInquiry(), isDeviceInquiryReply);
    ASSERT_TRUE(reply) << "no reply to the device inquiry";
    EXPECT_EQ(reply->size(), msglen::kDeviceInquiryReply);
    EXPECT_EQ(deviceInquiryCaption(*reply),
              " Ombrel - Poly-Veltrix Rom Software Version : PIC 5.2 / DSP 3.1");
}

TEST_F(SimTransport, DumpsTravelBothWaysUnchanged) {
    const Bytes program = msg::programDump(2, 100, randomData(kProgramDataSize));
    const Bytes name = msg::programName(2, 100, "Over JACK MIDI  ");
    const Bytes wave = msg::waveDump(110, randomData(kWaveDataSize));
    ASSERT_EQ(program.size(), msglen::kProgramDump);
    ASSERT_EQ(wave.size(), msglen::kWaveDump);
    outgoing->sendSysEx(program);
    outgoing->sendSysEx(name);
    outgoing->sendSysEx(wave);

    const auto opIs = [](std::uint8_t op) {
        return [op](const Bytes& m) { return m.size() > 4 && m[4] == op && m[2] == kInstrumentId; };
    };
    const auto programBack = ask(msg::requestProgram(2, 100), opIs(opcode::kProgramDump));
    ASSERT_TRUE(programBack) << "no Program dump came back";
    EXPECT_EQ(*programBack, program);
    const auto nameBack = ask(msg::requestName(2, 100), opIs(opcode::kProgramName));
    ASSERT_TRUE(nameBack);
    EXPECT_EQ(*nameBack, name);
    const auto waveBack = ask(msg::requestWave(110), opIs(opcode::kWaveDump));
    ASSERT_TRUE(waveBack) << "no Wave Shape dump came back";
    EXPECT_EQ(*waveBack, wave);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SimTransport, TheFirstMessageAfterOpeningThePortsArrives) {
    // JACK puts a new connection in force some cycles after it is made; the editor talks at
    // once (device inquiry at start-up, the first request of a job).
    constexpr int kOpenings = 20;
    for (int i = 0; i < kOpenings; ++i) {
        SCOPED_TRACE(i);
        ports->closePorts();
        ports->openPorts();
        ASSERT_TRUE(ports->outputOpen());
        EXPECT_TRUE(ask(msg::deviceInquiry(), isDeviceInquiryReply))
            << "the inquiry sent right after opening got no reply";
    }
    EXPECT_TRUE(messages.empty());
}

// Fifteen rounds of eight Program dumps are 27,360 bytes, almost nine seconds on a MIDI cable:
// the inquiry at the end would wait behind them longer than a reply is awaited. What is tested
// here is closing the ports under load, not the cable, so the simulator answers at once.
class SimTransportInstant : public SimTransport {
protected:
    [[nodiscard]] std::vector<std::string> simOptions() const override {
        return {"--timing", "instant"};
    }
};

TEST_F(SimTransportInstant, ClosingThePortsWhileDumpsAreStillGoingOutIsSafe) {
    // The output's process cycle may still be taking messages from its buffer when the port
    // closes; the process must not crash, and the next opening works as the first.
    constexpr int kRounds = 15;
    constexpr int kDumps = 8;
    for (int i = 0; i < kRounds; ++i) {
        for (int k = 0; k < kDumps; ++k) {
            outgoing->sendSysEx(msg::programDump(1, k, randomData(kProgramDataSize)));
        }
        ports->closePorts();
        ports->openPorts();
        ASSERT_TRUE(ports->outputOpen());
    }
    EXPECT_TRUE(ask(msg::deviceInquiry(), isDeviceInquiryReply));
    EXPECT_TRUE(messages.empty());
}

// The cable's options take effect: a Program dump keeps the instrument busy for a second, and
// of three names sent meanwhile only the first fits its 32-byte buffer. The report at exit
// counts the request, the stored dump and the bytes lost.
constexpr std::size_t kBufferBytes = 32;

class SimTransportSlowStore : public SimTransport {
protected:
    [[nodiscard]] std::vector<std::string> simOptions() const override {
        return {"--timing",   "cable", "--baud",   "31250",
                "--store-ms", "1000",  "--buffer", std::to_string(kBufferBytes)};
    }
};

TEST_F(SimTransportSlowStore, TheBufferKeepsWhatFitsAndTheExitReportCountsIt) {
    outgoing->sendSysEx(msg::programDump(0, 10, randomData(kProgramDataSize)));
    outgoing->sendSysEx(msg::programName(0, 10, padName("Kept")));
    outgoing->sendSysEx(msg::programName(0, 11, padName("Lost")));
    outgoing->sendSysEx(msg::programName(0, 12, padName("Lost too")));
    // The request's bytes still fit beside the first name.
    static_assert(msglen::kRequestSlot <= kBufferBytes - msglen::kProgramName);
    const auto name = ask(msg::requestName(0, 10), [](const Bytes& m) {
        return m.size() == msglen::kProgramName && m[4] == opcode::kProgramName;
    });
    ASSERT_TRUE(name) << "no name came back";
    EXPECT_EQ(*name, msg::programName(0, 10, padName("Kept")));

    ports.reset();
    EXPECT_EQ(sim->stop(), 0);
    LinkCounters expected;
    expected.requests[{opcode::kRequestName, 0, 10}] = 1;
    expected.dumpsStored = 1;
    expected.messagesLost = 2;
    // Each lost name filled the room the kept one left, and the rest of it was lost.
    const auto roomLeft = static_cast<std::int64_t>(kBufferBytes - msglen::kProgramName);
    expected.bytesLost = 2 * (static_cast<std::int64_t>(msglen::kProgramName) - roomLeft);
    EXPECT_NE(sim->output().find("veltrix-sim: " + expected.summary() + "\n"), std::string::npos)
        << sim->output();
}

TEST(SimCommandLine, BadTimingOptionsAreRefusedWithTheUsage) {
    const std::vector<std::vector<std::string>> refused = {
        {"--timing", "slow"}, {"--timing"},           {"--baud", "0"},  {"--baud", "fast"},
        {"--store-ms", "-1"}, {"--store-ms", "10ms"}, {"--buffer", ""}, {"--buffer", "99999999999"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args.front() + " " + (args.size() > 1 ? args[1] : ""));
        SimProcess run(args);
        ASSERT_TRUE(run.started());
        EXPECT_EQ(run.waitForEnd(5s), 2);
        EXPECT_NE(run.errors().find("[--timing cable|instant] [--baud N] [--store-ms MS] "
                                    "[--buffer BYTES]"),
                  std::string::npos)
            << run.errors();
    }
}

} // namespace
} // namespace veltrix
