/*
 * Tests SysExMonitor: how a message is rendered as text, per-direction row lists capped at
 * kMaxRows with a view told of each append and removal, and numbering when Outgoing logs sends.
 */
#include "midi/sysex_monitor.h"

#include <gtest/gtest.h>

#include "instrument/messages.h"

namespace veltrix {
namespace {

TEST(SysExMonitor, MessageText) {
    // Bytes are uppercase hex without leading zeros, joined by commas. Ten bytes print whole. An
    // 11-byte message prints its first ten, then "...(11) " with the total length.
    const std::pair<Bytes, std::string> cases[] = {
        {msg::requestEditBuffer(), "F0,1,20,1,6,F7"},
        {{0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7}, "F0,1,2,3,4,5,6,7,8,F7"},
        {{0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xF7}, "F0,1,2,3,4,5,6,7,8,9...(11) "},
        {msg::programDump(0, 5, std::string(kProgramDataSize, '\0')),
         "F0,1,20,1,2,0,5,0,0,0...(228) "},
    };
    for (const auto& [message, text] : cases) {
        EXPECT_EQ(SysExMonitor::messageText(message), text);
    }
}

// Records "T+"/"R+" plus the row number for an append, and "T-"/"R-" when the oldest row goes.
struct RecordingView : SysExMonitorView {
    std::vector<std::string> events;
    void rowAppended(MonitorDirection d, const MonitorRow& row) override {
        events.push_back((d == MonitorDirection::Transmitted ? "T+" : "R+") + row.number);
    }
    void firstRowRemoved(MonitorDirection d) override {
        events.push_back(d == MonitorDirection::Transmitted ? "T-" : "R-");
    }
};

TEST(SysExMonitor, KeepsTheLast200RowsPerDirectionAndTellsTheView) {
    SysExMonitor monitor;
    RecordingView view;
    monitor.setView(&view);
    monitor.logReceived(msg::requestMainSettings());
    // 201 sends overflow the cap by one. Row 00001 is dropped, leaving 00002 to 00201, while the
    // single received row keeps its own counter at 00001.
    for (int i = 0; i < 201; ++i) {
        monitor.logSent(msg::parameterChange(i % 128, i));
    }
    const auto& sent = monitor.rows(MonitorDirection::Transmitted);
    ASSERT_EQ(sent.size(), SysExMonitor::kMaxRows);
    EXPECT_EQ(sent.front().number, "00002");
    EXPECT_EQ(sent.front().text, "F0,1,20,1,1,1,1,0,F7");
    EXPECT_EQ(sent.back().number, "00201");
    EXPECT_EQ(monitor.rows(MonitorDirection::Received).size(), 1U);
    EXPECT_EQ(monitor.rows(MonitorDirection::Received).front(),
              (MonitorRow{"00001", "F0,1,20,1,E,F7"}));
    // One receive, 201 appends, one removal. The removal is reported after row 00201 is appended.
    ASSERT_EQ(view.events.size(), 1U + 201U + 1U);
    EXPECT_EQ(view.events[0], "R+00001");
    EXPECT_EQ(view.events[200], "T+00200");
    EXPECT_EQ(view.events[201], "T+00201");
    EXPECT_EQ(view.events[202], "T-");
}

TEST(SysExMonitor, NumberingContinuesAcrossLoggingThroughOutgoing) {
    // Outgoing logs only while monitoring is on; the counters keep counting across a pause.
    EditorState state;
    Outgoing out(state);
    SysExMonitor monitor;
    out.setLog(&monitor);
    state.sysExMonitor = true;
    out.sendSysEx(msg::requestEditBuffer());
    state.sysExMonitor = false;
    // This send is made while monitoring is off and adds no row. The third send becomes the second
    // row, numbered 00002.
    out.sendSysEx(msg::requestEditBuffer());
    state.sysExMonitor = true;
    out.sendSysEx(msg::requestMainSettings());
    const auto& rows = monitor.rows(MonitorDirection::Transmitted);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[1], (MonitorRow{"00002", "F0,1,20,1,E,F7"}));
}

} // namespace
} // namespace veltrix
