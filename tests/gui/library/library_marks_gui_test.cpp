// Favourites, hidden entries and filing by names in the library window, through the window's
// own commands: what the list, the search and the duplicate finder show, what the preview moves,
// and that each command is one step of the window's undo.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include "app/ui/display_text.h"
#include "library/library_marks.h"
#include "library/ui/categorise_dialog.h"
#include "library/ui/program_library_window.h"
#include "library/ui/program_table.h"
#include "tests/gui/dialogs/modal_helper.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

class LibraryMarksGui : public Shell {
public:
    ProgramLibraryWindow& open() {
        startAndWait();
        trigger("mnuLibrarian");
        ProgramLibraryWindow* w = harness->libraryWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    // Entries straight into the library, as a loaded file would put them.
    void fill(ProgramLibraryWindow& w,
              std::initializer_list<std::tuple<const char*, char, int>> entries) {
        InstrumentData& d = harness->data();
        ProgramLibrary lib(d);
        for (const auto& [name, fill, category] : entries) {
            ProgramRecord r;
            r.name = padName(name);
            r.data = std::string(kProgramDataSize, fill);
            ASSERT_TRUE(lib.add(r, category));
        }
        w.contentsChanged();
    }

    [[nodiscard]] std::vector<std::string> names(const std::vector<int>& indices) const {
        std::vector<std::string> out;
        for (int index : indices) {
            const std::string& n = harness->data().library[static_cast<std::size_t>(index)].name;
            out.push_back(n.substr(0, n.find_last_not_of(' ') + 1));
        }
        return out;
    }

    [[nodiscard]] int categoryOf(const char* name) const {
        const InstrumentData& d = harness->data();
        for (int i = 0; i < d.libraryCount; ++i) {
            if (d.library[static_cast<std::size_t>(i)].name == padName(name)) {
                return ProgramLibrary::categoryOf(d.library[static_cast<std::size_t>(i)]);
            }
        }
        return -1;
    }

    [[nodiscard]] int indexOf(const char* name) const {
        const InstrumentData& d = harness->data();
        for (int i = 0; i < d.libraryCount; ++i) {
            if (d.library[static_cast<std::size_t>(i)].name == padName(name)) {
                return i;
            }
        }
        return -1;
    }

    // Selects the listed row of the entry.
    void select(ProgramLibraryWindow& w, const char* name) {
        const auto& rows = w.listedEntries();
        const auto at = std::find(rows.begin(), rows.end(), indexOf(name));
        ASSERT_NE(at, rows.end()) << name << " is not listed";
        const int row = static_cast<int>(at - rows.begin());
        w.list()->selectRange(row, row);
    }

    static void key(ProgramLibraryWindow& w, char letter) {
        KeyModifiers ctrl;
        ctrl.ctrl = true;
        EXPECT_TRUE(w.handleShortcut(letter, ctrl));
    }

    static void undo(ProgramLibraryWindow& w, bool redo = false) {
        auto* item = w.findChild<QAction*>(redo ? QStringLiteral("mnuLibRedo")
                                                : QStringLiteral("mnuLibUndo"));
        ASSERT_NE(item, nullptr);
        emit w.findChild<QMenu*>(QStringLiteral("mnuLibEdit"))->aboutToShow();
        ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
        item->trigger();
        QApplication::processEvents();
    }

    [[nodiscard]] static QString undoCaption(ProgramLibraryWindow& w) {
        emit w.findChild<QMenu*>(QStringLiteral("mnuLibEdit"))->aboutToShow();
        return w.findChild<QAction*>(QStringLiteral("mnuLibUndo"))->text();
    }
};

// The rows the duplicate finder offers, read from its dialog, which is then closed.
int duplicateRows(ProgramLibraryWindow& w) {
    int rows = -1;
    whenModalShown(QStringLiteral("duplicatesDialog"), [&rows](QWidget* d) {
        rows = d->findChild<QTableView*>(QStringLiteral("duplicatesList"))->model()->rowCount();
        clickButton(d, "cmdClose");
    });
    w.findDuplicates();
    return rows;
}

TEST_F(LibraryMarksGui,
       HiddenEntriesLeaveTheListSearchAndDuplicatesUntilShownAndUndoBringsThemBack) {
    ProgramLibraryWindow& w = open();
    // Two sounds twice each under other names; marks go with the sound, so a copy shares them.
    fill(w, {{"Warm Pad", 'a', 0},
             {"Twin Pad", 'a', 0},
             {"Deep Bass", 'b', 0},
             {"Bells", 'c', 0},
             {"Bells Again", 'c', 0}});
    w.showCategory(0);
    ASSERT_EQ(w.listedEntries().size(), 5U);
    EXPECT_EQ(duplicateRows(w), 4);

    select(w, "Twin Pad");
    key(w, 'H');
    EXPECT_EQ(names(w.listedEntries()),
              (std::vector<std::string>{"Deep Bass", "Bells", "Bells Again"}));
    EXPECT_EQ(w.countLabel(0), QStringLiteral("(3)"));
    EXPECT_TRUE(w.hiddenAway(indexOf("Warm Pad")));
    EXPECT_FALSE(w.hiddenAway(indexOf("Bells")));
    EXPECT_EQ(undoCaption(w), QStringLiteral("Undo Hide entries in the library"));

    auto* search = w.findChild<QLineEdit*>(QStringLiteral("searchBox"));
    search->setText(QStringLiteral("pad"));
    EXPECT_EQ(w.searchResults()->model()->rowCount(), 0);
    search->setText(QStringLiteral("b"));
    EXPECT_EQ(w.searchResults()->model()->rowCount(), 3);
    EXPECT_EQ(duplicateRows(w), 2); // the bells only

    // Shown again, they are everywhere, with their mark in the list.
    w.setShowHidden(true);
    EXPECT_EQ(w.listedEntries().size(), 5U);
    search->setText(QStringLiteral("pad"));
    EXPECT_EQ(w.searchResults()->model()->rowCount(), 2);
    EXPECT_EQ(w.list()->model()->index(1, 2).data().toString(), QStringLiteral("hidden"));
    EXPECT_EQ(duplicateRows(w), 4);
    EXPECT_FALSE(w.hiddenAway(indexOf("Twin Pad")));
    w.setShowHidden(false);
    search->clear();

    // One undo takes the mark off, and the file beside the library says so too.
    undo(w);
    EXPECT_EQ(w.listedEntries().size(), 5U);
    LibraryMarks kept;
    kept.setFile(folder / std::string(kLibraryMarksFileName));
    EXPECT_EQ(kept.load(), std::nullopt);
    EXPECT_FALSE(kept.of(harness->data().library[1]).hidden);
    undo(w, true);
    EXPECT_TRUE(w.hiddenAway(indexOf("Twin Pad")));
    EXPECT_EQ(kept.load(), std::nullopt);
    EXPECT_TRUE(kept.of(harness->data().library[1]).hidden);
}

TEST_F(LibraryMarksGui, StarsShowInTheListFilterItAndAreKeptBySoundThroughRenameAndReimport) {
    ProgramLibraryWindow& w = open();
    fill(w, {{"Warm Pad", 'a', 6}, {"Glass Pad", 'b', 6}, {"Choir Pad", 'c', 6}, {"Sub", 'd', 7}});
    w.showCategory(6);
    w.list()->selectRange(0, 1);
    key(w, 'D');
    EXPECT_EQ(w.list()->model()->index(0, 2).data().toString(), QStringLiteral("\u2605"));
    EXPECT_EQ(w.list()->model()->index(2, 2).data().toString(), QString());

    w.setFavouritesOnly(true);
    EXPECT_EQ(names(w.listedEntries()), (std::vector<std::string>{"Warm Pad", "Glass Pad"}));
    EXPECT_EQ(w.countLabel(7), QString());
    QWidget* frame = w.parentWidget() != nullptr ? w.parentWidget() : &w;
    frame->resize(980, 420);
    QCoreApplication::processEvents();
    saveManualPicture(frame->grab().toImage(), QStringLiteral("library_favourites"));

    // Ctrl+D on entries that all have a star takes it off: one step each.
    select(w, "Glass Pad");
    key(w, 'D');
    EXPECT_EQ(names(w.listedEntries()), (std::vector<std::string>{"Warm Pad"}));
    undo(w);
    EXPECT_EQ(names(w.listedEntries()), (std::vector<std::string>{"Warm Pad", "Glass Pad"}));
    w.setFavouritesOnly(false);

    // Renamed, then cut and pasted back (a new entry of the same sound): still a favourite.
    ProgramLibrary lib(harness->data());
    lib.rename(indexOf("Warm Pad"), "Renamed Pad");
    w.contentsChanged();
    select(w, "Renamed Pad");
    w.cutEntries();
    EXPECT_EQ(indexOf("Renamed Pad"), -1);
    w.pasteIntoLibrary();
    w.setFavouritesOnly(true);
    EXPECT_EQ(names(w.listedEntries()), (std::vector<std::string>{"Glass Pad", "Renamed Pad"}));
}

TEST_F(LibraryMarksGui, ThePreviewMovesOnlyTickedRowsAsOneStepAndLeavesHandFiledOnesUnticked) {
    ProgramLibraryWindow& w = open();
    fill(w, {{"Deep Bass", 'a', 0},
             {"Warm Pad", 'b', 0},
             {"Sync Lead", 'c', 0},
             {"Pad Of Mine", 'd', 0},
             {"Bells", 'e', 0},
             {"Notepad", 'f', 0}});
    // Filed by hand under Sound Track, where no rule would put it.
    w.showCategory(0);
    ASSERT_TRUE(w.dropOnCategory({ProgramDragSource::LibraryList, 0, indexOf("Pad Of Mine")}, 8));
    ASSERT_EQ(categoryOf("Pad Of Mine"), 8);

    QString summary;
    std::vector<std::string> rows;
    std::vector<bool> ticks;
    whenModalShown(QStringLiteral("categoriseDialog"), [&](QWidget* d) {
        auto* dialog = static_cast<CategoriseDialog*>(d);
        QAbstractItemModel* m = dialog->table()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            rows.push_back(m->index(r, 1).data().toString().toStdString() + " -> " +
                           m->index(r, 3).data().toString().toStdString());
            ticks.push_back(dialog->ticked(r));
        }
        summary = dialog->findChild<QLabel*>(QStringLiteral("lblSummary"))->text();
        // The lead stays where it is: its row is unticked.
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->index(r, 1).data().toString() == QStringLiteral("Sync Lead")) {
                dialog->setTicked(r, false);
            }
        }
        saveManualPicture(dialog->grab().toImage(), QStringLiteral("categorise_preview"));
        clickButton(d, "cmdApply");
    });
    trigger("mnuLibrarian");
    w.findChild<QAction*>(QStringLiteral("mnuCategorise"))->trigger();

    EXPECT_EQ(rows, (std::vector<std::string>{"Deep Bass -> Bass", "Warm Pad -> Pads",
                                              "Sync Lead -> Lead", "Pad Of Mine -> Pads"}));
    EXPECT_EQ(ticks, (std::vector<bool>{true, true, true, false}));
    EXPECT_NE(summary.indexOf(QStringLiteral("1 of them you moved")), -1) << summary.toStdString();
    EXPECT_EQ(categoryOf("Deep Bass"), 7);
    EXPECT_EQ(categoryOf("Warm Pad"), 6);
    EXPECT_EQ(categoryOf("Sync Lead"), 0);
    EXPECT_EQ(categoryOf("Pad Of Mine"), 8);
    EXPECT_EQ(categoryOf("Notepad"), 0);

    // One undo puts both back; the hand move before it stays.
    EXPECT_EQ(undoCaption(w), QStringLiteral("Undo Categorise from names in the library"));
    undo(w);
    EXPECT_EQ(categoryOf("Deep Bass"), 0);
    EXPECT_EQ(categoryOf("Warm Pad"), 0);
    EXPECT_EQ(categoryOf("Pad Of Mine"), 8);
    // The step before it is the hand move, which the marks go back with.
    undo(w);
    EXPECT_EQ(categoryOf("Pad Of Mine"), 0);
    EXPECT_FALSE(w.marks()
                     .of(harness->data().library[static_cast<std::size_t>(indexOf("Pad Of Mine"))])
                     .movedByHand);
}

} // namespace
} // namespace veltrix::testing
