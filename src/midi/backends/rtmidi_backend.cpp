#include "midi/backends/rtmidi_backend.h"

#include <chrono>
#include <set>
#include <utility>

#include "midi/backends/rtmidi_jack_connection.h"
#include "midi/backends/rtmidi_support.h"

namespace veltrix {

namespace {

using rtmidi::ErrorSink;

// Large enough for a whole bulk burst of knob moves between two turns of the event loop.
constexpr unsigned kInputQueueSize = 1024;
constexpr const char* kInputPortName = "Veltrix In";
constexpr const char* kOutputPortName = "Veltrix Out";
// The longest wait for JACK to put a connection in force or take it out; a server forces its
// graph switch after its client time-out (half a second unless set otherwise).
constexpr std::chrono::milliseconds kJackSettleLimit{2000};

struct PortEntry {
    RtMidi::Api api;
    unsigned number;
    std::string name;
};

// The port's number may have changed since the list was made: find it again by name.
int locate(RtMidi& midi, ErrorSink& sink, const PortEntry& entry) {
    sink.capture();
    int found = -1;
    const unsigned count = midi.getPortCount();
    if (entry.number < count && midi.getPortName(entry.number) == entry.name) {
        found = static_cast<int>(entry.number);
    } else {
        for (unsigned i = 0; i < count && found < 0; ++i) {
            if (midi.getPortName(i) == entry.name) {
                found = static_cast<int>(i);
            }
        }
    }
    sink.release();
    return found;
}

// The JACK connection of an open port, to wait for when it is made and when it goes.
struct JackLink {
    std::string device; // empty: not a JACK port
    std::string client;
    const char* port = "";

    void settle(bool connected) const {
        if (!device.empty()) {
            rtmidi::waitForJackConnection(device, client, port, connected, kJackSettleLimit);
        }
    }
};

// Makes the client, finds the entry's port again and opens it under our port name. prepare()
// sets the client up before the port opens. RtMidi's exceptions become false.
template <typename Midi, typename Make, typename Prepare>
bool openOnNewClient(std::unique_ptr<Midi>& midi, ErrorSink& sink, const PortEntry& entry,
                     const char* portName, JackLink& link, Make make, Prepare prepare) {
    try {
        midi = make();
        midi->setErrorCallback(&ErrorSink::callback, &sink);
        prepare(*midi);
        const int number = locate(*midi, sink, entry);
        if (number < 0) {
            return false;
        }
        sink.capture();
        midi->openPort(static_cast<unsigned>(number), portName);
        sink.release();
        if (!midi->isPortOpen()) {
            return false;
        }
        if (entry.api == RtMidi::UNIX_JACK) {
            link.device = entry.name;
            link.port = portName;
            link.settle(true);
        }
        return true;
    } catch (const std::exception&) { // RtMidiError among them
        return false;
    }
}

class RtInputPort : public MidiInputPort {
public:
    RtInputPort(MessageCallback onMessage, ErrorCallback onError)
        : m_onMessage(std::move(onMessage)) {
        m_sink.forwardTo(std::move(onError));
    }
    ~RtInputPort() override { close(); }

    bool open(const PortEntry& entry, const std::string& clientName) {
        m_link = {{}, clientName};
        return openOnNewClient(
            m_midi, m_sink, entry, kInputPortName, m_link,
            [&] { return std::make_unique<RtMidiIn>(entry.api, clientName, kInputQueueSize); },
            [this](RtMidiIn& midi) {
                // Installed before opening, so nothing is queued where no one reads it; SysEx,
                // clock and sensing are all wanted (the port layer filters).
                midi.setCallback(&RtInputPort::onMidi, this);
                midi.ignoreTypes(false, false, false);
            });
    }

    void close() override {
        if (!m_midi) {
            return;
        }
        try {
            m_midi->closePort();
            m_midi->cancelCallback();
        } catch (...) {
        }
        m_midi.reset();
        m_link.settle(false);
        m_link = {};
    }
    [[nodiscard]] bool isOpen() const override { return m_midi && m_midi->isPortOpen(); }

private:
    static void onMidi(double, std::vector<unsigned char>* message, void* self) {
        if (message == nullptr || message->empty()) {
            return;
        }
        try {
            static_cast<RtInputPort*>(self)->m_onMessage(Bytes(message->begin(), message->end()));
        } catch (...) {
        }
    }

    MessageCallback m_onMessage;
    ErrorSink m_sink;
    std::unique_ptr<RtMidiIn> m_midi;
    JackLink m_link;
};

class RtOutputPort : public MidiOutputPort {
public:
    explicit RtOutputPort(MidiInputPort::ErrorCallback onError) {
        m_sink.forwardTo(std::move(onError));
    }
    ~RtOutputPort() override { close(); }

    bool open(const PortEntry& entry, const std::string& clientName) {
        m_link = {{}, clientName};
        return openOnNewClient(
            m_midi, m_sink, entry, kOutputPortName, m_link,
            [&] { return std::make_unique<RtMidiOut>(entry.api, clientName); }, [](RtMidiOut&) {});
    }

    bool send(const Bytes& message) override {
        if (!isOpen() || message.empty()) {
            return false;
        }
        try {
            m_midi->sendMessage(message.data(), message.size());
            return true;
        } catch (const RtMidiError&) {
            return false;
        }
    }
    void close() override {
        if (!m_midi) {
            return;
        }
        rtmidi::retireOutput(m_midi);
        m_link.settle(false);
        m_link = {};
    }
    [[nodiscard]] bool isOpen() const override { return m_midi && m_midi->isPortOpen(); }

private:
    ErrorSink m_sink;
    std::unique_ptr<RtMidiOut> m_midi;
    JackLink m_link;
};

} // namespace

struct RtMidiBackend::Impl {
    // One client per API and direction, kept for enumeration so that a JACK client is not
    // made and dropped at every look at the lists.
    struct Lister {
        RtMidi::Api api;
        std::unique_ptr<RtMidiIn> in;
        std::unique_ptr<RtMidiOut> out;
        ErrorSink inSink;
        ErrorSink outSink;
        bool unavailable = false;
    };

    std::string clientName;
    std::vector<std::unique_ptr<Lister>> listers;
    std::vector<PortEntry> inputs;
    std::vector<PortEntry> outputs;
    std::vector<std::string> problems;
    std::set<std::string> reported;
    int usableAtLastLook = -1; // APIs that listed their ports at the last look; -1: no look yet

    void problem(RtMidi::Api api, const std::string& text) {
        const std::string line = rtmidi::apiName(api) + ": " + rtmidi::readable(text);
        if (reported.insert(line).second) {
            problems.push_back(line);
        }
    }

    // An API whose client cannot even be made (no ALSA sequencer in the kernel) stays out for
    // the rest of the run; a JACK server that is not running is asked again at every look.
    template <typename Midi>
    RtMidi* client(std::unique_ptr<Midi>& midi, ErrorSink& sink, Lister& l) {
        if (!midi && !l.unavailable) {
            try {
                midi = std::make_unique<Midi>(l.api, clientName);
                midi->setErrorCallback(&ErrorSink::callback, &sink);
            } catch (const RtMidiError& e) {
                midi.reset();
                l.unavailable = true;
                problem(l.api, e.getMessage());
            }
        }
        return midi.get();
    }

    std::vector<PortEntry> enumerate(bool wantInputs) {
        std::vector<PortEntry> list;
        usableAtLastLook = 0;
        for (auto& l : listers) {
            ErrorSink& sink = wantInputs ? l->inSink : l->outSink;
            RtMidi* midi = wantInputs ? client(l->in, sink, *l) : client(l->out, sink, *l);
            if (midi == nullptr) {
                continue;
            }
            try {
                sink.capture();
                const unsigned count = midi->getPortCount();
                std::vector<PortEntry> found;
                for (unsigned i = 0; i < count; ++i) {
                    std::string name = midi->getPortName(i);
                    // Our own open ports are no devices to choose.
                    if (!name.empty() && name.rfind(clientName, 0) != 0) {
                        found.push_back({l->api, i, std::move(name)});
                    }
                }
                const std::string why = sink.release();
                if (!why.empty()) {
                    problem(l->api, why);
                } else {
                    ++usableAtLastLook;
                }
                list.insert(list.end(), found.begin(), found.end());
            } catch (const RtMidiError& e) {
                sink.release();
                problem(l->api, e.getMessage());
            }
        }
        return list;
    }

    // A device number is its place in the last list made; with no list yet, one is made now.
    const PortEntry* listed(bool wantInputs, int device) {
        std::vector<PortEntry>& list = wantInputs ? inputs : outputs;
        if (list.empty()) {
            list = enumerate(wantInputs);
        }
        if (device < 0 || device >= static_cast<int>(list.size())) {
            return nullptr;
        }
        return &list[static_cast<std::size_t>(device)];
    }

    std::vector<MidiDeviceInfo> describe(const std::vector<PortEntry>& entries) const {
        const bool several = listers.size() > 1;
        std::vector<MidiDeviceInfo> info;
        for (const auto& e : entries) {
            const std::string api = rtmidi::apiName(e.api);
            info.push_back({several ? e.name + " (" + api + ")" : e.name, api});
        }
        return info;
    }
};

RtMidiBackend::RtMidiBackend(std::string clientName) : m_impl(std::make_unique<Impl>()) {
    m_impl->clientName = std::move(clientName);
    for (RtMidi::Api api : rtmidi::usableApis()) {
        auto l = std::make_unique<Impl::Lister>();
        l->api = api;
        m_impl->listers.push_back(std::move(l));
    }
}

RtMidiBackend::~RtMidiBackend() = default;

std::vector<std::string> RtMidiBackend::compiledApis() {
    std::vector<std::string> names;
    for (RtMidi::Api api : rtmidi::usableApis()) {
        names.push_back(rtmidi::apiName(api));
    }
    return names;
}

std::vector<MidiDeviceInfo> RtMidiBackend::inputDevices() {
    m_impl->inputs = m_impl->enumerate(true);
    return m_impl->describe(m_impl->inputs);
}

std::vector<MidiDeviceInfo> RtMidiBackend::outputDevices() {
    m_impl->outputs = m_impl->enumerate(false);
    return m_impl->describe(m_impl->outputs);
}

std::unique_ptr<MidiInputPort> RtMidiBackend::openInput(int device,
                                                        MidiInputPort::MessageCallback onMessage,
                                                        MidiInputPort::ErrorCallback onError) {
    const PortEntry* entry = m_impl->listed(true, device);
    if (entry == nullptr) {
        return nullptr;
    }
    auto port = std::make_unique<RtInputPort>(std::move(onMessage), std::move(onError));
    if (!port->open(*entry, m_impl->clientName)) {
        return nullptr;
    }
    return port;
}

std::unique_ptr<MidiOutputPort> RtMidiBackend::openOutput(int device,
                                                          MidiInputPort::ErrorCallback onError) {
    const PortEntry* entry = m_impl->listed(false, device);
    if (entry == nullptr) {
        return nullptr;
    }
    auto port = std::make_unique<RtOutputPort>(std::move(onError));
    if (!port->open(*entry, m_impl->clientName)) {
        return nullptr;
    }
    return port;
}

bool RtMidiBackend::noSystemUsable() const {
    return m_impl->usableAtLastLook == 0;
}

std::vector<std::string> RtMidiBackend::takeProblems() {
    return std::exchange(m_impl->problems, {});
}

} // namespace veltrix
