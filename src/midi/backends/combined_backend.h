#pragma once

// Puts the devices of two backends into one list: the first backend's devices, then the
// second's. The app uses it to list the in-process simulated instrument before the system's
// MIDI devices, so the editor can be tried without hardware.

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

private:
    MidiBackend* m_first;
    MidiBackend* m_second;
    // How many devices the first backend had at the last enumeration of each direction.
    int m_firstInputs = 0;
    int m_firstOutputs = 0;
    bool m_inputsListed = false;
    bool m_outputsListed = false;
};

} // namespace veltrix
