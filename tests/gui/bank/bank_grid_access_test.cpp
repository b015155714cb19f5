// A bank grid with the keyboard and a screen reader: every row reads as its slot and name, the
// columns are named, the grid is named after its bank, and Enter renames as a double click does.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/ui/bank_grid.h"

namespace veltrix {
namespace {

// Returns the table side of the widget's accessibility interface. It returns null when Qt gives no
// interface or the interface is no table, so callers can tell a missing table from a missing cell.
QAccessibleTableInterface* tableOf(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a != nullptr ? a->tableInterface() : nullptr;
}

// Gives the name a screen reader reads for one cell. The placeholder strings make a missing table
// or cell show up in the failed expectation, instead of a crash on a null pointer.
QString cellName(QWidget* w, int row, int column) {
    QAccessibleTableInterface* table = tableOf(w);
    if (table == nullptr) {
        return QStringLiteral("<no table>");
    }
    QAccessibleInterface* cell = table->cellAt(row, column);
    return cell != nullptr ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>");
}

TEST(BankGridAccess, EveryCellReadsAsItsSlotAndNameWithoutTheBlanks) {
    struct Case {
        int bank;
        int row;
        std::string name;
        const char* spoken;
    };
    // Each case pairs a stored name with what is read. Bank 2, row 6 reads "Bank C slot 007": the
    // bank letter counts from A at 0, and the slot number is the row plus one, padded to three
    // digits.
    const std::vector<Case> cases = {
        {0, 0, "Fat Bass", "Bank A slot 001 Fat Bass"},
        {2, 6, "", "Bank C slot 007"},              // an empty slot: no trailing blank
        {3, 127, "  Pad  ", "Bank D slot 128 Pad"}, // blanks around the name are not read
        {1, 41, "Lead & Co", "Bank B slot 042 Lead & Co"},
    };
    for (const Case& c : cases) {
        BankGrid grid(ProgramDragSource::BankGrid, c.bank);
        grid.rows().setName(c.row, padName(c.name));
        // The label column and the name column must both read the same full text, so a reader
        // landing on either cell hears the slot and the name together.
        for (int column : {BankGridModel::kLabelColumn, BankGridModel::kNameColumn}) {
            EXPECT_EQ(cellName(&grid, c.row, column).toStdString(), c.spoken)
                << "bank " << c.bank << " row " << c.row << " column " << column;
        }
        // What is seen stays as it was.
        EXPECT_EQ(grid.rows().index(c.row, BankGridModel::kNameColumn).data().toString(),
                  QString::fromStdString(padName(c.name)));
    }
}

TEST(BankGridAccess, ARenamedSlotAndAnotherBankReadTheNewText) {
    BankGrid grid(ProgramDragSource::LibraryBank, 0);
    grid.rows().setName(4, padName("Old"));
    // Renaming the same row twice checks that the accessible name follows the newest text, not one
    // kept from the first rename.
    grid.rows().setName(4, padName("New Name"));
    EXPECT_EQ(cellName(&grid, 4, 1), "Bank A slot 005 New Name");
    // Switching the bank changes only the letter. Row 4 still reads slot 005 with the name already
    // in the model.
    grid.setBank(2);
    EXPECT_EQ(cellName(&grid, 4, 1), "Bank C slot 005 New Name");
}

TEST(BankGridAccess, ColumnsAreNamedAndTheGridAfterItsBankUnlessItsWindowNamesIt) {
    BankGrid grid(ProgramDragSource::LibraryBank, 2);
    QAccessibleTableInterface* table = tableOf(&grid);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columnDescription(0), "Slot");
    EXPECT_EQ(table->columnDescription(1), "Name");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&grid)->text(QAccessible::Name), "Bank C");
    grid.setBank(1); // the library's grid shows one bank after another
    EXPECT_EQ(grid.accessibleName(), "Bank B");

    // A grid whose accessible name was set from outside keeps it across setBank. The library grid
    // above instead takes its name from its bank.
    BankGrid combo(ProgramDragSource::BankGrid, 0);
    combo.setAccessibleName(QStringLiteral("Combo Bank A"));
    combo.setBank(1);
    EXPECT_EQ(combo.accessibleName(), "Combo Bank A") << "a window's own name stays";
}

TEST(BankGridAccess, ExtraColumnsReadTheirHeaderAndTextAfterTheSlot) {
    BankGrid grid(ProgramDragSource::BankGrid, 0);
    grid.rows().setName(4, padName("Split"));
    // The two extra columns come after the label and name columns, so extra 0 is column 2 and
    // extra 1 is column 3. Extra 0 gives empty text under an empty header, which is why column 2
    // reads only the slot and the name.
    grid.rows().setExtraColumns(
        2,
        [](int row, int extra) { return extra == 0 ? QString() : QStringLiteral("B%1").arg(row); },
        {QString(), QStringLiteral("Part 1")});
    QAccessibleTableInterface* table = tableOf(&grid);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columnDescription(3), "Part 1");
    // The extra column's header and text follow a comma after the name: "Part 1" and "B4" for row
    // 4.
    EXPECT_EQ(cellName(&grid, 4, 3), "Bank A slot 005 Split, Part 1 B4");
    EXPECT_EQ(cellName(&grid, 4, 2), "Bank A slot 005 Split") << "a spacer column adds nothing";
}

class EnterInGrid : public ::testing::Test {
protected:
    // The grid is shown, exposed and given focus before any key is sent, so that key clicks reach
    // it. Each row is named "Sound n", so the rename box has known text.
    void SetUp() override {
        grid = std::make_unique<BankGrid>(ProgramDragSource::BankGrid, 0);
        grid->resize(240, 400);
        grid->rows().setNames([](int row) { return padName("Sound " + std::to_string(row)); });
        // Records each finished rename with its row and text, so a test can check that one Enter
        // gives exactly one rename.
        QObject::connect(grid.get(), &BankGrid::renameFinished,
                         [this](int r, const QString& t) { renamed.emplace_back(r, t); });
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        grid->setFocus();
    }
    std::unique_ptr<BankGrid> grid;
    std::vector<std::pair<int, QString>> renamed;
};

TEST_F(EnterInGrid, EnterOpensTheRenameBoxOverTheSelectedSlotAndEnterAgainKeepsTheName) {
    // Return and keypad Enter go through the same steps. The renamed list is cleared on each pass,
    // so its count checks only that pass.
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        renamed.clear();
        grid->selectRow(5);
        // Row 5 is selected and Down makes row 6 current. That is why the box must hold "Sound 6"
        // and sit on row 6's name cell.
        QTest::keyClick(grid.get(), Qt::Key_Down); // moved there by the keyboard
        QTest::keyClick(grid.get(), enter);
        ASSERT_TRUE(grid->isRenaming()) << "key " << enter;
        QLineEdit* box = grid->renameBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), "Sound 6");
        // Only the vertical centres are compared, so the box may differ from the cell in width or
        // x as long as it lies on the same row.
        EXPECT_EQ(box->geometry().center().y(),
                  grid->visualRect(grid->rows().index(6, 1)).center().y());
        box->selectAll();
        QTest::keyClicks(box, "Warm Pad");
        QTest::keyClick(box, enter);
        EXPECT_FALSE(grid->isRenaming());
        ASSERT_EQ(renamed.size(), 1U);
        EXPECT_EQ(renamed[0], std::make_pair(6, QStringLiteral("Warm Pad")));
        EXPECT_TRUE(grid->hasFocus()) << "the keyboard is back in the grid";
    }
}

// Enter with no row selected opens no box. After a row is selected, setRenameEnabled(false) still
// keeps Enter from opening it.
TEST_F(EnterInGrid, EnterDoesNothingWithoutASelectedSlotOrWhereRenamingIsOff) {
    QTest::keyClick(grid.get(), Qt::Key_Return);
    EXPECT_FALSE(grid->isRenaming()) << "nothing selected";
    grid->selectRow(3);
    grid->setRenameEnabled(false);
    QTest::keyClick(grid.get(), Qt::Key_Return);
    EXPECT_FALSE(grid->isRenaming());
    EXPECT_TRUE(renamed.empty());
}

} // namespace
} // namespace veltrix
