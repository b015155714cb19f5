#pragma once

// The system's MIDI devices through RtMidi: every API RtMidi was built with (ALSA and JACK on
// Linux), all their devices in one list, each name followed by its API when there are
// several. A MIDI system that cannot be used (no ALSA sequencer, no JACK server) is reported
// through takeProblems() and simply contributes no devices; RtMidi's exceptions never leave
// this class.

#include <memory>

#include "midi/midi_backend.h"

namespace veltrix {

class RtMidiBackend : public MidiBackend {
public:
    explicit RtMidiBackend(std::string clientName = "Veltrix Editor");
    ~RtMidiBackend() override;
    RtMidiBackend(const RtMidiBackend&) = delete;
    RtMidiBackend& operator=(const RtMidiBackend&) = delete;

    // "ALSA", "JACK", ... in RtMidi's order of preference.
    [[nodiscard]] static std::vector<std::string> compiledApis();

    std::vector<MidiDeviceInfo> inputDevices() override;
    std::vector<MidiDeviceInfo> outputDevices() override;
    std::unique_ptr<MidiInputPort> openInput(int device, MidiInputPort::MessageCallback onMessage,
                                             MidiInputPort::ErrorCallback onError) override;
    std::unique_ptr<MidiOutputPort> openOutput(int device,
                                               MidiInputPort::ErrorCallback onError) override;
    std::vector<std::string> takeProblems() override;
    [[nodiscard]] bool noSystemUsable() const override;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace veltrix
