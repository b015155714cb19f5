#pragma once

// In-process MIDI devices: each device appears in both port lists under the same number.
// What the editor sends to a device goes to the device's receiver; what the device sends
// arrives at every input port that has it open. Everything runs on the caller's thread.

#include <memory>
#include <string>
#include <vector>

#include "midi/midi_backend.h"

namespace veltrix {

class VirtualMidiBackend : public MidiBackend {
public:
    using Receiver = std::function<void(const Bytes&)>;

    VirtualMidiBackend();
    ~VirtualMidiBackend() override;

    // Returns the device number.
    int addDevice(const std::string& name, Receiver receiver = {});
    void setReceiver(int device, Receiver receiver);
    [[nodiscard]] int deviceCount() const;

    // The device sends a message: every input port open on it receives it.
    void sendFromDevice(int device, const Bytes& message);
    // An error notification on every port open on the device.
    void raiseError(int device, const std::string& text);
    // Makes opening the device fail (a device that is busy or gone).
    void setUnavailable(int device, bool unavailable);
    [[nodiscard]] int openInputCount(int device) const;
    [[nodiscard]] bool outputOpen(int device) const;

    std::vector<MidiDeviceInfo> inputDevices() override;
    std::vector<MidiDeviceInfo> outputDevices() override;
    std::unique_ptr<MidiInputPort> openInput(int device, MidiInputPort::MessageCallback onMessage,
                                             MidiInputPort::ErrorCallback onError) override;
    std::unique_ptr<MidiOutputPort> openOutput(int device,
                                               MidiInputPort::ErrorCallback onError) override;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace veltrix
