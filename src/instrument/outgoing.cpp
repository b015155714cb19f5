/*
 * Every outgoing MIDI message goes through here. SysEx is recorded as the last message, copied to
 * the log while the monitor is on, and echoed as hex in field A. Short messages go straight to the
 * port with none of that.
 */
#include "instrument/outgoing.h"

#include <cstdio>

#include "midi/midi_backend.h"

namespace veltrix {

bool Outgoing::sendSysEx(const Bytes& message) {
    // Recorded before the port check, so lastMessage holds it even when nothing could be sent.
    m_last = message;
    const bool sent = m_output != nullptr && m_output->send(message);
    if (m_state.sysExMonitor && m_log != nullptr) {
        m_log->logSent(message);
    }
    return sent;
}

void Outgoing::sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    if (m_output == nullptr) {
        return;
    }
    // Status F8 and above is a one-byte real-time message. C0 and D0 channel messages take one
    // data byte, and the others take two.
    if (status >= 0xF8) {
        m_output->send(Bytes{status});
        return;
    }
    const std::uint8_t kind = status & 0xF0;
    if (kind == 0xC0 || kind == 0xD0) {
        m_output->send(Bytes{status, data1});
    } else {
        m_output->send(Bytes{status, data1, data2});
    }
}

void Outgoing::sendIfOnline(const Bytes& message) {
    if (m_state.offlineEditing) {
        m_last = message;
    } else {
        sendSysEx(message);
    }
    showMessage(message);
}

std::string Outgoing::hexText(const Bytes& message) {
    std::string out = " ";
    char buf[4];
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(message[i]));
        out += buf;
    }
    return out;
}

void Outgoing::showMessage(const Bytes& message) {
    if (m_statusA) {
        m_statusA(hexText(message));
    }
}

} // namespace veltrix
