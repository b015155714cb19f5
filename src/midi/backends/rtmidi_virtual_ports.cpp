/*
 * Opens one virtual input and one virtual output port on a single RtMidi API, as clients named
 * with " in" and " out" added. Incoming messages and RtMidi errors are passed on to the caller's
 * callbacks. Impl holds the callbacks, one ErrorSink per port so that each capture sees only its
 * own port's reports, and the two RtMidi objects. open runs each step that can fail inside a
 * capture, stops at the first report and tears down whatever it made. close serves as the cleanup
 * for the destructor, for a repeated open and for a failed one.
 */
#include "midi/backends/rtmidi_virtual_ports.h"

#include "midi/backends/rtmidi_support.h"

namespace veltrix {

using rtmidi::ErrorSink;

struct RtMidiVirtualPorts::Impl {
    MidiInputPort::MessageCallback onMessage;
    ErrorSink inSink;
    ErrorSink outSink;
    std::unique_ptr<RtMidiIn> in;
    std::unique_ptr<RtMidiOut> out;

    // RtMidi's message callback. Null or empty messages are skipped, and an exception from
    // onMessage is swallowed so that it cannot unwind into RtMidi's thread.
    static void onMidi(double, std::vector<unsigned char>* message, void* self) {
        if (message == nullptr || message->empty()) {
            return;
        }
        try {
            static_cast<Impl*>(self)->onMessage(Bytes(message->begin(), message->end()));
        } catch (...) {
        }
    }
};

RtMidiVirtualPorts::RtMidiVirtualPorts() : m_impl(std::make_unique<Impl>()) {}

RtMidiVirtualPorts::~RtMidiVirtualPorts() {
    close();
}

bool RtMidiVirtualPorts::open(const std::string& api, const std::string& clientName,
                              const std::string& portName, MidiInputPort::MessageCallback onMessage,
                              MidiInputPort::ErrorCallback onError, std::string& whyNot) {
    close();
    RtMidi::Api chosen = RtMidi::UNSPECIFIED;
    // Only a name that apiName produces for a usable API selects it; any other text leaves
    // UNSPECIFIED.
    for (RtMidi::Api a : rtmidi::usableApis()) {
        if (rtmidi::apiName(a) == api) {
            chosen = a;
        }
    }
    if (chosen == RtMidi::UNSPECIFIED) {
        whyNot = api + ": not available in this build";
        return false;
    }
    Impl& d = *m_impl;
    d.onMessage = std::move(onMessage);
    // onError is copied for the input sink and moved into the output sink, so both ports report to
    // the same callback.
    d.inSink.forwardTo(onError);
    d.outSink.forwardTo(std::move(onError));
    try {
        d.in = std::make_unique<RtMidiIn>(chosen, clientName + " in");
        d.in->setErrorCallback(&ErrorSink::callback, &d.inSink);
        d.out = std::make_unique<RtMidiOut>(chosen, clientName + " out");
        d.out->setErrorCallback(&ErrorSink::callback, &d.outSink);
        // Asking for the port count makes a client that could not reach its server say so.
        d.inSink.capture();
        d.in->getPortCount();
        std::string why = d.inSink.release();
        if (why.empty()) {
            // The message callback is set only after the client has shown it can reach its server,
            // and before the port is opened.
            d.in->setCallback(&Impl::onMidi, &d);
            // All three false: SysEx, timing and active-sensing messages are passed through rather
            // than filtered.
            d.in->ignoreTypes(false, false, false);
            d.inSink.capture();
            d.in->openVirtualPort(portName);
            why = d.inSink.release();
        }
        if (why.empty()) {
            d.outSink.capture();
            d.out->openVirtualPort(portName);
            why = d.outSink.release();
        }
        // Any captured report fails the whole open and removes both ports, so isOpen is true only
        // for a complete pair.
        if (!why.empty()) {
            whyNot = api + ": " + why;
            close();
            return false;
        }
        return true;
    } catch (const RtMidiError& e) {
        whyNot = api + ": " + rtmidi::readable(e.getMessage());
        close();
        return false;
    }
}

bool RtMidiVirtualPorts::send(const Bytes& message) {
    // False when closed or for an empty message; of the errors, only a thrown RtMidiError makes it
    // false.
    if (!m_impl->out || message.empty()) {
        return false;
    }
    try {
        m_impl->out->sendMessage(message.data(), message.size());
        return true;
    } catch (const RtMidiError&) {
        return false;
    }
}

void RtMidiVirtualPorts::close() {
    try {
        if (m_impl->in) {
            // Cancelled before the input is deleted, so no incoming message calls into Impl while
            // the input is being destroyed.
            m_impl->in->cancelCallback();
        }
    } catch (...) {
    }
    m_impl->in.reset();
    // retireOutput closes the output and, on JACK, waits before deleting it.
    rtmidi::retireOutput(m_impl->out);
}

bool RtMidiVirtualPorts::isOpen() const {
    return m_impl->in && m_impl->out;
}

} // namespace veltrix
