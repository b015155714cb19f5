/*
 * Drives a BankGrid shown on screen through mouse clicks, keys, drags and drops, and checks its
 * model, its selection and its signals. The Grid fixture builds a grid for bank index 2 (letter C)
 * and names its rows "Sound n". It records each rowEntered, selectionExtended and renameFinished
 * signal in vectors and a counter, which the tests then compare against. Clicks go to the centre
 * of a cell's visual rect on the viewport, so the grid must be shown and exposed first. One free
 * test checks bankNameFromText, which turns typed text into a stored sixteen-character name.
 */
#include "library/ui/bank_grid.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/ui/program_drag_mime.h"

namespace veltrix {
namespace {

// One rowEntered signal as recorded: the row, the column clicked and whether the selection hold
// was on. Defaulted equality lets a whole sequence be compared at once.
struct Entered {
    int row;
    int column;
    bool held;
    bool operator==(const Entered&) const = default;
};

class Grid : public ::testing::Test {
protected:
    void SetUp() override {
        grid = std::make_unique<BankGrid>(ProgramDragSource::BankGrid, 2);
        grid->resize(240, 400);
        grid->rows().setNames([](int row) { return padName("Sound " + std::to_string(row)); });
        QObject::connect(grid.get(), &BankGrid::rowEntered, [this](int r, int c, bool h) {
            entered.push_back({r, c, h});
        });
        QObject::connect(grid.get(), &BankGrid::selectionExtended, [this] { ++extended; });
        QObject::connect(grid.get(), &BankGrid::renameFinished,
                         [this](int r, const QString& t) { renamed.emplace_back(r, t); });
        grid->show();
        // The clicks below aim at on-screen cell rects, which need the grid laid out and exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    QPoint cellCentre(int row, int column = BankGridModel::kNameColumn) {
        return grid->visualRect(grid->rows().index(row, column)).center();
    }
    // Clicks the name column by default. Pass kLabelColumn as the column to click the slot label
    // instead.
    void click(int row, Qt::KeyboardModifiers mods = {}, int column = 1) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, cellCentre(row, column));
    }

    std::unique_ptr<BankGrid> grid;
    std::vector<Entered> entered;
    int extended = 0;
    std::vector<std::pair<int, QString>> renamed;
};

TEST_F(Grid, RowsShowTheSlotLabelTheStoredNameAndTheCurrentSlotInBold) {
    const BankGridModel& m = grid->rows();
    EXPECT_EQ(m.rowCount(), kSlotsPerBank);
    EXPECT_EQ(m.columnCount(), 2);
    // Row 6 of bank index 2 is labelled C007: the letter is the bank and the number is the row
    // plus one, padded to three digits. Row 127 gives C128.
    EXPECT_EQ(m.index(6, 0).data().toString(), "C007");
    EXPECT_EQ(m.index(127, 0).data().toString(), "C128");
    // The name shows as stored, blank-padded to sixteen characters and not trimmed.
    EXPECT_EQ(m.index(6, 1).data().toString(), "Sound 6         ");
    EXPECT_EQ(m.index(6, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_TRUE(m.index(6, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);

    // A name byte above 127 is Latin-1 on screen.
    grid->rows().setName(3, std::string("Cr\xe8me          "));
    // Byte 0xE8 in the stored name must show as the single character è, the Latin-1 reading of
    // that byte.
    EXPECT_EQ(m.index(3, 1).data().toString(), QString::fromUtf8("Crème          "));

    // Only one row is bold at a time. Moving the bold to row 7 takes the font role from row 6
    // altogether, so row 6 reads as invalid rather than as a non-bold font.
    grid->rows().setBoldRow(6);
    EXPECT_TRUE(m.index(6, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(m.index(6, 1).data(Qt::FontRole).value<QFont>().bold());
    grid->rows().setBoldRow(7);
    EXPECT_FALSE(m.index(6, 1).data(Qt::FontRole).isValid()) << "leaving a row clears its bold";
    EXPECT_TRUE(m.index(7, 1).data(Qt::FontRole).value<QFont>().bold());

    // The library's grid shows one bank after another.
    grid->setBank(0);
    EXPECT_EQ(m.index(6, 0).data().toString(), "A007");

    // The Combo bank window's part columns: texts from the owner, centred.
    grid->rows().setExtraColumns(4,
                                 [](int row, int c) { return QString("%1/%2").arg(row).arg(c); });
    // Four extra columns make six in all. The lambda receives the extra index, so column 4 is
    // extra 2 and row 9 shows "9/2".
    EXPECT_EQ(m.columnCount(), 6);
    EXPECT_EQ(m.index(9, 4).data().toString(), "9/2");
    EXPECT_EQ(m.index(9, 4).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

TEST_F(Grid, EveryClickEntersItsRowAgainAndTheHoldIsPassedOn) {
    click(17);
    // A second click on the same row must emit rowEntered again, so the owner can call the slot up
    // a second time.
    click(17); // the same row again: the owner calls the slot up again
    click(20, {}, BankGridModel::kLabelColumn);
    // With the hold on, selectRow still emits rowEntered, but with held true, and the row becomes
    // the anchor.
    grid->setSelectionHold(true);
    grid->selectRow(40);
    grid->setSelectionHold(false);
    EXPECT_EQ(entered, (std::vector<Entered>{
                           {17, 1, false}, {17, 1, false}, {20, 0, false}, {40, 1, true}}));
    EXPECT_EQ(grid->anchorRow(), 40);
    EXPECT_EQ(grid->selectedRows(), std::vector<int>{40});
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(40, {}));
    EXPECT_FALSE(grid->selectionModel()->isRowSelected(20, {}));
}

TEST_F(Grid, ShiftAndCtrlWidenTheSelectionAroundTheAnchorAndEnterNothing) {
    click(5);
    entered.clear();
    // Shift extends from anchor row 5. Shift and Ctrl clicks emit no rowEntered, but each one
    // emits selectionExtended; these four clicks give the count of four checked below.
    click(8, Qt::ShiftModifier);
    EXPECT_EQ(grid->selectedRows(), (std::vector<int>{5, 6, 7, 8}));
    // The range is rebuilt from the anchor, so 5..8 becomes 3..5 rather than growing to 3..8.
    click(3, Qt::ShiftModifier); // a range always runs from the anchor
    EXPECT_EQ(grid->selectedRows(), (std::vector<int>{3, 4, 5}));
    click(10, Qt::ControlModifier);
    // Ctrl toggles single rows: 10 is added, and 4, which the Shift range held, is taken out.
    click(4, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedRows(), (std::vector<int>{3, 5, 10}));
    click(5, Qt::ControlModifier); // the anchor cannot be taken out
    EXPECT_EQ(grid->selectedRows(), (std::vector<int>{3, 5, 10}));
    EXPECT_EQ(grid->anchorRow(), 5);
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(extended, 4);

    // Two Shift+Down presses leave only rows 5 to 7, so the Ctrl-picked rows are dropped and the
    // keyboard range runs from the anchor.
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->selectedRows(), (std::vector<int>{5, 6, 7}));
    EXPECT_TRUE(entered.empty());

    click(12); // a plain click starts over
    EXPECT_EQ(grid->selectedRows(), std::vector<int>{12});
    EXPECT_EQ(entered, (std::vector<Entered>{{12, 1, false}}));

    // Where only ranges are allowed, Ctrl+click selects the row alone.
    grid->setMultiSelection(BankGrid::MultiSelection::Range);
    click(14, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedRows(), std::vector<int>{14});
    grid->setMultiSelection(BankGrid::MultiSelection::None);
    click(16, Qt::ShiftModifier);
    EXPECT_EQ(grid->selectedRows(), std::vector<int>{16});
}

TEST_F(Grid, ArrowKeysMoveTheSelectionAndTypedLettersDoNothing) {
    click(0);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_Up);
    QTest::keyClick(grid.get(), Qt::Key_S); // no search for a name starting with "S"
    QTest::keyClick(grid.get(), Qt::Key_End);
    QTest::keyClick(grid.get(), Qt::Key_Down); // past the end: nothing
    // Five entries are expected: the click on row 0, Down, Down, Up and End. The S key and the
    // Down at row 127 add none.
    ASSERT_EQ(entered.size(), 5U);
    EXPECT_EQ(entered[1].row, 1);
    EXPECT_EQ(entered[2].row, 2);
    EXPECT_EQ(entered[3].row, 1);
    EXPECT_EQ(entered[4].row, 127);
}

TEST_F(Grid, RightClickKeepsTheSelectionAndAsksForTheMenu) {
    click(9);
    std::vector<QPoint> asked;
    QObject::connect(grid.get(), &BankGrid::menuRequested,
                     [&asked](const QPoint& p) { asked.push_back(p); });
    const QPoint at = cellCentre(30);
    // The right-button press and the context-menu event are sent separately. One menuRequested
    // must follow, with no change to the selection, the anchor or the entered rows.
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &menu);
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(asked.size(), 1U);
    EXPECT_EQ(grid->anchorRow(), 9);
    EXPECT_EQ(grid->selectedRows(), std::vector<int>{9});
    EXPECT_EQ(entered.size(), 1U);
}

TEST_F(Grid, DoubleClickRenamesInABoxOverTheName) {
    // The stored name has blanks on both sides. The box must open with them trimmed and the text
    // selected, so typed letters replace it.
    grid->rows().setName(4, padName("  Bass  "));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(4));
    QLineEdit* box = grid->renameBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), "RenTxT");
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "Bass");
    EXPECT_EQ(box->selectedText(), "Bass");
    // The box must cover exactly the name cell's visual rect.
    EXPECT_EQ(box->geometry(), grid->visualRect(grid->rows().index(4, BankGridModel::kNameColumn)));

    QTest::keyClicks(box, "Lead");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    ASSERT_EQ(renamed.size(), 1U);
    EXPECT_EQ(renamed[0], std::make_pair(4, QString("Lead")));

    // Losing the focus ends it too, once.
    grid->startRename(6);
    box->setText("Pad");
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    elsewhere.setFocus();
    box->clearFocus();
    ASSERT_EQ(renamed.size(), 2U);
    EXPECT_EQ(renamed[1], std::make_pair(6, QString("Pad")));

    // Escape leaves the name alone.
    grid->startRename(7);
    // Escape hides the box without emitting renameFinished, so the count stays at two.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(renamed.size(), 2U);
}

// Two grids share one line edit, and the fixture's grid is given it last. finishRename must still
// report only through the grid that called startRename.
TEST_F(Grid, ASharedRenameBoxServesTheGridThatOpenedIt) {
    QWidget window;
    QLineEdit shared(&window);
    shared.setObjectName("RenTxT");
    shared.hide();
    BankGrid other(ProgramDragSource::BankGrid, 3, &window);
    other.setGeometry(0, 0, 200, 300);
    other.setRenameBox(&shared);
    grid->setRenameBox(&shared);
    std::vector<int> otherRenamed;
    QObject::connect(&other, &BankGrid::renameFinished,
                     [&otherRenamed](int row, const QString&) { otherRenamed.push_back(row); });
    window.show();
    other.startRename(2);
    shared.setText("x");
    other.finishRename();
    EXPECT_EQ(otherRenamed, std::vector<int>{2});
    EXPECT_TRUE(renamed.empty());
}

TEST(BankNameFromText, CleansCutsAndPads) {
    // Each pair is typed text and the stored sixteen bytes. The text is cut to sixteen and padded
    // with blanks. Latin-1 characters keep their byte, characters outside Latin-1 become '?', and
    // tabs and newlines become blanks.
    const std::pair<QString, std::string> cases[] = {
        {"Pad", "Pad             "},
        {"Twenty characters!!", "Twenty character"},
        {QString::fromUtf8("Crème"), "Cr\xe8me           "},
        {QString::fromUtf8("日本 Bass"), "?? Bass         "},
        {"Tab\there\nx", "Tab here x      "},
        {"", std::string(16, ' ')},
    };
    for (const auto& [text, stored] : cases) {
        EXPECT_EQ(bankNameFromText(text), stored) << text.toStdString();
    }
}

TEST_F(Grid, ADragCarriesTheAnchorRowOnlyWhereTheOwnerAllowsIt) {
    click(11);
    // dragData gives null until setDragAllowed supplies a test. After that, the drag carries the
    // grid's source, its bank and the anchor row, and the lambda refuses row 12.
    EXPECT_EQ(grid->dragData(), nullptr) << "no drag without the owner's say";
    grid->setDragAllowed([](int row) { return row != 12; });
    std::unique_ptr<QMimeData> mime = grid->dragData();
    ASSERT_NE(mime, nullptr);
    const auto drag = programDragFrom(mime.get());
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->source, ProgramDragSource::BankGrid);
    EXPECT_EQ(drag->bank, 2);
    EXPECT_EQ(drag->index, 11);
    click(12);
    EXPECT_EQ(grid->dragData(), nullptr) << "an empty slot has nothing to carry";
}

TEST_F(Grid, DropsGoToTheOwnerWithTheRowUnderThePointer) {
    std::vector<std::pair<ProgramDrag, int>> dropped;
    // The first function decides whether a drag is accepted. The second receives the drag together
    // with the row under the pointer. Here only Kid drags are accepted.
    grid->setDropHandler(
        {[](const ProgramDrag& d) { return d.source == ProgramDragSource::Kid; },
         [&dropped](const ProgramDrag& d, int row) { dropped.emplace_back(d, row); }});
    // Sends a drag-enter and then a drop at a row's name cell, and returns whether the enter was
    // accepted. The drop is sent even after a refused enter, so the handler count also shows that
    // refused drops are not passed on.
    const auto drop = [this](const ProgramDrag& d, int row) {
        std::unique_ptr<QMimeData> mime = programDragMime(d);
        const QPointF at = cellCentre(row);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(grid->viewport(), &enter);
        QDropEvent event(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(grid->viewport(), &event);
        return enter.isAccepted();
    };
    EXPECT_TRUE(drop({ProgramDragSource::Kid, 0, 5}, 3));
    EXPECT_FALSE(drop({ProgramDragSource::BankGrid, 1, 5}, 4));
    ASSERT_EQ(dropped.size(), 1U);
    EXPECT_EQ(dropped[0].first.index, 5);
    EXPECT_EQ(dropped[0].second, 3);

    // Anything that is not a Program drag is refused.
    QMimeData text;
    text.setText("A001");
    QDragEnterEvent enter(cellCentre(1), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

} // namespace
} // namespace veltrix
