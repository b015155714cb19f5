#pragma once

// Shared by the RtMidi backend and the RtMidi virtual ports: API names and an error sink that
// takes RtMidi's error reports instead of letting it throw or print.

#include <RtMidi.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "midi/midi_backend.h"

namespace veltrix::rtmidi {

std::string apiName(RtMidi::Api api);
std::vector<RtMidi::Api> usableApis();
// RtMidi prefixes its texts with the function that failed; the user needs only the reason.
std::string readable(const std::string& text);

// Installed with setErrorCallback. While capturing, the first report is kept for the caller
// that is opening or enumerating; afterwards reports go to the port's error callback. RtMidi
// may report from its own thread.
class ErrorSink {
public:
    static void callback(RtMidiError::Type type, const std::string& text, void* self);

    void capture() {
        std::lock_guard lock(m_mutex);
        m_captured.clear();
        m_capturing = true;
    }
    // Ends capturing and returns what was reported meanwhile (empty: all went well).
    std::string release() {
        std::lock_guard lock(m_mutex);
        m_capturing = false;
        return std::move(m_captured);
    }
    void forwardTo(MidiInputPort::ErrorCallback forward) {
        std::lock_guard lock(m_mutex);
        m_forward = std::move(forward);
    }

private:
    void report(RtMidiError::Type type, const std::string& text);

    std::mutex m_mutex;
    bool m_capturing = false;
    std::string m_captured;
    MidiInputPort::ErrorCallback m_forward;
};

// Closes and deletes an output. RtMidi's JACK output frees its ring buffer before it stops the
// client's process thread, so a cycle that was already running when the port closed could
// read freed memory: the port is closed first (cycles that start later do nothing) and the
// object goes only after a grace far longer than a cycle's work.
void retireOutput(std::unique_ptr<RtMidiOut>& out);

} // namespace veltrix::rtmidi
