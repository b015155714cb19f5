/*
 * Turns each logged message into a numbered row for its direction and keeps each direction's list
 * to its newest kMaxRows rows. An attached view is told of every append and every removal.
 */
#include "midi/sysex_monitor.h"

#include <algorithm>
#include <cstdio>

namespace veltrix {

std::string SysExMonitor::messageText(const Bytes& message) {
    std::string text;
    char buf[8];
    const std::size_t shown = std::min(message.size(), kShownBytes);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) {
            text += ',';
        }
        // Each byte is written in uppercase hex without padding, so 0x0F shows as F and 0xF0 as
        // F0.
        std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(message[i]));
        text += buf;
    }
    if (message.size() > kShownBytes) {
        text += "...(" + std::to_string(message.size()) + ") ";
    }
    return text;
}

void SysExMonitor::log(MonitorDirection direction, const Bytes& message) {
    const std::size_t i = index(direction);
    ++m_counters[i];
    char number[24];
    std::snprintf(number, sizeof number, "%05ld", m_counters[i]);
    MonitorRow row{number, messageText(message)};
    m_rows[i].push_back(row);
    if (m_view != nullptr) {
        m_view->rowAppended(direction, row);
    }
    // The view hears of the new row before the oldest is removed, so it briefly holds kMaxRows + 1
    // rows.
    if (m_rows[i].size() > kMaxRows) {
        m_rows[i].pop_front();
        if (m_view != nullptr) {
            m_view->firstRowRemoved(direction);
        }
    }
}

} // namespace veltrix
