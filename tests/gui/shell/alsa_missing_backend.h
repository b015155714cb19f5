#pragma once

// A MIDI system that cannot be used, as on a computer without an ALSA sequencer: no ports, no
// port opens, and one problem told the first time it is asked.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "midi/midi_backend.h"

namespace veltrix::testing {

struct AlsaMissingBackend : MidiBackend {
    bool noneUsable = false; // whether no other MIDI system is left either
    bool told = false;
    std::vector<MidiDeviceInfo> inputDevices() override { return {}; }
    std::vector<MidiDeviceInfo> outputDevices() override { return {}; }
    std::unique_ptr<MidiInputPort> openInput(int, MidiInputPort::MessageCallback,
                                             MidiInputPort::ErrorCallback) override {
        return nullptr;
    }
    std::unique_ptr<MidiOutputPort> openOutput(int, MidiInputPort::ErrorCallback) override {
        return nullptr;
    }
    std::vector<std::string> takeProblems() override {
        return std::exchange(told, true) ? std::vector<std::string>{}
                                         : std::vector<std::string>{"ALSA: no sequencer"};
    }
    [[nodiscard]] bool noSystemUsable() const override { return noneUsable; }
};

} // namespace veltrix::testing
