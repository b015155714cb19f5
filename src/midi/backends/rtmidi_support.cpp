/*
 * Helpers shared by the RtMidi backend and the virtual ports. They give short names for RtMidi
 * APIs and list the compiled APIs without the dummy one. They trim RtMidi's error texts, and they
 * shut an output down in order. ErrorSink::callback is the plain function RtMidi calls; it hands
 * on to report, which either keeps the first report of a capture or passes it to the port's error
 * callback.
 */
#include "midi/backends/rtmidi_support.h"

#include <chrono>
#include <thread>

namespace veltrix::rtmidi {

// Known APIs get the short names that RtMidiVirtualPorts::open compares its api argument with; any
// other API falls back to RtMidi's own display name.
std::string apiName(RtMidi::Api api) {
    switch (api) {
    case RtMidi::LINUX_ALSA:
        return "ALSA";
    case RtMidi::UNIX_JACK:
        return "JACK";
    case RtMidi::MACOSX_CORE:
        return "CoreMIDI";
    case RtMidi::WINDOWS_MM:
        return "WinMM";
    default:
        return RtMidi::getApiDisplayName(api);
    }
}

std::vector<RtMidi::Api> usableApis() {
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    // The dummy API has no devices, so a build with no real API gives an empty list.
    std::erase(apis, RtMidi::RTMIDI_DUMMY);
    return apis;
}

std::string readable(const std::string& text) {
    const auto colon = text.find(": ");
    // Only a prefix with "::" before the first ": " is cut: "RtMidiIn::openPort: no device" gives
    // "no device", while "error: x" stays whole.
    if (colon != std::string::npos && text.substr(0, colon).find("::") != std::string::npos) {
        return text.substr(colon + 2);
    }
    return text;
}

void ErrorSink::callback(RtMidiError::Type type, const std::string& text, void* self) {
    // Called from C code and RtMidi's threads: nothing may escape.
    try {
        static_cast<ErrorSink*>(self)->report(type, text);
    } catch (...) {
    }
}

void ErrorSink::report(RtMidiError::Type type, const std::string& text) {
    // Debug warnings are dropped whether capturing or not.
    if (type == RtMidiError::DEBUG_WARNING) {
        return;
    }
    MidiInputPort::ErrorCallback forward;
    {
        std::lock_guard lock(m_mutex);
        if (m_capturing) {
            // Only the first report of a capture is kept; later ones in the same capture are
            // neither kept nor forwarded.
            if (m_captured.empty()) {
                m_captured = readable(text);
            }
            return;
        }
        // The callback is copied under the lock and called after it is released, so a forward that
        // calls capture or forwardTo does not block on the non-recursive m_mutex.
        forward = m_forward;
    }
    if (forward) {
        forward(readable(text));
    }
}

void retireOutput(std::unique_ptr<RtMidiOut>& out) {
    if (!out) {
        return;
    }
    // Long enough for a process cycle pre-empted on a busy machine to end.
    constexpr std::chrono::milliseconds kJackCycleGrace{100};
    try {
        // Only JACK outputs wait out the grace; other APIs are deleted right after closing.
        const bool jack = out->getCurrentApi() == RtMidi::UNIX_JACK;
        out->closePort();
        if (jack) {
            std::this_thread::sleep_for(kJackCycleGrace);
        }
    } catch (...) { // RtMidiError among them
    }
    // Outside the try, so the object is deleted even when closePort or getCurrentApi threw.
    out.reset();
}

} // namespace veltrix::rtmidi
