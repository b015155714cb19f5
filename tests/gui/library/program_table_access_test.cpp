// The librarian's grids with the keyboard and a screen reader: Enter on the current row does
// what a double click does, and each row reads as one sentence.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "library/ui/program_table.h"

namespace veltrix {
namespace {

// Builds a ProgramTableModel over a three-row source and a ProgramTableView over that model, then
// checks two things: through Qt's accessibility table interface, what each cell is read as;
// through key clicks, which Return and Enter presses emit the view's doubleClicked signal. Each
// test makes its own model and view from source(). The names are padded to sixteen characters, and
// the second is all spaces, so row 1 tests a row with an empty name.
const QStringList kNames = {QStringLiteral("Fat Bass        "), QStringLiteral("                "),
                            QStringLiteral("Strings         ")};

// The first function gives the row count, 3 here. The second gives a cell's text: column 0 is the
// row number zero-padded to three digits (row 0 gives "001"), and any other column is the padded
// name. The third member is left empty, and spoken, when given, is moved in last.
ProgramTableModel::Source source(std::function<QString(int)> spoken = {}) {
    return {[] { return static_cast<int>(kNames.size()); },
            [](int row, int column) {
                return column == 0 ? QStringLiteral("%1").arg(row + 1, 3, 10, QLatin1Char('0'))
                                   : kNames[row];
            },
            {},
            std::move(spoken)};
}

TEST(ProgramTableAccess, RowsReadAsTheirTextsOrAsTheWindowSaysThem) {
    struct Case {
        bool ownWords;
        int row;
        const char* spoken;
    };
    // Without a spoken function a cell reads as the row's texts trimmed and joined, so row 0 gives
    // "001 Fat Bass". With one, that function's text is read instead.
    const std::vector<Case> cases = {
        {false, 0, "001 Fat Bass"}, // the row's texts without their padding
        {false, 1, "002"},          // an empty name adds nothing
        {true, 2, "Snapshot 003 Strings"},
    };
    for (const Case& c : cases) {
        ProgramTableModel model({QStringLiteral("No."), QStringLiteral("Name")},
                                source(c.ownWords ? std::function<QString(int)>([](int row) {
                                    // For row 2 this gives "Snapshot 003 " from the arg of 3,
                                    // followed by the trimmed "Strings".
                                    return QStringLiteral("Snapshot 00%1 ").arg(row + 1) +
                                           kNames[row].trimmed();
                                })
                                                  : std::function<QString(int)>()));
        ProgramTableView view;
        view.setModel(&model);
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(&view)->tableInterface();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->columnDescription(1), "Name");
        // Both cells of a row must read as the same whole-row sentence.
        for (int column : {0, 1}) {
            EXPECT_EQ(table->cellAt(c.row, column)->text(QAccessible::Name).toStdString(), c.spoken)
                << "row " << c.row << " column " << column;
        }
    }
}

TEST(ProgramTableAccess, EnterOnTheCurrentRowActsAsADoubleClickAndOtherwiseNot) {
    ProgramTableModel model({QStringLiteral("No."), QStringLiteral("Name")}, source());
    ProgramTableView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    QSignalSpy doubled(&view, &QAbstractItemView::doubleClicked);

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool acts;
    };
    // Only unmodified Return and keypad Enter act; Return with Shift or with Control must not emit
    // doubleClicked.
    const std::vector<Case> cases = {
        {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true}, // the keypad's Enter comes with its flag
        {Qt::Key_Return, Qt::ShiftModifier, false},
        {Qt::Key_Return, Qt::ControlModifier, false},
    };
    // The current row is 2, so each press that acts must report row 2.
    view.setCurrentIndex(model.index(2, 1));
    for (const Case& c : cases) {
        // Cleared for each case so the count reflects that one key press alone.
        doubled.clear();
        QTest::keyClick(&view, c.key, c.mods);
        ASSERT_EQ(doubled.count(), c.acts ? 1 : 0) << c.key << " " << c.mods;
        if (c.acts) {
            EXPECT_EQ(doubled.at(0).at(0).value<QModelIndex>().row(), 2);
        }
    }
}

} // namespace
} // namespace veltrix
