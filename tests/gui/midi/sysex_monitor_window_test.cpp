/*
 * Tests the SysEx monitor window against a SysExMonitor log. The window lists what was sent and
 * received in two lists, each row holding a running number and the message in hex. It follows the
 * log as entries are added, starting with any logged before it existed. A second test checks the
 * layout when the window is resized and that closing only hides it.
 */
#include "midi/ui/sysex_monitor_window.h"

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "instrument/messages.h"

namespace veltrix {
namespace {

// A missing row gives an empty list, so a comparison fails instead of reading through null.
QStringList rowText(const QTreeWidget* list, int row) {
    const auto* item = list->topLevelItem(row);
    return item == nullptr ? QStringList{} : QStringList{item->text(0), item->text(1)};
}

TEST(SysExMonitorWindow, ShowsBothListsAndFollowsTheMonitor) {
    SysExMonitor monitor;
    // The window picks up this entry when it is built, so it shows as row 0 with number 00001.
    monitor.logSent(msg::requestEditBuffer()); // logged before the window exists
    SysExMonitorWindow window(monitor);
    EXPECT_EQ(window.objectName(), "DebugSyx");
    EXPECT_EQ(window.windowTitle(), "Debug Sysex");
    QStringList captions;
    for (auto* l : window.findChildren<QLabel*>()) {
        captions << l->text();
    }
    EXPECT_TRUE(captions.contains("Transmitted Sysex commands"));
    EXPECT_TRUE(captions.contains("Received Sysex commands"));

    auto* sent = window.findChild<QTreeWidget*>("lstTransmitted");
    auto* received = window.findChild<QTreeWidget*>("lstReceived");
    ASSERT_TRUE(sent && received);
    EXPECT_EQ(rowText(sent, 0), (QStringList{"00001", "F0,1,20,1,6,F7"}));

    monitor.logReceived(msg::programDump(0, 5, std::string(kProgramDataSize, '\0')));
    // A long message shows only its first bytes, followed by "..." and a count in brackets.
    EXPECT_EQ(rowText(received, 0), (QStringList{"00001", "F0,1,20,1,2,0,5,0,0,0...(228) "}));

    // After 200 more sends the log holds 201 entries, but the list keeps 200: the oldest row goes,
    // and numbering carries on from 00002 to 00201. The received list is untouched.
    for (int i = 0; i < 200; ++i) {
        monitor.logSent(msg::requestMainSettings());
    }
    EXPECT_EQ(sent->topLevelItemCount(), 200);
    EXPECT_EQ(rowText(sent, 0).front(), "00002");
    EXPECT_EQ(rowText(sent, 199).front(), "00201");
    EXPECT_EQ(received->topLevelItemCount(), 1);
}

TEST(SysExMonitorWindow, ListsShareTheWidthAndTheNumberColumnKeepsItsWidth) {
    SysExMonitor monitor;
    SysExMonitorWindow window(monitor);
    window.resize(800, 400);
    window.show();
    QApplication::processEvents();
    auto* sent = window.findChild<QTreeWidget*>("lstTransmitted");
    auto* received = window.findChild<QTreeWidget*>("lstReceived");
    // The number column keeps this width when the window grows, while the two lists share the
    // extra width.
    const int numberWidth = sent->columnWidth(0);
    EXPECT_NEAR(sent->width(), received->width(), 2);
    EXPECT_GT(sent->width(), 800 / 2 - 40);
    window.resize(1200, 500);
    QApplication::processEvents();
    EXPECT_EQ(sent->columnWidth(0), numberWidth);
    EXPECT_GT(sent->width(), 1200 / 2 - 40);
    EXPECT_GT(sent->height(), 400);
    window.close();
    // The window object still exists after close; it is only hidden.
    EXPECT_FALSE(window.isVisible()); // closing hides; the window lives on
}

} // namespace
} // namespace veltrix
