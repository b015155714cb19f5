// The picture of the SysEx monitor in the user manual, from a real exchange: with Sysex
// Commands ticked, the request for the edit buffer and the instrument's answer are listed.

#include <QImage>
#include <QTreeWidget>

#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

TEST_F(Shell, ManualPictureOfTheSysExMonitorFromARealExchange) {
    MainWindow& main = startAndWait();
    main.resize(1280, 800);
    trigger("mnuSysexCommands");
    QAction* monitorMenu = action("mnuSysexMonitor");
    ASSERT_NE(monitorMenu, nullptr);
    ASSERT_TRUE(monitorMenu->isVisible());
    monitorMenu->trigger();
    QWidget* w = harness->sysExMonitorWindow();
    ASSERT_NE(w, nullptr);
    auto* sent = w->findChild<QTreeWidget*>(QStringLiteral("lstTransmitted"));
    auto* received = w->findChild<QTreeWidget*>(QStringLiteral("lstReceived"));
    ASSERT_TRUE(sent != nullptr && received != nullptr);
    const int sentBefore = sent->topLevelItemCount();
    trigger("getprgPL"); // Receive Current Program
    ASSERT_TRUE(QTest::qWaitFor([&] { return received->topLevelItemCount() > 0; }, 5000));
    ASSERT_GT(sent->topLevelItemCount(), sentBefore);
    EXPECT_TRUE(sent->topLevelItem(sent->topLevelItemCount() - 1)->text(1).startsWith("F0"));
    EXPECT_TRUE(
        received->topLevelItem(received->topLevelItemCount() - 1)->text(1).startsWith("F0"));
    w->resize(700, 260);
    QApplication::processEvents();
    saveManualPicture(w->grab().toImage(), QStringLiteral("sysex-monitor"));
}

} // namespace
} // namespace veltrix::testing
