#pragma once

// The sending side every store and window goes through. It does not decide about OFF-LINE
// editing: callers build a message, then call sendIfOnline(), which sends it only while
// OfflineEditing is off and in either case shows it in status field A.

#include <cstdint>
#include <functional>
#include <string>

#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix {

class MidiOutputPort;

// Receives a copy of every SysEx message that is sent, for the SysEx monitor.
class SysExLog {
public:
    virtual ~SysExLog() = default;
    virtual void logSent(const Bytes& message) = 0;
    virtual void logReceived(const Bytes& message) = 0;
};

class Outgoing {
public:
    explicit Outgoing(EditorState& state) : m_state(state) {}

    // The output port the port layer has open, or null. Not owned.
    void setOutput(MidiOutputPort* port) { m_output = port; }
    [[nodiscard]] MidiOutputPort* output() const { return m_output; }
    void setLog(SysExLog* log) { m_log = log; }
    [[nodiscard]] SysExLog* log() const { return m_log; }
    // Status field A of the main window; unset until the main window exists.
    void setStatusA(std::function<void(const std::string&)> show) { m_statusA = std::move(show); }

    // Sends the complete message, records it as the last message and logs it when the
    // SysEx monitor is on. No offline check. False when no output is open or the output
    // refused the message.
    bool sendSysEx(const Bytes& message);
    // One channel or real-time message; data bytes past the status are dropped for
    // single-byte real-time statuses.
    void sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

    // Records the message as built; sends it unless OFF-LINE editing is on; shows it in field A.
    void sendIfOnline(const Bytes& message);

    // Field A: a blank, then every byte in upper-case hex without leading zeros, comma-separated.
    void showMessage(const Bytes& message);
    [[nodiscard]] static std::string hexText(const Bytes& message);

    [[nodiscard]] const Bytes& lastMessage() const { return m_last; }

private:
    EditorState& m_state;
    MidiOutputPort* m_output = nullptr;
    SysExLog* m_log = nullptr;
    std::function<void(const std::string&)> m_statusA;
    Bytes m_last;
};

} // namespace veltrix
