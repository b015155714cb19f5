// veltrix-sim: the simulated instrument on virtual MIDI ports, so the editor (or any other
// MIDI program) can talk to it over a real MIDI transport. Runs until SIGINT or SIGTERM.
//
//   veltrix-sim [--api jack|alsa|all] [--model poly|mono] [--version b11,b12,b13,b14]
//               [--name PORTNAME] [--knobs MS] [--corrupt-slot B005] [--with-parent]
//
// --knobs makes the instrument turn a knob every MS milliseconds, as a user at its panel.
// --corrupt-slot makes the instrument keep a wrong value in every Program stored into that
// slot, to try the editor's "Verify after sending" by hand.
// --with-parent makes it stop when the program that started it is gone, so a test that dies
// does not leave it running (and holding the test runner's output open).

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define VELTRIX_SIM_HAS_PARENT_CHECK 1
#endif

#include "midi/backends/rtmidi_backend.h"
#include "midi/backends/rtmidi_virtual_ports.h"
#include "sim/simulated_instrument.h"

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

struct Options {
    std::string api = "all";
    veltrix::InstrumentModel model = veltrix::InstrumentModel::PolyVeltrix;
    veltrix::SimulatedInstrument::Version version = veltrix::SimulatedInstrument::kDefaultVersion;
    std::string name = veltrix::kSimulatorName;
    int knobMs = 0;
    int corruptBank = -1;
    int corruptSlot = -1;
    bool withParent = false;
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

} // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        if (!parse(argc, argv, options)) {
            std::cerr << "usage: veltrix-sim [--api jack|alsa|all] [--model poly|mono] "
                         "[--version b11,b12,b13,b14] [--name PORTNAME] [--knobs MS] "
                         "[--corrupt-slot B005] [--with-parent]\n";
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
    // A reply goes back where its request came from; knob moves go everywhere.
    std::size_t replyTo = endpoints.size();
    instrument.setSender([&endpoints, &replyTo](const veltrix::Bytes& m) {
        for (std::size_t i = 0; i < endpoints.size(); ++i) {
            if (replyTo == endpoints.size() || replyTo == i) {
                endpoints[i]->send(m);
            }
        }
    });

    auto nextKnob = std::chrono::steady_clock::now();
    int knobValue = 0;
    while (g_stop == 0 && !parent.parentGone()) {
        std::deque<std::pair<std::size_t, veltrix::Bytes>> batch;
        {
            std::unique_lock lock(inbox.mutex);
            inbox.ready.wait_for(lock, kPollInterval, [&inbox] { return !inbox.messages.empty(); });
            batch.swap(inbox.messages);
        }
        for (auto& [from, message] : batch) {
            replyTo = from;
            instrument.receive(message);
        }
        replyTo = endpoints.size();
        if (options.knobMs > 0 && std::chrono::steady_clock::now() >= nextKnob) {
            nextKnob += std::chrono::milliseconds(options.knobMs);
            knobValue = (knobValue + 1) % kKnobRange;
            instrument.turnParameter(kKnobParameter, knobValue);
        }
    }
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
