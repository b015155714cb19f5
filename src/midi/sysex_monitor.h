#pragma once

// The SysEx monitor's model: one list of sent and one of received messages, each row a
// running number and the first bytes of the message. Counters run for the whole session, so
// switching monitoring off and on again continues the numbering.

#include <array>
#include <deque>
#include <string>

#include "instrument/outgoing.h"

namespace veltrix {

enum class MonitorDirection { Transmitted = 0, Received = 1 };

struct MonitorRow {
    std::string number; // five digits, "00001" for the first row
    std::string text;
    bool operator==(const MonitorRow&) const = default;
};

// The monitor window, told about each change so it need not rebuild its lists.
class SysExMonitorView {
public:
    virtual ~SysExMonitorView() = default;
    virtual void rowAppended(MonitorDirection direction, const MonitorRow& row) = 0;
    virtual void firstRowRemoved(MonitorDirection direction) = 0;
};

class SysExMonitor : public SysExLog {
public:
    static constexpr std::size_t kMaxRows = 200;
    static constexpr std::size_t kShownBytes = 10;

    // Up to the first ten bytes in hexadecimal, then "...(n) " for longer messages.
    [[nodiscard]] static std::string messageText(const Bytes& message);

    void logSent(const Bytes& message) override { log(MonitorDirection::Transmitted, message); }
    void logReceived(const Bytes& message) override { log(MonitorDirection::Received, message); }

    [[nodiscard]] const std::deque<MonitorRow>& rows(MonitorDirection direction) const {
        return m_rows[index(direction)];
    }
    [[nodiscard]] long counter(MonitorDirection direction) const {
        return m_counters[index(direction)];
    }

    // Not owned; null when no window shows the monitor.
    void setView(SysExMonitorView* view) { m_view = view; }

private:
    static std::size_t index(MonitorDirection d) { return static_cast<std::size_t>(d); }
    void log(MonitorDirection direction, const Bytes& message);

    std::array<std::deque<MonitorRow>, 2> m_rows;
    std::array<long, 2> m_counters{};
    SysExMonitorView* m_view = nullptr;
};

} // namespace veltrix
