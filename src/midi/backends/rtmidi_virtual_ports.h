#pragma once

// A pair of virtual MIDI ports (one in, one out) that other programs connect to, on one RtMidi
// API. The simulated instrument program shows itself to the editor with these.

#include <memory>
#include <string>

#include "midi/midi_backend.h"

namespace veltrix {

class RtMidiVirtualPorts {
public:
    RtMidiVirtualPorts();
    ~RtMidiVirtualPorts();
    RtMidiVirtualPorts(const RtMidiVirtualPorts&) = delete;
    RtMidiVirtualPorts& operator=(const RtMidiVirtualPorts&) = delete;

    // api is one of RtMidiBackend::compiledApis(). Messages arrive on RtMidi's thread. On
    // failure returns false and says why in whyNot.
    bool open(const std::string& api, const std::string& clientName, const std::string& portName,
              MidiInputPort::MessageCallback onMessage, MidiInputPort::ErrorCallback onError,
              std::string& whyNot);
    bool send(const Bytes& message);
    void close();
    [[nodiscard]] bool isOpen() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace veltrix
