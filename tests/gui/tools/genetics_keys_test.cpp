// The genetics window from the keyboard: the arrow keys choose a parent as a click does (and
// audition it), and Enter in the exclusion grid switches the current row as a click does.

#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "tools/ui/genetics_window.h"
#include "tools_fixture.h"

namespace veltrix::testing {
namespace {

TEST_F(Tools, GeneticsParentsFollowTheArrowKeysAndEnterExcludesARow) {
    trigger("mnuGenetics");
    GeneticsWindow* genetics = harness->geneticsWindow();
    ASSERT_NE(genetics, nullptr);
    auto* daddy = in<QListView>(genetics, "lstDaddy");
    in<QPushButton>(genetics, "cmdDadBank_B")->click();
    clickRow(daddy, 4);
    received.clear();

    daddy->setFocus();
    QApplication::processEvents();
    QTest::keyClick(daddy, Qt::Key_Down); // B006, the high sound
    EXPECT_EQ(daddy->currentIndex().row(), 5);
    EXPECT_EQ(wholeProgramSends(), 1) << "the parent reached by the keys is auditioned";
    EXPECT_EQ(instrumentData(), high.data);

    auto* grid = in<QTableView>(genetics, "grdExclude");
    auto mark = [grid](int row) { return grid->model()->index(row, 1).data().toString(); };
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(16, 2));
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(grid, enter);
        EXPECT_EQ(mark(16), QStringLiteral("X")) << "key " << enter;
        EXPECT_TRUE(genetics->exclusions().test(16));
        QTest::keyClick(grid, enter);
        EXPECT_EQ(mark(16), QString()) << "again: included again";
    }
    EXPECT_EQ(mark(15), QString());
}

} // namespace
} // namespace veltrix::testing
