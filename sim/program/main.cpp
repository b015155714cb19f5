// veltrix-sim: the simulated instrument on virtual MIDI ports, so the editor (or any other
// MIDI program) can talk to it over a real MIDI transport. Runs until SIGINT or SIGTERM.
//
//   veltrix-sim [--api jack|alsa|all] [--model poly|mono] [--version b11,b12,b13,b14]
//               [--name PORTNAME] [--knobs MS] [--corrupt-slot B005] [--with-parent]
//               [--timing cable|instant] [--baud N] [--store-ms MS] [--buffer BYTES]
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
    "usage: veltrix-sim [--api jack|alsa|all] [--model poly|mono] [--version b11,b12,b13,b14] "
    "[--name PORTNAME] [--knobs MS] [--corrupt-slot B005] [--with-parent] "
    "[--timing cable|instant] [--baud N] [--store-ms MS] [--buffer BYTES]\n";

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
    const int number = std::stoi(label.substr(1));
    if (number < 1 || number > veltrix::kSlotsPerBank) {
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

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--api" && hasValue) {
            o.api = argv[++i];
        } else if (arg == "--model" && hasValue) {
            const std::string m = argv[++i];
            if (m != "poly" && m != "mono") {
                return false;
            }
            o.model = m == "mono" ? veltrix::InstrumentModel::Veltrix
                                  : veltrix::InstrumentModel::PolyVeltrix;
        } else if (arg == "--version" && hasValue) {
            std::istringstream in(argv[++i]);
            std::string part;
            for (auto& byte : o.version) {
                if (!std::getline(in, part, ',')) {
                    return false;
                }
                byte = static_cast<std::uint8_t>(std::stoi(part) & 0x7F);
            }
        } else if (arg == "--name" && hasValue) {
            o.name = argv[++i];
        } else if (arg == "--knobs" && hasValue) {
            o.knobMs = std::stoi(argv[++i]);
        } else if (arg == "--with-parent") {
            o.withParent = true;
        } else if (arg == "--corrupt-slot" && hasValue) {
            if (!parseSlotLabel(argv[++i], o.corruptBank, o.corruptSlot)) {
                return false;
            }
        } else if (arg == "--timing" && hasValue) {
            const std::string t = argv[++i];
            if (t != "cable" && t != "instant") {
                return false;
            }
            o.timing.mode = t == "instant" ? veltrix::SimTiming::Mode::Instant
                                           : veltrix::SimTiming::Mode::Cable;
        } else if (arg == "--baud" && hasValue) {
            if (!parseCount(argv[++i], 1, o.timing.baud)) {
                return false;
            }
        } else if (arg == "--store-ms" && hasValue) {
            int ms = 0;
            if (!parseCount(argv[++i], 0, ms)) {
                return false;
            }
            o.timing.programStoreMs = ms;
            o.timing.comboStoreMs = ms;
            o.timing.waveStoreMs = ms;
        } else if (arg == "--buffer" && hasValue) {
            if (!parseCount(argv[++i], 0, o.timing.bufferBytes)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return o.api == "all" || o.api == "jack" || o.api == "alsa";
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
    try {
        if (!parse(argc, argv, options)) {
            std::cerr << kUsage;
            return kExitUsage;
        }
    } catch (const std::exception&) {
        std::cerr << "veltrix-sim: bad number in the options\n";
        return kExitUsage;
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
