#include "midi/port_layer.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

#include "instrument/messages.h"

namespace veltrix {

namespace {

constexpr std::uint8_t kControllerFirst = 0xB0;
constexpr std::uint8_t kControllerLast = 0xBF;

bool isController(std::uint8_t status) {
    return status >= kControllerFirst && status <= kControllerLast;
}

std::uint8_t byteOr0(const Bytes& m, std::size_t i) {
    return i < m.size() ? m[i] : 0;
}

// A thru path passes channel and real-time messages. The bytes of a SysEx cut short (F0 or F7
// first) or a message without a status byte would reach the instrument as a broken SysEx.
bool passesThru(const Bytes& m) {
    constexpr std::uint8_t kFirstStatus = 0x80;
    return m.front() >= kFirstStatus && m.front() != kSysExStart && m.front() != kSysExEnd;
}

} // namespace

// What a backend's thread has received and the UI thread has not yet taken. One hand-over is
// on its way at a time and takes everything that arrived until it runs, so a flood costs the
// event loop one task per turn, not one per message.
struct InputInbox {
    std::mutex mutex;
    std::deque<Bytes> messages;  // guarded by mutex; filled on the backend's thread
    std::size_t bytes = 0;       // guarded by mutex: the bytes of `messages`
    bool handOverPosted = false; // guarded by mutex
    InputLoss lost;              // guarded by mutex; taken by the hand-over
    // Written on the UI thread, read on the backend's: statuses dropped before queuing.
    std::array<std::atomic<bool>, 256> drop{};

    // On the backend's thread. True when a hand-over has to be posted.
    bool put(const Bytes& message) {
        if (message.empty() || drop[message.front()].load(std::memory_order_relaxed)) {
            return false;
        }
        std::lock_guard lock(mutex);
        if (messages.size() >= kMaxWaitingMessages || bytes + message.size() > kMaxWaitingBytes) {
            ++(message.size() >= kMinSysExSize ? lost.sysEx : lost.shortMessages);
        } else {
            messages.push_back(message);
            bytes += message.size();
        }
        return !std::exchange(handOverPosted, true);
    }

    // On the UI thread.
    std::deque<Bytes> take(InputLoss& loss) {
        std::lock_guard lock(mutex);
        std::deque<Bytes> batch;
        batch.swap(messages);
        bytes = 0;
        handOverPosted = false;
        loss = std::exchange(lost, InputLoss{});
        return batch;
    }
};

const char* connectionLabel(Connection c) {
    switch (c) {
    case Connection::InstrumentInput:
        return kInstrumentInputLabel;
    case Connection::KeyboardInput:
        return kKeyboardInputLabel;
    case Connection::InstrumentOutput:
        return kInstrumentOutputLabel;
    }
    return "";
}

PortLayer::PortLayer(MidiBackend& backend, InstrumentData& data, Outgoing& outgoing, Post post)
    : m_backend(backend), m_data(data), m_outgoing(outgoing), m_post(std::move(post)),
      m_self(std::make_shared<PortLayer*>(this)) {}

PortLayer::~PortLayer() {
    closePorts();
    m_self.reset();
}

std::vector<std::string> PortLayer::withProblemsShown(std::vector<MidiDeviceInfo> devices) {
    // Every MIDI system that could not be used is told in one message, not one dialog each.
    // Only when none at all can be used does the message wait for the user: a machine without
    // an ALSA sequencer but with JACK must still start and open its ports unattended.
    std::string problems;
    for (const auto& problem : m_backend.takeProblems()) {
        problems += (problems.empty() ? "" : "\r\n") + problem;
    }
    if (!problems.empty()) {
        m_unusableSystems += (m_unusableSystems.empty() ? "" : "\r\n") + problems;
        if (m_backend.noSystemUsable()) {
            if (m_callbacks.showMessage) {
                m_callbacks.showMessage(problems);
            }
        } else if (m_callbacks.systemsUnusable) {
            m_callbacks.systemsUnusable(m_unusableSystems);
        }
    }
    std::vector<std::string> names;
    names.reserve(devices.size() + 1);
    for (auto& d : devices) {
        names.push_back(std::move(d.name));
    }
    return names;
}

std::vector<std::string> PortLayer::inputDeviceNames() {
    return withProblemsShown(m_backend.inputDevices());
}

std::vector<std::string> PortLayer::outputDeviceNames() {
    auto names = withProblemsShown(m_backend.outputDevices());
    names.insert(names.begin(), kDefaultOutputName);
    return names;
}

void PortLayer::report(Connection which, const std::string& text) {
    if (m_callbacks.showMessage) {
        m_callbacks.showMessage(std::string(connectionLabel(which)) + "\n" + text);
    }
}

void PortLayer::openInput(Connection which, int index) {
    Input& in = input(which);
    ++in.generation;
    const unsigned generation = in.generation;
    std::weak_ptr<PortLayer*> self = m_self;
    Post post = m_post;
    // These run on the backend's thread: they only hand the work to the UI thread.
    auto inbox = std::make_shared<InputInbox>();
    in.inbox = inbox;
    in.lost = InputLoss{};
    in.filter.fill(false);
    in.filter[kMidiTick] = true;
    in.filter[kMidiActiveSensing] = true;
    in.filter[kMidiClock] = !m_settings.clockSensing;
    shareFilter(in);
    auto onMessage = [self, post, which, generation, inbox](const Bytes& message) {
        if (!inbox->put(message)) {
            return;
        }
        post([self, which, generation, inbox]() {
            InputLoss loss;
            const std::deque<Bytes> batch = inbox->take(loss);
            for (const Bytes& m : batch) {
                if (auto layer = self.lock()) {
                    (*layer)->receive(which, generation, m);
                }
            }
            if (auto layer = self.lock();
                layer && (*layer)->input(which).generation == generation) {
                (*layer)->reportLoss(which, loss);
            }
        });
    };
    auto onError = [self, post, which, generation](const std::string& text) {
        post([self, which, generation, text]() {
            if (auto layer = self.lock();
                layer && (*layer)->input(which).generation == generation) {
                (*layer)->report(which, text);
            }
        });
    };
    in.port = m_backend.openInput(index, std::move(onMessage), std::move(onError));
    if (!in.port) {
        in.filter.fill(false);
        in.inbox.reset();
        report(which, kInterfaceNotSet);
    }
}

void PortLayer::shareFilter(Input& in) {
    if (in.inbox) {
        for (std::size_t s = 0; s < in.filter.size(); ++s) {
            in.inbox->drop[s].store(in.filter[s], std::memory_order_relaxed);
        }
    }
}

void PortLayer::reportLoss(Connection which, const InputLoss& loss) {
    if (loss.shortMessages == 0 && loss.sysEx == 0) {
        return;
    }
    Input& in = input(which);
    in.lost.shortMessages += loss.shortMessages;
    in.lost.sysEx += loss.sysEx;
    // A lost dump or name is never silent: what was received is incomplete.
    std::string text = std::to_string(loss.shortMessages + loss.sysEx) +
                       " incoming messages were lost: the editor could not take them in time";
    if (loss.sysEx > 0) {
        text +=
            " (" + std::to_string(loss.sysEx) + " SysEx among them: receive what you need again)";
    }
    report(which, text + ".");
}

std::size_t PortLayer::waitingMessages(Connection which) const {
    const Input& in = input(which);
    if (!in.inbox) {
        return 0;
    }
    std::lock_guard lock(in.inbox->mutex);
    return in.inbox->messages.size();
}

InputLoss PortLayer::lost(Connection which) const {
    return input(which).lost;
}

void PortLayer::closeInput(Input& in) {
    ++in.generation; // whatever this port posted and is still on its way is dropped
    if (in.port) {
        in.port->close();
        in.port.reset();
    }
    in.filter.fill(false);
    in.inbox.reset();
}

void PortLayer::openPorts() {
    closePorts();
    openInput(Connection::InstrumentInput, m_settings.inputIndex);
    if (m_settings.keyboardActive && m_settings.keyboardIndex != m_settings.inputIndex) {
        openInput(Connection::KeyboardInput, m_settings.keyboardIndex);
    } else {
        m_settings.keyboardActive = false;
    }
    // Output list position 0 is the default device, which is the backend's first device.
    const int device = m_settings.outputIndex <= 0 ? 0 : m_settings.outputIndex - 1;
    std::weak_ptr<PortLayer*> self = m_self;
    Post post = m_post;
    const unsigned generation = ++m_outputGeneration;
    m_output = m_backend.openOutput(device, [self, post, generation](const std::string& text) {
        post([self, generation, text]() {
            if (auto layer = self.lock(); layer && (*layer)->m_outputGeneration == generation) {
                (*layer)->report(Connection::InstrumentOutput, text);
            }
        });
    });
    if (!m_output) {
        report(Connection::InstrumentOutput, kInterfaceNotSet);
    }
    m_outgoing.setOutput(m_output.get());
}

void PortLayer::closePorts() {
    // Whatever answers on the ports opened next has yet to say which model it is.
    m_data.state.reportedModel.reset();
    closeInput(m_instrument);
    closeInput(m_keyboard);
    m_outgoing.setOutput(nullptr);
    ++m_outputGeneration;
    if (m_output) {
        m_output->close();
        m_output.reset();
    }
}

bool PortLayer::inputOpen() const {
    return m_instrument.port && m_instrument.port->isOpen();
}

bool PortLayer::keyboardOpen() const {
    return m_keyboard.port && m_keyboard.port->isOpen();
}

bool PortLayer::outputOpen() const {
    return m_output && m_output->isOpen();
}

void PortLayer::setClockFilter(bool on) {
    m_instrument.filter[kMidiClock] = on;
    shareFilter(m_instrument);
}

bool PortLayer::filtered(Connection which, std::uint8_t status) const {
    return input(which).filter[status];
}

void PortLayer::receive(Connection which, unsigned generation, const Bytes& message) {
    const Input& in = input(which);
    if (message.empty() || generation != in.generation || !in.port) {
        return;
    }
    if (in.filter[message.front()] || !m_delivering) {
        return;
    }
    if (which == Connection::KeyboardInput) {
        handleKeyboardMessage(message);
    } else {
        handleInstrumentMessage(message);
    }
}

void PortLayer::handleInstrumentMessage(const Bytes& message) {
    if (message.size() >= kMinSysExSize) {
        if (!m_data.state.offlineEditing && m_callbacks.sysExFromInstrument) {
            m_callbacks.sysExFromInstrument(message);
        }
        return;
    }
    const std::uint8_t status = message[0];
    if (m_settings.polyThru) {
        // Forwarded as it came: a short message keeps its own length on the way out.
        if (m_output && passesThru(message)) {
            m_output->send(message);
        }
        if (isController(status) && m_callbacks.queueShortMessage) {
            m_callbacks.queueShortMessage(status, byteOr0(message, 1), byteOr0(message, 2));
        }
    }
    if (!m_settings.clockSensing) {
        return;
    }
    if (status == kMidiClock) {
        clockTick();
    } else if (status == kMidiContinue || status == kMidiStart) {
        // A start plays from the top, a continue from where it stopped; the instrument counts
        // its clocks from the next step either way.
        m_clock.reset();
        m_running = true;
        if (m_callbacks.stepPointersShown) {
            m_callbacks.stepPointersShown(true);
        }
    } else if (status == kMidiStop) {
        m_running = false;
        if (m_callbacks.stepPointersShown) {
            m_callbacks.stepPointersShown(false);
        }
    }
}

void PortLayer::clockTick() {
    const int part = m_data.state.currentPart;
    const int divide =
        (part >= 0 && part < kPartCount)
            ? m_data.editBuffers[static_cast<std::size_t>(part)][kClockDivideParameter]
            : 0;
    const int step = m_clock.clock(divide, m_data.state.sequenceLength);
    if (m_callbacks.stepPointerMoved) {
        m_callbacks.stepPointerMoved(step);
    }
}

void PortLayer::handleKeyboardMessage(const Bytes& message) {
    // A SysEx from a keyboard is nothing the instrument should get in pieces, nor a note to
    // show: only channel and real-time messages take the thru path.
    if (message.front() == kSysExStart) {
        return;
    }
    const std::uint8_t status = message[0];
    const std::uint8_t data1 = byteOr0(message, 1);
    const std::uint8_t data2 = byteOr0(message, 2);
    if (m_callbacks.queueShortMessage) {
        m_callbacks.queueShortMessage(status, data1, data2);
    }
    if (m_output && passesThru(message)) {
        m_output->send(message);
    }
    if (m_callbacks.keyboardLevel) {
        m_callbacks.keyboardLevel(data2);
    }
}

void PortLayer::sequencerStart() {
    m_outgoing.sendShort(kMidiStart, 0, 0);
}

void PortLayer::sequencerStop() {
    m_outgoing.sendShort(kMidiStop, 0, 0);
}

void PortLayer::sequencerContinue() {
    m_outgoing.sendShort(kMidiContinue, 0, 0);
}

void PortLayer::sequencerReset() {
    m_outgoing.sendIfOnline(msg::sequencerReset());
    m_clock.reset();
    if (m_callbacks.resetButtonsReleased) {
        m_callbacks.resetButtonsReleased();
    }
}

} // namespace veltrix
