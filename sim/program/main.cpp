// veltrix-sim: the simulated instrument on virtual MIDI ports, so the editor (or any other
// MIDI program) can talk to it over a real MIDI transport. Runs until SIGINT or SIGTERM.
//
//   veltrix-sim [--api jack|alsa|all] [--model poly|mono] [--os-version b11,b12,b13,b14]
//               [--name PORTNAME] [--knobs MS] [--corrupt-slot B005] [--with-parent]
//               [--timing cable|instant] [--baud N] [--store-ms MS] [--buffer BYTES]
//   veltrix-sim --help | --version
//
// --knobs makes the instrument turn a knob every MS milliseconds, as a user at its panel.
// --corrupt-slot makes the instrument keep a wrong value in every Program stored into that
// slot, to try the editor's "Verify after sending" by hand.
// --with-parent makes it stop when the program that started it is gone, so a test that dies
// does not leave it running (and holding the test runner's output open).
// --timing cable (the default) puts the instrument behind a MIDI cable as the real one is:
// every message takes its bytes' time each way, a stored dump keeps the instrument busy, and
// what arrives meanwhile waits in a small input buffer that loses what overflows. --baud sets
// the cable's speed (31250), --store-ms the busy time after every dump, --buffer the input
// buffer's size in bytes. --timing instant answers at once, for tests that need more speed
// than a cable gives.
//
// At exit it prints what it was asked for and what it lost, one line.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define VELTRIX_SIM_HAS_PARENT_CHECK 1
#endif

#include "app/app_info.h"
#include "instrument/messages.h"
#include "midi/backends/rtmidi_backend.h"
#include "midi/backends/rtmidi_virtual_ports.h"
#include "sim/loop_scheduler.h"
#include "sim/simulated_instrument.h"
#include "sim/timed_link.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void onSignal(int) {
    g_stop = 1;
}

constexpr int kExitUsage = 2;
constexpr int kExitNoPorts = 1;
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr auto kCloseLimit = std::chrono::seconds(2);
constexpr int kKnobParameter = 16; // a filter cutoff sweep is the most audible demo
constexpr int kKnobRange = 128;
constexpr auto kUsage =
    "usage: veltrix-sim [--api jack|alsa|all] [--model poly|mono] [--os-version b11,b12,b13,b14] "
    "[--name PORTNAME] [--knobs MS] [--corrupt-slot B005] [--with-parent] "
    "[--timing cable|instant] [--baud N] [--store-ms MS] [--buffer BYTES]\n";
constexpr int kVersionBytes = 4;
constexpr int kMaxDataByte = 0x7F;

struct Options {
    std::string api = "all";
    veltrix::InstrumentModel model = veltrix::InstrumentModel::PolyVeltrix;
    veltrix::SimulatedInstrument::Version version = veltrix::SimulatedInstrument::kDefaultVersion;
    std::string name = veltrix::kSimulatorName;
    int knobMs = 0;
    int corruptBank = -1;
    int corruptSlot = -1;
    bool withParent = false;
    veltrix::SimTiming timing;
};

// Whether the program that started the simulator is gone (it then belongs to another parent).
class ParentWatch {
public:
    explicit ParentWatch(bool enabled) : m_enabled(enabled) {
#ifdef VELTRIX_SIM_HAS_PARENT_CHECK
        m_parent = ::getppid();
#endif
    }
    [[nodiscard]] bool parentGone() const {
#ifdef VELTRIX_SIM_HAS_PARENT_CHECK
        return m_enabled && ::getppid() != m_parent;
#else
        return false;
#endif
    }

private:
    bool m_enabled;
#ifdef VELTRIX_SIM_HAS_PARENT_CHECK
    pid_t m_parent = 0;
#endif
};

// "B005" -> bank 1, slot 4.
bool parseSlotLabel(const std::string& label, int& bank, int& slot) {
    if (label.size() != 4 || label[0] < 'A' || label[0] > 'D') {
        return false;
    }
    int number = 0;
    const char* end = label.data() + label.size();
    const auto [at, error] = std::from_chars(label.data() + 1, end, number);
    if (error != std::errc() || at != end || number < 1 || number > veltrix::kSlotsPerBank) {
        return false;
    }
    bank = label[0] - 'A';
    slot = number - 1;
    return true;
}

// A whole number of at least minimum and nothing else ("12ms", "-1" or "" are refused).
bool parseCount(const std::string& text, int minimum, int& value) {
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, parsed);
    if (error != std::errc() || at != end || parsed < minimum) {
        return false;
    }
    value = parsed;
    return true;
}

// "2,5,1,3": the four version bytes the instrument gives in its answer to the device inquiry.
bool parseOsVersion(const std::string& text, veltrix::SimulatedInstrument::Version& version) {
    std::istringstream in(text);
    std::string part;
    veltrix::SimulatedInstrument::Version parsed{};
    for (auto& byte : parsed) {
        int value = 0;
        if (!std::getline(in, part, ',') || !parseCount(part, 0, value) || value > kMaxDataByte) {
            return false;
        }
        byte = static_cast<std::uint8_t>(value);
    }
    if (std::getline(in, part, ',')) {
        return false; // more than four
    }
    version = parsed;
    return true;
}

// A CLI11 check from one of the parsers above: the empty string when the text is good.
template <typename Parse> CLI::Validator textCheck(const char* wanted, Parse parse) {
    return CLI::Validator(
        [wanted, parse](std::string& text) {
            return parse(text) ? std::string() : "'" + text + "' is not " + wanted;
        },
        "");
}

std::string versionText() {
    using namespace veltrix::appinfo;
    return std::string("veltrix-sim ") + kVersion + " (" + kProductName + ")";
}

// Fills o from the command line. Returns an exit status when the program is to end at once:
// after --help or --version (0), or with the usage after a wrong command line (2).
std::optional<int> parse(int argc, char** argv, Options& o) {
    CLI::App cli{"The simulated Veltrix or Poly-Veltrix instrument on virtual MIDI ports, for "
                 "trying the editor, or any MIDI program, without the instrument. Runs until "
                 "interrupted (SIGINT or SIGTERM).",
                 "veltrix-sim"};
    cli.set_version_flag("--version", versionText());
    cli.footer("At exit it prints one line: what the instrument was asked for and what it lost.");

    std::string model = "poly";
    std::string osVersion;
    std::string knobs;
    std::string corruptSlot;
    std::string timing = "cable";
    std::string baud;
    std::string storeMs;
    std::string buffer;
    cli.add_option("--api", o.api, "MIDI system to open ports on (default: all)")
        ->check(CLI::IsMember({"jack", "alsa", "all"}));
    cli.add_option("--model", model, "instrument to be (default: poly)")
        ->check(CLI::IsMember({"poly", "mono"}));
    int ignored = 0;
    veltrix::SimulatedInstrument::Version ignoredVersion{};
    cli.add_option("--os-version", osVersion,
                   "the four version bytes its device inquiry answer gives, as b11,b12,b13,b14")
        ->type_name("B11,B12,B13,B14")
        ->check(textCheck("four numbers 0..127 separated by commas",
                          [&](const std::string& t) { return parseOsVersion(t, ignoredVersion); }));
    cli.add_option("--name", o.name, "name of its MIDI ports (default: Veltrix Simulator)")
        ->type_name("PORTNAME");
    cli.add_option("--knobs", knobs, "turn a knob every MS milliseconds, as a user at its panel")
        ->type_name("MS")
        ->check(textCheck("a whole number of milliseconds",
                          [&](const std::string& t) { return parseCount(t, 0, ignored); }));
    cli.add_option("--corrupt-slot", corruptSlot,
                   "keep a wrong value in every Program stored into this slot (A001..D128)")
        ->type_name("SLOT")
        ->check(textCheck("a slot from A001 to D128", [&](const std::string& t) {
            int bank = 0;
            return parseSlotLabel(t, bank, ignored);
        }));
    cli.add_flag("--with-parent", o.withParent, "stop when the program that started it is gone");
    cli.add_option("--timing", timing,
                   "cable: a MIDI cable's pace, store pauses and input buffer (default); "
                   "instant: answer at once")
        ->check(CLI::IsMember({"cable", "instant"}));
    cli.add_option("--baud", baud, "the cable's speed in bits a second (default: 31250)")
        ->type_name("N")
        ->check(textCheck("a number of at least 1",
                          [&](const std::string& t) { return parseCount(t, 1, ignored); }));
    cli.add_option("--store-ms", storeMs, "milliseconds the instrument is busy after every dump")
        ->type_name("MS")
        ->check(textCheck("a whole number of milliseconds",
                          [&](const std::string& t) { return parseCount(t, 0, ignored); }));
    cli.add_option("--buffer", buffer, "size of its input buffer in bytes")
        ->type_name("BYTES")
        ->check(textCheck("a whole number of bytes",
                          [&](const std::string& t) { return parseCount(t, 0, ignored); }));

    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "veltrix-sim: " << e.what() << "\n" << kUsage;
        return kExitUsage;
    }

    // Every text below passed its check.
    o.model =
        model == "mono" ? veltrix::InstrumentModel::Veltrix : veltrix::InstrumentModel::PolyVeltrix;
    if (!osVersion.empty()) {
        parseOsVersion(osVersion, o.version);
    }
    if (!knobs.empty()) {
        parseCount(knobs, 0, o.knobMs);
    }
    if (!corruptSlot.empty()) {
        parseSlotLabel(corruptSlot, o.corruptBank, o.corruptSlot);
    }
    o.timing.mode =
        timing == "instant" ? veltrix::SimTiming::Mode::Instant : veltrix::SimTiming::Mode::Cable;
    if (!baud.empty()) {
        parseCount(baud, 1, o.timing.baud);
    }
    if (int ms = 0; !storeMs.empty() && parseCount(storeMs, 0, ms)) {
        o.timing.programStoreMs = ms;
        o.timing.comboStoreMs = ms;
        o.timing.waveStoreMs = ms;
    }
    if (!buffer.empty()) {
        parseCount(buffer, 0, o.timing.bufferBytes);
    }
    return std::nullopt;
}

struct Inbox {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::pair<std::size_t, veltrix::Bytes>> messages;
};

// What the instrument sends from its own panel, never in answer to a message.
bool isPanelMove(const veltrix::Bytes& m) {
    namespace op = veltrix::opcode;
    constexpr std::size_t kOpcodeAt = 4;
    if (m.size() <= kOpcodeAt || m[0] != veltrix::kSysExStart || m[1] != veltrix::kManufacturer ||
        m[2] != veltrix::kInstrumentId) {
        return false;
    }
    switch (m[kOpcodeAt]) {
    case op::kParameterChange:
    case op::kStepChange:
    case op::kMainSettingsChange:
    case op::kComboChange:
    case op::kProgramMode:
    case op::kComboMode:
    case op::kSelectPart:
        return true;
    default:
        return false;
    }
}

// How long the loop may wait for messages before a timer falls due or the stop and parent
// checks are due.
std::chrono::microseconds waitLimit(const veltrix::LoopScheduler& clock) {
    const auto poll = std::chrono::duration_cast<std::chrono::microseconds>(kPollInterval);
    const std::optional<std::int64_t> next = clock.usUntilNext();
    return next ? std::min(poll, std::chrono::microseconds(*next)) : poll;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (const std::optional<int> status = parse(argc, argv, options)) {
        return *status;
    }

    const ParentWatch parent(options.withParent);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    Inbox inbox;
    std::vector<std::unique_ptr<veltrix::RtMidiVirtualPorts>> endpoints;
    for (const std::string& api : veltrix::RtMidiBackend::compiledApis()) {
        std::string lower = api;
        for (auto& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (options.api != "all" && options.api != lower) {
            continue;
        }
        auto ports = std::make_unique<veltrix::RtMidiVirtualPorts>();
        const std::size_t index = endpoints.size();
        std::string whyNot;
        const bool opened = ports->open(
            api, "veltrix-sim", options.name,
            [&inbox, index](const veltrix::Bytes& m) {
                {
                    std::lock_guard lock(inbox.mutex);
                    inbox.messages.emplace_back(index, m);
                }
                inbox.ready.notify_one();
            },
            [api](const std::string& text) { std::cerr << api << ": " << text << "\n"; }, whyNot);
        if (opened) {
            std::cout << "veltrix-sim: \"" << options.name << "\" open on " << api << std::endl;
            endpoints.push_back(std::move(ports));
        } else {
            std::cerr << "veltrix-sim: " << whyNot << "\n";
        }
    }
    if (endpoints.empty()) {
        std::cerr << "veltrix-sim: no MIDI system could be used\n";
        return kExitNoPorts;
    }

    veltrix::SimulatedInstrument instrument(options.model);
    instrument.setVersion(options.version);
    instrument.corruptSlot(options.corruptBank, options.corruptSlot);
    veltrix::LoopScheduler clock;
    veltrix::TimedLink link(instrument, clock, options.timing);
    // A reply goes back where its request came from; knob moves go everywhere. The cable keeps
    // no sender with a message, so a reply goes to the endpoint the latest message came from:
    // right while one program at a time talks to the instrument, as one does with a real one.
    std::optional<std::size_t> requester;
    link.setDelivery([&endpoints, &requester](const veltrix::Bytes& m) {
        const bool everywhere = !requester || isPanelMove(m);
        for (std::size_t i = 0; i < endpoints.size(); ++i) {
            if (everywhere || *requester == i) {
                endpoints[i]->send(m);
            }
        }
    });

    int knobValue = 0;
    if (options.knobMs > 0) {
        clock.startRepeating(options.knobMs, [&instrument, &knobValue] {
            knobValue = (knobValue + 1) % kKnobRange;
            instrument.turnParameter(kKnobParameter, knobValue);
        });
    }
    while (g_stop == 0 && !parent.parentGone()) {
        std::deque<std::pair<std::size_t, veltrix::Bytes>> batch;
        {
            std::unique_lock lock(inbox.mutex);
            inbox.ready.wait_for(lock, waitLimit(clock),
                                 [&inbox] { return !inbox.messages.empty(); });
            batch.swap(inbox.messages);
        }
        for (auto& [from, message] : batch) {
            requester = from;
            link.fromEditor(message);
        }
        clock.runDue();
    }
    std::cout << "veltrix-sim: " << link.counters().summary() << std::endl;
    std::cout << "veltrix-sim: stopped" << std::endl;
    // Closing the ports waits on the MIDI server, and a JACK server that a peer left by dying
    // can keep that wait going for ever. The simulator has nothing to save: after a moment it
    // ends without waiting.
    std::thread([] {
        std::this_thread::sleep_for(kCloseLimit);
        std::_Exit(0);
    }).detach();
    return 0;
}
