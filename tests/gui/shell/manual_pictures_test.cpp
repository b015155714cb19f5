// Pictures of the main window for the user manual (docs/manual): the editor as it stands after
// a Program was chosen in the bank list, with its menus, toolbar and status bar.

#include <QApplication>
#include <QLabel>

#include "manual_content.h"
#include "shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

TEST_F(Shell, MainWindowDrawsItsManualPicture) {
    MainWindow& main = startAndWait();
    main.resize(1280, 860);
    nameAndReadBanks(*harness, simulator->instrument());
    ASSERT_TRUE(chooseProgram(*harness, 2));
    // The status bar shows the last message sent to the instrument.
    EXPECT_FALSE(main.findChild<QLabel*>(QStringLiteral("StatA"))->text().isEmpty());
    saveManualPicture(framedPicture(&main), QStringLiteral("main-window"));
}

} // namespace
} // namespace veltrix::testing
