#pragma once

// MIDI seam: a backend lists devices and opens ports. Input ports deliver whole messages
// (a complete SysEx, or a short message of 1 to 3 bytes) through a callback. Backends may call
// the callback on their own thread; the port layer hands every message to the UI thread
// before anything else sees it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "instrument/bytes.h"

namespace veltrix {

struct MidiDeviceInfo {
    std::string name; // shown in the port lists, with the API where there are several
    std::string api;  // "ALSA", "JACK", "Virtual", ...
};

class MidiInputPort {
public:
    using MessageCallback = std::function<void(const Bytes&)>;
    using ErrorCallback = std::function<void(const std::string&)>;
    virtual ~MidiInputPort() = default;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
};

class MidiOutputPort {
public:
    virtual ~MidiOutputPort() = default;
    virtual bool send(const Bytes& message) = 0; // false when the message could not be sent
    virtual void close() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
};

class MidiBackend {
public:
    virtual ~MidiBackend() = default;
    // Each call enumerates afresh; the device numbers of openInput/openOutput are positions in
    // the list returned last.
    virtual std::vector<MidiDeviceInfo> inputDevices() = 0;
    virtual std::vector<MidiDeviceInfo> outputDevices() = 0;
    // Both return null when the device cannot be opened; the caller reports that. onError is
    // for errors of the open port, and may be called on any thread.
    virtual std::unique_ptr<MidiInputPort> openInput(int device,
                                                     MidiInputPort::MessageCallback onMessage,
                                                     MidiInputPort::ErrorCallback onError) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput(int device,
                                                       MidiInputPort::ErrorCallback onError) = 0;
    // Problems met while enumerating (a MIDI system that is not available), each reported
    // once and then forgotten.
    virtual std::vector<std::string> takeProblems() { return {}; }
    // True when, at the last look at the lists, not one of the computer's MIDI systems could be
    // used; then the user must be told before anything else.
    [[nodiscard]] virtual bool noSystemUsable() const { return false; }
};

} // namespace veltrix
