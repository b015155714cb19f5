#pragma once

// Puts the devices of two backends into one list: the first backend's devices, then the
// second's. The app uses it to list the in-process simulated instrument before the system's
// MIDI devices, so the editor can be tried without hardware.

#include <utility>

#include "midi/midi_backend.h"

namespace veltrix {

class CombinedMidiBackend : public MidiBackend {
public:
    // Neither is owned; either may be null.
    CombinedMidiBackend(MidiBackend* first, MidiBackend* second);

    std::vector<MidiDeviceInfo> inputDevices() override;
    std::vector<MidiDeviceInfo> outputDevices() override;
    std::unique_ptr<MidiInputPort> openInput(int device, MidiInputPort::MessageCallback onMessage,
                                             MidiInputPort::ErrorCallback onError) override;
    std::unique_ptr<MidiOutputPort> openOutput(int device,
                                               MidiInputPort::ErrorCallback onError) override;
    std::vector<std::string> takeProblems() override;
    [[nodiscard]] bool noSystemUsable() const override;

private:
    // How many devices the first backend had at the last enumeration of one direction.
    struct Split {
        int firstCount = 0;
        bool listed = false;
    };

    std::vector<MidiDeviceInfo> listBoth(bool inputs);
    // The backend a combined device number belongs to, and the number it has there; a null
    // backend for a number no backend has.
    std::pair<MidiBackend*, int> route(int device, bool inputs);

    MidiBackend* m_first;
    MidiBackend* m_second;
    Split m_inputs;
    Split m_outputs;
};

} // namespace veltrix
