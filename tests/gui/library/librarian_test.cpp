// The librarian windows through the whole application, offscreen, with the simulated
// instrument behind the virtual MIDI backend: the Program library (QBank), the phantom banks
// (PhanSnd) and the snapshots (SNAP).

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <deque>

#include "app/ui/display_text.h"
#include "app/ui/message_dialogs.h"
#include "editors/ui/program_compare_view.h"
#include "files/atomic_write.h"
#include "files/file_dialog_request.h"
#include "files/library_files.h"
#include "instrument/messages.h"
#include "library/ui/bank_grid.h"
#include "library/ui/phantom_banks_window.h"
#include "library/ui/program_library_window.h"
#include "library/ui/program_table.h"
#include "library/ui/rename_box.h"
#include "library/ui/snapshots_window.h"
#include "tests/gui/dialogs/modal_helper.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"
#include <QTreeWidget>

namespace veltrix::testing {
namespace {

// Category indices that the tests use; the assertions expect the default names "Pads" and "Bass"
// at these indices.
constexpr int kPads = 6;
constexpr int kBass = 7;

// The edit-buffer-dump checks build their expected message from the same data, so a fill byte
// identifies which Program was sent.
std::string programData(char fill) {
    return std::string(kProgramDataSize, fill);
}

// The name is padded with padName and the data comes from programData; the category is left empty
// for callers to set.
ProgramRecord program(const std::string& name, char fill) {
    ProgramRecord r;
    r.name = padName(name);
    r.data = programData(fill);
    return r;
}

// Returns the cell's display text as the view's model gives it. Names come back padded, which is
// why the tests call trimmed().
QString cell(const QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}

// Clicks the centre of column 1 of the row through the viewport, so selection and audition go
// through the view's own mouse handling.
void clickRow(QTableView* view, int row) {
    const QRect r = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

// A genetics window as the library and the phantom banks see it.
class FakeGenetics : public GeneticsView {
public:
    bool open = true;
    std::vector<ProgramRecord> top;
    std::optional<ProgramRecord> kid;
    std::optional<ProgramRecord> dragged;
    [[nodiscard]] bool isOpen() const override { return open; }
    [[nodiscard]] bool autoWrite() const override { return false; }
    [[nodiscard]] std::optional<ProgramRecord> selectedKid() const override { return kid; }
    [[nodiscard]] std::optional<ProgramRecord> dragRecord() const override { return dragged; }
    [[nodiscard]] std::vector<ProgramRecord> topOffspring() const override { return top; }
};

// Counts every beep through the handler set in SetUp. TearDown clears the handler before the shell
// goes down.
class Librarian : public Shell {
public:
    void SetUp() override {
        Shell::SetUp();
        setBeepHandler([this] { ++beeps; });
    }
    void TearDown() override {
        setBeepHandler({});
        Shell::TearDown();
    }

    // Starts the application only when none is running or its main window is not shown. It then
    // installs this fixture's chooser and opens the window through the mnuLibrarian menu item.
    ProgramLibraryWindow& openLibrary() {
        if (!harness || !harness->mainWindowShown()) {
            startAndWait();
        }
        harness->setFileChooser(chooser());
        trigger("mnuLibrarian");
        ProgramLibraryWindow* w = harness->libraryWindow();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        return *w;
    }

    PhantomBanksWindow& openPhantoms() {
        if (!harness || !harness->mainWindowShown()) {
            startAndWait();
        }
        harness->setFileChooser(chooser());
        trigger("mnuPhantomBanks");
        PhantomBanksWindow* w = harness->phantomBanksWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    // Each file dialog request records its title and filter and takes the front of answers. With
    // no answers left it returns nullopt, the value of a cancelled dialog.
    FileChooser chooser() {
        return [this](const FileDialogRequest& r) -> std::optional<std::filesystem::path> {
            titles.push_back(r.title);
            filters.push_back(r.filter);
            if (answers.empty()) {
                return std::nullopt;
            }
            auto path = answers.front();
            answers.pop_front();
            return path;
        };
    }

    // Appends at libraryCount and grows the vector by one slot when it is full. For example, with
    // a count of 2 and size 2 the vector becomes size 3, the record goes to index 2 and the count
    // becomes 3. The category is stored as its decimal text.
    void fillLibrary(std::initializer_list<std::tuple<const char*, char, int>> entries) {
        InstrumentData& d = harness->data();
        for (const auto& [name, fill, category] : entries) {
            ProgramRecord r = program(name, fill);
            r.category = std::to_string(category);
            if (d.library.size() <= static_cast<std::size_t>(d.libraryCount)) {
                d.library.resize(static_cast<std::size_t>(d.libraryCount) + 1);
            }
            d.library[static_cast<std::size_t>(d.libraryCount++)] = r;
        }
    }

    // Answers the next question box with the button of that name, keeping its text.
    void answerQuestion(const char* button) {
        whenModalShown(QStringLiteral("MesQ"), [this, button](QWidget* d) {
            questions.push_back(d->findChild<QLabel*>(QStringLiteral("lblText"))->text());
            clickButton(d, button);
        });
    }

    // Paths handed to the file dialogs, in order, one per request.
    std::deque<std::filesystem::path> answers;
    // Title and filter of every file dialog request, kept for the tests to check.
    std::vector<std::string> titles;
    std::vector<std::string> filters;
    QStringList questions;
    // Incremented by the beep handler installed in SetUp.
    int beeps = 0;
};

// --- QBank ---------------------------------------------------------------------------------------

TEST_F(Librarian, DraggingAPadsEntryOntoBassMovesItAndBothCountsFollow) {
    startAndWait();
    fillLibrary({{"Warm Pad", 'a', kPads}, {"Sub", 'b', kBass}, {"Glass Pad", 'c', kPads}});
    ProgramLibraryWindow& w = openLibrary();
    w.showCategory(kPads);
    EXPECT_EQ(w.countLabel(kPads), "(2)");
    // The count shows both in the label and in column 1 of the category's row in the category
    // list.
    EXPECT_EQ(cell(w.categoryList(), kPads, 1), "(2)");
    EXPECT_EQ(cell(w.list(), 0, 1).trimmed(), "Warm Pad");

    // Onto its own category: nothing changes.
    ProgramDrag drag{ProgramDragSource::LibraryList, kPads, w.listedEntries()[0]};
    // A drop on the category the entry came from is refused and moves nothing.
    EXPECT_FALSE(w.categoryList()->dropProgram(drag, kPads));
    EXPECT_EQ(w.listedEntries().size(), 2U);

    EXPECT_TRUE(w.categoryList()->dropProgram(drag, kBass));
    EXPECT_EQ(w.currentCategory(), kPads) << "the list keeps showing Pads";
    ASSERT_EQ(w.listedEntries().size(), 1U);
    EXPECT_EQ(cell(w.list(), 0, 1).trimmed(), "Glass Pad");
    EXPECT_EQ(w.countLabel(kPads), "(1)");
    EXPECT_EQ(w.countLabel(kBass), "(2)");
    const InstrumentData& d = harness->data();
    // The moved entry leaves its place and is appended, so with three entries it ends at index 2
    // with category "7".
    EXPECT_EQ(d.library[2].name, padName("Warm Pad")) << "moved to the end of the library";
    EXPECT_EQ(d.library[2].category, "7");

    // The last Pads entry goes too: no "(0)".
    drag.index = w.listedEntries()[0];
    EXPECT_TRUE(w.categoryList()->dropProgram(drag, kBass));
    EXPECT_EQ(w.countLabel(kPads), "");
    EXPECT_EQ(cell(w.categoryList(), kPads, 1), "");
    EXPECT_EQ(w.countLabel(kBass), "(3)");
    // Labels: the name and one space; the current one bold.
    EXPECT_EQ(w.categoryLabel(kBass), "Bass ");
    EXPECT_TRUE(
        w.categoryList()->model()->index(kPads, 0).data(Qt::FontRole).value<QFont>().bold());

    // From a bank grid onto a category: added there, and that category is shown.
    harness->data().programBanks[0][9] = program("From the bank", 'z');
    // For a bank grid drag the middle value is the bank and the last is the slot.
    EXPECT_TRUE(w.categoryList()->dropProgram({ProgramDragSource::BankGrid, 0, 9}, 3));
    EXPECT_EQ(w.currentCategory(), 3);
    EXPECT_EQ(w.countLabel(3), "(1)");
    EXPECT_EQ(cell(w.list(), 0, 1).trimmed(), "From the bank");
    // From the list onto the list: nothing.
    EXPECT_FALSE(w.list()->dropProgram({ProgramDragSource::LibraryList, 3, 3}, 0));
}

TEST_F(Librarian, BankSlotsGoIntoTheLibraryAndEntriesBackIntoTheBankWithTheQuestion) {
    startAndWait();
    InstrumentData& d = harness->data();
    // The editor's data is filled from the simulator, so bank A holds Programs to add.
    simulator->instrument().copyMemoryTo(d);
    ProgramLibraryWindow& w = openLibrary();
    w.selectBank(0);
    w.showCategory(3);
    // Rows 0 to 4 are selected with category 3 shown, so the cmdToLibrary button adds five entries
    // to that category.
    w.selectBankRows(0, 4);
    QTest::mouseClick(harness->libraryWindow()->findChild<QPushButton*>("cmdToLibrary"),
                      Qt::LeftButton);
    ASSERT_EQ(w.listedEntries().size(), 5U);
    EXPECT_EQ(d.library[4].data, d.programBanks[0][4].data);
    EXPECT_EQ(d.library[4].name, d.programBanks[0][4].name);

    // Five entries at A126: the question names A126...A128 and three slots are written.
    w.list()->selectRange(0, 4);
    w.selectBankRows(125, 125);
    received.clear();
    answerQuestion("cmdOK");
    w.sendEntriesToBank();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], "Send selected programs to Veltrix and replace A126...A128 ?");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(simulator->instrument().program(0, 125 + i).data, d.library[i].data) << i;
        EXPECT_EQ(d.programBanks[0][125 + i].name, d.library[i].name);
        EXPECT_EQ(cell(w.bankGrid(), 125 + i, 1), displayText(d.library[i].name));
    }
    // The third entry reaches A128 as exactly one Program dump.
    EXPECT_EQ(receivedCount(msg::programDump(0, 127, d.library[2].data)), 1);
    // After sending, the bank selection covers the slots that were written.
    EXPECT_EQ(w.selectedBankRows(), (std::vector<int>{125, 126, 127}));

    // NO: stored and shown, nothing sent.
    received.clear();
    w.list()->selectRange(3, 3);
    w.selectBankRows(10, 10);
    answerQuestion("cmdNO");
    w.sendEntriesToBank();
    // A single entry gets the singular wording and names only A011.
    EXPECT_EQ(questions.back(), "Send selected program to Veltrix and replace A011 ?");
    EXPECT_EQ(d.programBanks[0][10].data, d.library[3].data);
    EXPECT_NE(simulator->instrument().program(0, 10).data, d.library[3].data);
    EXPECT_TRUE(received.empty());

    // Cancel: nothing at all.
    const ProgramRecord before = d.programBanks[0][20];
    w.selectBankRows(20, 20);
    answerQuestion("cmdCancel");
    w.sendEntriesToBank();
    EXPECT_EQ(d.programBanks[0][20], before);
}

TEST_F(Librarian, SelectingAuditionsByTheCheckBoxes) {
    startAndWait();
    InstrumentData& d = harness->data();
    // Bank B slot 3 holds a stored Program and slot 4 is emptied, for the two "Use loaded data"
    // cases.
    d.programBanks[1][3] = program("Stored", 's');
    d.programBanks[1][4] = ProgramRecord{};
    fillLibrary({{"Entry", 'e', 0}});
    ProgramLibraryWindow& w = openLibrary();
    w.showCategory(0);
    w.selectBank(1);

    // "Auto Dump" on: a click on an entry sends it to the edit buffer, again on a second click.
    received.clear();
    clickRow(w.list(), 0);
    // The second click on the same row sends again, so two identical dumps are counted.
    clickRow(w.list(), 0);
    EXPECT_EQ(receivedCount(msg::editBufferDump(programData('e'))), 2);

    // "Use loaded data" on: a bank slot's stored Program goes to the edit buffer; an empty slot
    // sends nothing.
    w.findChild<QCheckBox*>("chkUseLoaded")->setChecked(true);
    received.clear();
    clickRow(w.bankGrid(), 3);
    EXPECT_EQ(receivedCount(msg::editBufferDump(programData('s'))), 1);
    received.clear();
    clickRow(w.bankGrid(), 4);
    EXPECT_TRUE(received.empty());

    // Off: the instrument switches to the slot and sends its dump.
    w.findChild<QCheckBox*>("chkUseLoaded")->setChecked(false);
    received.clear();
    clickRow(w.bankGrid(), 7);
    // With the box off, the click asks the instrument for bank B slot 8 and makes it the current
    // slot.
    EXPECT_EQ(receivedCount(msg::requestProgram(1, 7)), 1);
    EXPECT_EQ(d.state.currentProgramBank, 1);
    EXPECT_EQ(d.state.currentProgramSlot, 7);
}

TEST_F(Librarian, NewLibraryAsksFirstAndTheLoadDialogOnlyLoadsLibraryFiles) {
    startAndWait();
    fillLibrary({{"Keep me", 'k', 2}, {"And me", 'm', 9}});
    ProgramLibraryWindow& w = openLibrary();
    InstrumentData& d = harness->data();

    // The first question is cancelled, so the library keeps both entries.
    answerQuestion("cmdCancel");
    trigger("mnuLibrarian");
    w.findChild<QAction*>("mnuNewLibrary")->trigger();
    EXPECT_EQ(questions.back(), "Would you like to save changes to the library?");
    EXPECT_EQ(d.libraryCount, 2);

    // OK saves first, through the save dialog.
    const auto saved = folder / "two.qlr";
    answers = {saved};
    answerQuestion("cmdOK");
    w.findChild<QAction*>("mnuNewLibrary")->trigger();
    EXPECT_EQ(titles.back(), "Save Veltrix Program Library");
    // Two entries give a file of 1024 + 2 × 230 = 1484 bytes.
    EXPECT_EQ(sizeOf(saved), 1024U + 2 * 230U);
    EXPECT_EQ(d.libraryCount, 0);
    // Once the library is emptied, category 2 shows no count, while its name is kept.
    EXPECT_EQ(w.countLabel(2), "");
    EXPECT_EQ(w.categoryLabel(2), "Organs ") << "the category names stay";

    // An empty library asks nothing; loading through the dialog takes only .qlr.
    writeText(folder / "bank.qls", std::string(208, 'x'));
    answers = {folder / "bank.qls"};
    w.findChild<QAction*>("mnuLoadLibrary")->trigger();
    EXPECT_EQ(titles.back(), "Load Program Library");
    EXPECT_EQ(filters.back(), "Program Library (*.qlr)|*.qlr|Programs (*.qls)|*.qls|Program "
                              "Bank(*.qbp)|*.qbp|Sysex (*.syx)|*.syx|");
    EXPECT_EQ(d.libraryCount, 0);
    answers = {saved};
    // The .qlr file loads both entries back. Its name goes to the status text and its path to the
    // recent-library line of the settings.
    w.findChild<QAction*>("mnuLoadLibrary")->trigger();
    EXPECT_EQ(d.libraryCount, 2);
    EXPECT_EQ(w.countLabel(9), "(1)");
    EXPECT_EQ(w.statusText(), "two.qlr");
    EXPECT_EQ(harness->settings().lines[kRecentLibraryLine], saved.string());
}

TEST_F(Librarian, ABadLibraryFileIsToldAndLeavesTheLibraryAsItWas) {
    startAndWait();
    fillLibrary({{"Kept", 'k', 4}});
    ProgramLibraryWindow& w = openLibrary();
    InstrumentData& d = harness->data();
    // The category names written into the test files differ from the current ones at index 4, so a
    // rejected file must leave "Bells" in place.
    CategoryNames names = harness->settings().categoryNames;
    names[4] = "Loaded Bells";
    std::vector<ProgramRecord> records = {program("One", '1'), program("Two", '2')};
    records[0].category = "4";
    records[1].category = "40";
    // Record 2 carries category 40, which the load rejects and quotes.
    const Bytes badCategory = buildLibraryFile(names, records, records.size());
    // A 1000-byte file, which the load reports as too short.
    Bytes shortFile(1000, ' ');
    const struct {
        const char* file;
        Bytes bytes;
        const char* says;
    } cases[] = {
        {"short.qlr", shortFile, "the file is too short"},
        {"category.qlr", badCategory, "record 2 has category 40"},
    };
    for (const auto& c : cases) {
        atomicWrite(folder / c.file, c.bytes);
        answers = {folder / c.file};
        messages.clear();
        // Any question the load asks is answered NO.
        answerQuestion("cmdNO");
        w.loadLibrary();
        // The test waits up to 2000 ms for a message to be shown, then checks that it names the
        // fault and that the library is unchanged.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.empty(); }, 2000)) << c.file;
        EXPECT_NE(messages.back().find(c.says), std::string::npos) << messages.back();
        EXPECT_EQ(d.libraryCount, 1) << c.file;
        EXPECT_EQ(d.library[0].name, padName("Kept"));
        EXPECT_EQ(w.categoryLabel(4), "Bells ");
    }

    // A partial last record: the whole records load.
    records[1].category = "4";
    Bytes partial = buildLibraryFile(names, records, records.size());
    // Cutting 100 bytes leaves record 2 incomplete, so only record 1 loads, and the file's
    // category names replace the current ones.
    partial.resize(partial.size() - 100);
    atomicWrite(folder / "partial.qlr", partial);
    answers = {folder / "partial.qlr"};
    answerQuestion("cmdNO");
    w.loadLibrary();
    EXPECT_EQ(d.libraryCount, 1);
    EXPECT_EQ(d.library[0].name, padName("One"));
    // The file's name "Loaded Bells" comes back followed by 20 spaces, 12 + 20 = 32 characters,
    // and then the label's one space.
    EXPECT_EQ(w.categoryLabel(4), "Loaded Bells" + QString(20, ' ') + " ");
}

TEST_F(Librarian, SearchFindsNamesInEveryCategoryAndShowsTheOneChosen) {
    startAndWait();
    fillLibrary({{"Warm Pad", 'a', kPads},
                 {"Sub", 'b', kBass},
                 {"Padded Bass", 'c', kBass},
                 {"Lead", 'd', 3}});
    ProgramLibraryWindow& w = openLibrary();
    auto* box = w.findChild<QLineEdit*>("searchBox");
    // Typing in the search box is enough to search. "pAd" matches "Warm Pad" and "Padded Bass"
    // regardless of case, but not "Sub" or "Lead".
    QTest::keyClicks(box, "pAd");
    ProgramTableView* results = w.searchResults();
    EXPECT_TRUE(results->isVisible());
    ASSERT_EQ(results->model()->rowCount(), 2);
    EXPECT_EQ(cell(results, 0, 0).trimmed(), "Warm Pad");
    // Column 1 of a result holds its category's name.
    EXPECT_EQ(cell(results, 0, 1), "Pads");
    EXPECT_EQ(cell(results, 1, 1), "Bass");
    received.clear();
    clickRow(results, 1);
    EXPECT_EQ(w.currentCategory(), kBass);
    // "Padded Bass" is the second Bass entry, so choosing it shows Bass with list row 1 selected.
    EXPECT_EQ(w.list()->selectedRowList(), (std::vector<int>{1}));
    EXPECT_EQ(receivedCount(msg::editBufferDump(programData('c'))), 1) << "Auto Dump";
    box->clear();
    // Clearing the box hides the results again.
    EXPECT_FALSE(results->isVisible());
}

TEST_F(Librarian, FindDuplicatesOnlyRemovesWhatTheUserDeletes) {
    startAndWait();
    // Data 'a' appears three times and 'b' twice, giving two groups of duplicates; "Other" has no
    // duplicate.
    fillLibrary({{"One", 'a', kPads},
                 {"Two", 'b', kBass},
                 {"One copy", 'a', 3},
                 {"Other", 'c', 3},
                 {"One again", 'a', kBass},
                 {"Two copy", 'b', 0}});
    ProgramLibraryWindow& w = openLibrary();
    InstrumentData& d = harness->data();
    whenModalShown(QStringLiteral("duplicatesDialog"), [this](QWidget* dialog) {
        auto* list = dialog->findChild<ProgramTableView*>("duplicatesList");
        // Five rows in two groups. Column 0 numbers the group, so rows 0–2 are group 1 and rows
        // 3–4 are group 2.
        ASSERT_EQ(list->model()->rowCount(), 5);
        EXPECT_EQ(cell(list, 0, 0), "1");
        EXPECT_EQ(cell(list, 2, 1).trimmed(), "One again");
        EXPECT_EQ(cell(list, 3, 0), "2");
        // Selecting the extras selects all but one row of each group: 2 + 1 = 3.
        clickButton(dialog, "cmdSelectExtras");
        EXPECT_EQ(list->selectionModel()->selectedRows().size(), 3);
        answerQuestion("cmdOK");
        clickButton(dialog, "cmdDeleteSelected");
    });
    w.findDuplicates();
    EXPECT_EQ(questions.back(), "Delete 3 selected Programs from the library?");
    // The first entry of each group is kept, along with "Other", in their library order.
    ASSERT_EQ(d.libraryCount, 3);
    EXPECT_EQ(d.library[0].name, padName("One"));
    EXPECT_EQ(d.library[1].name, padName("Two"));
    EXPECT_EQ(d.library[2].name, padName("Other"));
}

TEST_F(Librarian, EditMenusCopyPasteCutDeleteAndRename) {
    startAndWait();
    fillLibrary({{"A", 'a', kPads},
                 {"B", 'b', kBass},
                 {"C", 'c', kPads},
                 {"D", 'd', kBass},
                 {"E", 'e', kPads}});
    ProgramLibraryWindow& w = openLibrary();
    InstrumentData& d = harness->data();
    w.showCategory(kPads);
    auto* paste = w.findChild<QAction*>("mnuLibPaste");
    EXPECT_FALSE(paste->isEnabled()) << "until a copy is made here";

    // Delete three rows with entries of another category between them in the library.
    w.list()->selectRange(0, 2);
    w.list()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.list()->hasFocus(); }, 1000));
    // Shift+C copies the three selected Pads entries A, C and E, and Shift+Delete then deletes
    // them.
    QTest::keyClick(w.list(), Qt::Key_C, Qt::ShiftModifier);
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_EQ(d.programClipboard.count, 3);
    QTest::keyClick(w.list(), Qt::Key_Delete, Qt::ShiftModifier);
    // Only B and D remain, at indices 0 and 1, and Pads shows no count.
    ASSERT_EQ(d.libraryCount, 2);
    EXPECT_EQ(d.library[0].name, padName("B"));
    EXPECT_EQ(d.library[1].name, padName("D"));
    EXPECT_EQ(w.countLabel(kPads), "");

    // Paste them back into the current category.
    w.findChild<QAction*>("mnuLibPaste")->trigger();
    EXPECT_EQ(w.listedEntries().size(), 3U);
    EXPECT_EQ(d.library[4].name, padName("E"));

    // Rename an entry to 20 characters: 16 kept.
    w.list()->selectRange(0, 0);
    // Row 0 is A, now at library index 2. The list is disabled while the rename box is open.
    w.renameEntry();
    ASSERT_TRUE(w.renameBox()->isVisible());
    EXPECT_EQ(w.renameBox()->text(), "A");
    EXPECT_FALSE(w.list()->isEnabled());
    w.renameBox()->setText("Twenty characters!!!");
    QTest::keyClick(w.renameBox(), Qt::Key_Return);
    EXPECT_FALSE(w.renameBox()->isVisible());
    // Of the twenty characters typed, the first 16 are kept.
    EXPECT_EQ(d.library[2].name, "Twenty character");
    EXPECT_TRUE(w.list()->isEnabled());

    // A category keeps the whole text, and so do the settings.
    w.renameCategory(20);
    w.renameBox()->setText("A category name longer than thirty-two");
    QTest::keyClick(w.renameBox(), Qt::Key_Return);
    EXPECT_EQ(w.categoryLabel(20), "A category name longer than thirty-two ");
    // The category name is kept whole, both in the label and in the settings.
    EXPECT_EQ(harness->settings().categoryNames[20], "A category name longer than thirty-two");

    // Add Current Program: the edit buffer under the editor's name.
    w.findChild<QAction*>("mnuAddCurrent")->trigger();
    // The edit buffer is appended as the sixth entry, in the category shown.
    EXPECT_EQ(d.libraryCount, 6);
    EXPECT_EQ(d.library[5].data, harness->stores().program.editBufferData());
    EXPECT_EQ(d.library[5].category, std::to_string(kPads));
}

TEST_F(Librarian, TopOffspringAndTheMorphersAddGoThroughTheViews) {
    startAndWait();
    FakeGenetics genetics;
    // The empty record in the middle is skipped, so two entries are added, with "Kid two" at index
    // 1.
    genetics.top = {program("Kid one", '1'), ProgramRecord{}, program("Kid two", '2')};
    ProgramLibraryWindow& w = openLibrary();
    InstrumentData& d = harness->data();
    w.showCategory(12);
    // The window reaches the genetics view through harness->views(); the view is set only for this
    // call and cleared after it.
    harness->views().genetics = &genetics;
    w.addTopOffspring();
    EXPECT_EQ(d.libraryCount, 2);
    EXPECT_EQ(d.library[1].name, padName("Kid two"));
    EXPECT_EQ(d.library[1].category, "12");
    harness->views().genetics = nullptr;

    ASSERT_EQ(harness->views().library, &w);
    // The library's own view pointer is used to add the edit buffer as one more entry.
    harness->views().library->addEditBuffer();
    EXPECT_EQ(d.libraryCount, 3);
}

// Fill the library from bank A of the instrument, sort into categories, save, restart, load.
TEST_F(Librarian, ALibraryComesBackWholeAfterARestart) {
    startAndWait();
    simulator->instrument().copyMemoryTo(harness->data());
    ProgramLibraryWindow& w = openLibrary();
    w.selectBank(0);
    // All kSlotsPerBank slots of bank A go into the category shown.
    w.selectBankRows(0, kSlotsPerBank - 1);
    w.addBankSlotsToLibrary();
    // Each drop moves the first listed entry into category 1 + i % 20. The 40 drops put two
    // entries into each of categories 1 to 20 and leave 88 of the 128 in category 0.
    for (int i = 0; i < 40; ++i) {
        w.categoryList()->dropProgram(
            ProgramDrag{ProgramDragSource::LibraryList, 0, w.listedEntries()[0]}, 1 + i % 20);
    }
    // The expected library is read after the drops, which moved entries to the end, so the saved
    // order is the order expected back.
    const std::vector<ProgramRecord> library(harness->data().library.begin(),
                                             harness->data().library.begin() + kSlotsPerBank);
    const auto file = folder / "bank a.qlr";
    answers = {file};
    w.saveLibrary();
    // The application closes and the harness is destroyed, so the next start has no library in
    // memory.
    harness->closeRequest();
    harness.reset();

    startAndWait();
    harness->setFileChooser(chooser());
    ProgramLibraryWindow& again = openLibrary();
    EXPECT_EQ(harness->data().libraryCount, 0);
    answers = {file};
    again.loadLibrary();
    ASSERT_EQ(harness->data().libraryCount, kSlotsPerBank);
    EXPECT_EQ(std::vector<ProgramRecord>(harness->data().library.begin(),
                                         harness->data().library.begin() + kSlotsPerBank),
              library);
    EXPECT_EQ(again.countLabel(1), "(2)");
    EXPECT_EQ(again.countLabel(0), "(88)");
    // The recent library list came back with the settings.
    again.findChild<QAction*>("mnuLibraryFile_0")->trigger();
    EXPECT_EQ(harness->data().libraryCount, kSlotsPerBank);
}

TEST_F(Librarian, ImportOfASysExCollectionAddsEveryDumpToTheCurrentCategory) {
    startAndWait();
    ProgramLibraryWindow& w = openLibrary();
    w.showCategory(kBass);
    Bytes syx;
    for (int i = 0; i < 300; ++i) {
        // Each dump a sound of its own: the same sound twice is imported once.
        std::string data = programData(static_cast<char>('A' + i % 26));
        // The first two data bytes carry i as two 7-bit values, so dump 130 starts with 2 and 1,
        // and no two dumps are equal.
        data[0] = static_cast<char>(i % 128);
        data[1] = static_cast<char>(i / 128);
        const Bytes dump = msg::programDump(0, 0, data);
        syx.insert(syx.end(), dump.begin(), dump.end());
        // Each dump is followed by a name message, so entry i is named "Bass i".
        const Bytes name = msg::programName(0, 0, padName("Bass " + std::to_string(i)));
        syx.insert(syx.end(), name.begin(), name.end());
    }
    atomicWrite(folder / "collection.syx", syx);
    answers = {folder / "collection.syx"};
    // The category shown is the one offered first.
    whenModalShown(QStringLiteral("ImportCategory"), [](QWidget* d) { clickButton(d, "cmdOK"); });
    w.findChild<QAction*>("mnuImport")->trigger();
    // The import's file dialog is titled "Load Programs", and all 300 dumps land in Bass, the
    // category shown.
    EXPECT_EQ(titles.back(), "Load Programs");
    EXPECT_EQ(harness->data().libraryCount, 300);
    EXPECT_EQ(w.countLabel(kBass), "(300)");
    EXPECT_EQ(harness->data().library[299].name, padName("Bass 299"));
}

// --- PhanSnd -------------------------------------------------------------------------------------

TEST_F(Librarian, PhantomBanksOpenOnBankOneAndCheckTheMainItem) {
    PhantomBanksWindow& w = openPhantoms();
    EXPECT_TRUE(w.hasBeenOpened());
    EXPECT_EQ(harness->views().phantomBanks, &w);
    EXPECT_TRUE(action("mnuPhantomBanks")->isChecked());
    EXPECT_EQ(w.windowTitle(), "Program Banks");
    // Bank list items are numbered from 1, so item 14 reads "Program Bank 15".
    EXPECT_EQ(w.bankListText(14), "Program Bank 15");
    EXPECT_EQ(cell(w.grid(), 0, 0), "S001");
    EXPECT_EQ(cell(w.grid(), 127, 0), "S128");
    EXPECT_EQ(w.grid()->selectedRowList(), (std::vector<int>{0}));
}

TEST_F(Librarian, PhantomSortAToZThroughTheMenu) {
    PhantomBanksWindow& w = openPhantoms();
    ProgramBank& bank = harness->data().phantomBanks[0];
    bank[3] = program("beta", 'b');
    bank[40] = program("Alpha", 'a');
    bank[90] = program("gamma", 'g');
    // The sort ignores case and closes the gaps: the three named Programs move to rows 0–2 and
    // slot 40 is left empty.
    w.findChild<QAction*>("mnuSortAZ")->trigger();
    EXPECT_EQ(cell(w.grid(), 0, 1).trimmed(), "Alpha");
    EXPECT_EQ(cell(w.grid(), 1, 1).trimmed(), "beta");
    EXPECT_EQ(cell(w.grid(), 2, 1).trimmed(), "gamma");
    EXPECT_TRUE(bank[40].isEmpty());

    // A name holding a NUL character makes the sort refuse with a message and leave the bank as it
    // was, slot 5's data included.
    bank[5].name = std::string("bad\0name", 8) + std::string(8, ' ');
    bank[5].data = programData('x');
    messages.clear();
    w.sortAToZ();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.empty(); }, 2000));
    EXPECT_EQ(messages.back(), "Invalid character in one of the names.\nCannot sort this bank");
    EXPECT_EQ(bank[5].data, programData('x'));
}

TEST_F(Librarian, PhantomBankDumpedToBankBLandsInTheInstrument) {
    PhantomBanksWindow& w = openPhantoms();
    ProgramBank& bank = harness->data().phantomBanks[0];
    // Instrument slot B002 and the editor's bank B are kept, to check that only the phantom bank's
    // filled slots reach the instrument.
    const ProgramRecord before = simulator->instrument().program(1, 1);
    const ProgramBank editorsBankB = harness->data().programBanks[1];
    bank[0] = program("First", 'f');
    bank[2] = program("Third", 't');
    received.clear();
    // The transmit dialog is started, and the test waits until the job's progress reaches 2, one
    // for each filled slot, before closing it.
    whenModalShown(QStringLiteral("M_TRN"), [this](QWidget* d) {
        clickButton(d, "cmdStart");
        const bool done =
            QTest::qWaitFor([this] { return harness->bulkTransmit().job().progress == 2; }, 5000);
        EXPECT_TRUE(done);
        d->close();
    });
    w.findChild<QAction*>("mnuDumpToBank_1")->trigger();
    EXPECT_EQ(simulator->instrument().program(1, 0).data, programData('f'));
    EXPECT_EQ(simulator->instrument().program(1, 0).name, padName("First"));
    EXPECT_EQ(simulator->instrument().program(1, 2).data, programData('t'));
    EXPECT_EQ(simulator->instrument().program(1, 1), before) << "empty slots send nothing";
    EXPECT_EQ(receivedCount(msg::programName(1, 2, padName("Third"))), 1);
    EXPECT_EQ(harness->data().programBanks[1], editorsBankB) << "the editor's bank B is kept";
}

TEST_F(Librarian, PhantomDropsFillTheNextEmptySlotsAndClicksSilenceAllChannels) {
    PhantomBanksWindow& w = openPhantoms();
    InstrumentData& d = harness->data();
    d.programBanks[2][9] = program("From C", 'c');
    const ProgramDrag fromBank{ProgramDragSource::BankGrid, 2, 9};
    // Row 4 is selected, and each drop fills the next empty slot from there, so three drops fill
    // S005, S006 and S007.
    w.grid()->selectRange(4, 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(w.grid()->dropProgram(fromBank, 50)) << i;
    }
    for (int s : {4, 5, 6}) {
        EXPECT_EQ(d.phantomBanks[0][static_cast<std::size_t>(s)].name, padName("From C")) << s;
    }
    // S006 filled: the selection stays on S005 and the second drop replaces it.
    w.grid()->selectRange(3, 3);
    FakeGenetics genetics;
    // The offspring drop takes its record from the genetics view's dragRecord.
    genetics.dragged = program("Top kid", 'k');
    harness->views().genetics = &genetics;
    EXPECT_TRUE(w.grid()->dropProgram({ProgramDragSource::TopOffspring, 0, 0}, 0));
    EXPECT_EQ(w.grid()->selectedRowList(), (std::vector<int>{3}));
    harness->views().genetics = nullptr;
    EXPECT_EQ(d.phantomBanks[0][3].name, padName("Top kid"));

    // With Auto Audition off a click sends no Program, but all notes off on all 16 channels.
    w.findChild<QCheckBox*>("chkAutoAudition")->setChecked(false);
    received.clear();
    clickRow(w.grid(), 4);
    for (std::uint8_t ch = 0; ch < 16; ++ch) {
        // 0xB0 | ch is a Control Change on channel ch, and controller 123 with value 0 is the MIDI
        // All Notes Off message, expected once on each of the 16 channels.
        EXPECT_EQ(receivedCount(Bytes{static_cast<std::uint8_t>(0xB0 | ch), 123, 0}), 1) << int(ch);
    }
    EXPECT_EQ(receivedCount(msg::editBufferDump(programData('c'))), 0);
    w.findChild<QCheckBox*>("chkAutoAudition")->setChecked(true);
    clickRow(w.grid(), 5);
    // With audition on, clicking S006 sends its Program, "From C", as one edit buffer dump.
    EXPECT_EQ(receivedCount(msg::editBufferDump(programData('c'))), 1);

    // The bank window's drop reads the selected phantom Program through the view.
    EXPECT_EQ(harness->views().phantomBanks->selectedProgram()->name, padName("From C"));
}

TEST_F(Librarian, PhantomEditMenuFilesAndLoads) {
    PhantomBanksWindow& w = openPhantoms();
    InstrumentData& d = harness->data();
    simulator->instrument().copyMemoryTo(d);
    // The editor's data is copied from the simulator, and then phantom bank 0 is loaded from bank
    // D, index 3.
    w.findChild<QAction*>("mnuLoadFromBank_3")->trigger();
    EXPECT_EQ(d.phantomBanks[0][17], d.programBanks[3][17]);

    // Paste five at S126: three stored.
    w.grid()->selectRange(0, 4);
    // Five Programs are copied from rows 0–4, and then the bank is cleared.
    w.copyPrograms();
    EXPECT_EQ(d.programClipboard.count, 5);
    w.findChild<QAction*>("mnuClearBank")->trigger();
    EXPECT_TRUE(d.phantomBanks[0][0].isEmpty());
    w.grid()->selectRange(125, 125);
    // The menu items update on aboutToShow: paste is enabled by the clipboard, and copy is
    // disabled because the selected slot is empty.
    emit w.editMenu()->aboutToShow();
    EXPECT_TRUE(w.findChild<QAction*>("mnuPhanPaste")->isEnabled());
    EXPECT_FALSE(w.findChild<QAction*>("mnuPhanCopy")->isEnabled()) << "S126 is empty";
    // Pasting five at row 125 stores only three, in slots 125–127, so slot 127 gets the third
    // copied Program, D003's.
    w.pastePrograms();
    EXPECT_EQ(d.phantomBanks[0][127].name, d.programBanks[3][2].name);

    // Save as a Programs file: the list item takes the file name; load it into bank 2.
    answers = {folder / "three.qls"};
    w.findChild<QAction*>("mnuPhanSave")->trigger();
    EXPECT_EQ(titles.back(), "Save Veltrix Programs");
    // Three records of 208 bytes each make 624 bytes.
    EXPECT_EQ(sizeOf(folder / "three.qls"), 3U * 208U);
    EXPECT_EQ(w.bankListText(0), "three.qls");
    // Bank index 1 is loaded from the same file, and its list item takes the file name too.
    w.showBank(1);
    answers = {folder / "three.qls"};
    w.findChild<QAction*>("mnuPhanLoad")->trigger();
    EXPECT_EQ(d.phantomBanks[1][0].name, d.programBanks[3][0].name);
    EXPECT_EQ(w.bankListText(1), "three.qls");

    // Inserting initial Programs fills the empty slots with initialProgram() and leaves filled
    // ones, such as slot 0, as they were.
    w.findChild<QAction*>("mnuInsertInitial")->trigger();
    EXPECT_EQ(d.phantomBanks[1][100].data, initialProgram().data);
    EXPECT_EQ(d.phantomBanks[1][0].name, d.programBanks[3][0].name);
}

// --- SNAP ----------------------------------------------------------------------------------------

TEST_F(Librarian, SnapshotsF7TwiceAndTheFirstRecalled) {
    startAndWait();
    ProgramStore& store = harness->stores().program;
    store.applyParameter(0, 5, 11);
    store.showName("First take");
    const std::string first = store.editBufferData();
    // F7 on the main window and the menu item each take a snapshot with one beep, so there are two
    // snapshots and two beeps.
    QTest::keyClick(harness->mainWindow(), Qt::Key_F7);
    store.applyParameter(0, 5, 77);
    store.showName("Second take");
    trigger("mnuAddSnapshot");
    EXPECT_EQ(beeps, 2);
    ASSERT_EQ(harness->snapshots().count(), 2);

    trigger("mnuViewSnapshots");
    SnapshotsWindow* w = harness->snapshotsWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    ASSERT_EQ(w->gridRows(), 2);
    // Snapshots are listed newest first: row 0 is the second take, and row 1, numbered "1", is the
    // first.
    EXPECT_EQ(cell(w->grid(), 0, 1).trimmed(), "Second take");
    EXPECT_EQ(w->numberText(1), "1");
    received.clear();
    clickRow(w->grid(), 1);
    // Clicking the first take sends its data as one edit buffer dump and puts both data and name
    // back in the store.
    EXPECT_EQ(receivedCount(msg::editBufferDump(first)), 1);
    EXPECT_EQ(store.editBufferData(), first);
    EXPECT_EQ(store.currentName(), padName("First take"));

    // A snapshot taken while the window shows comes in at the top as "---".
    trigger("mnuAddSnapshot");
    EXPECT_EQ(w->numberText(0), "---");
    EXPECT_EQ(w->gridRows(), 3);
}

TEST_F(Librarian, ASnapshotComparesWithTheEditBuffer) {
    startAndWait();
    ProgramStore& store = harness->stores().program;
    store.applyParameter(0, 5, 11);
    store.showName("Taken");
    trigger("mnuAddSnapshot");
    // Parameter 5 changes from 11 to 77 after the snapshot, the one difference the compare view
    // reports.
    store.applyParameter(0, 5, 77);
    trigger("mnuViewSnapshots");
    SnapshotsWindow* w = harness->snapshotsWindow();
    ASSERT_NE(w, nullptr);
    auto* compare = w->findChild<QAction*>("mnuSnapCompare");
    ASSERT_NE(compare, nullptr);
    w->grid()->selectRange(0, 0);
    emit w->editMenu()->aboutToShow();
    // Compare is checked after a snapshot row is selected and the menu refreshed.
    ASSERT_TRUE(compare->isEnabled());
    compare->trigger();
    ProgramCompareWindow* window = harness->programCompareWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->view()->tree()->headerItem()->text(2), "Snapshot 0");
    EXPECT_EQ(window->view()->summary(), "1 parameter differs.");
}

TEST_F(Librarian, SnapshotsRenameCopyPasteAndAuditionSwitch) {
    startAndWait();
    ProgramStore& store = harness->stores().program;
    // Three snapshots are taken; the last one, "C", is row 0.
    for (const char* name : {"A", "B", "C"}) {
        store.showName(name);
        trigger("mnuAddSnapshot");
    }
    trigger("mnuViewSnapshots");
    SnapshotsWindow* w = harness->snapshotsWindow();
    ASSERT_NE(w, nullptr);
    w->grid()->selectRange(1, 1);
    w->renameSnapshot();
    RenameBox* box = w->findChild<RenameBox*>("renameBox");
    box->setText("Middle renamed long");
    QTest::keyClick(box, Qt::Key_Return);
    // The new name is cut to 16 characters.
    EXPECT_EQ(harness->snapshots().at(1).name, "Middle renamed l");
    EXPECT_EQ(harness->snapshots().at(0).name, padName("C"));

    // Paste with an empty clipboard changes nothing; after a copy it adds at the top.
    harness->data().programClipboard = ProgramClipboard{};
    // The clipboard is reset to empty with its entries sized to a full bank; paste is then
    // disabled and changes nothing.
    harness->data().programClipboard.entries.resize(kSlotsPerBank);
    emit w->editMenu()->aboutToShow();
    EXPECT_FALSE(w->findChild<QAction*>("mnuSnapPaste")->isEnabled());
    w->pasteSnapshot();
    EXPECT_EQ(harness->snapshots().count(), 3);
    w->copySnapshot();
    // Copying the selected snapshot and then pasting adds it at the top, numbered "0".
    w->pasteSnapshot();
    EXPECT_EQ(harness->snapshots().count(), 4);
    EXPECT_EQ(harness->snapshots().at(0).name, "Middle renamed l");
    EXPECT_EQ(w->numberText(0), "0");

    // "&Auto Audition" off: a click sends nothing.
    w->autoAudition()->trigger();
    received.clear();
    clickRow(w->grid(), 2);
    EXPECT_TRUE(received.empty());
    // Clearing empties the grid.
    w->findChild<QAction*>("mnuClearSnaps")->trigger();
    EXPECT_EQ(w->gridRows(), 0);
}

} // namespace
} // namespace veltrix::testing

namespace veltrix::testing {
namespace {

// Lets pending layout and painting run before the grab. It then checks that the picture is wider
// than 200 pixels and was saved as a PNG in the screenshot folder.
void savePicture(QWidget* window, const QString& name) {
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    EXPECT_GT(image.width(), 200);
    EXPECT_TRUE(image.save(screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// The three windows as a user sees them with some sounds in them.
TEST_F(Librarian, WindowsRenderIntoPictures) {
    startAndWait();
    harness->mainWindow()->resize(1480, 940);
    InstrumentData& d = harness->data();
    simulator->instrument().copyMemoryTo(d);
    ProgramLibraryWindow& lib = openLibrary();
    lib.selectBank(0);
    // Rows 0–40, 41 slots, go to Pads and rows 41–60 go to Bass, so the picture shows both
    // categories with counts.
    lib.selectBankRows(0, 40);
    lib.showCategory(kPads);
    lib.addBankSlotsToLibrary();
    lib.selectBankRows(41, 60);
    lib.showCategory(kBass);
    lib.addBankSlotsToLibrary();
    lib.showCategory(kPads);
    lib.selectBankRows(3, 3);
    lib.list()->selectRange(2, 2);
    lib.parentWidget()->resize(980, 640);
    savePicture(lib.parentWidget(), QStringLiteral("QBank"));
    // A one-letter search shows the results list for the second picture.
    lib.findChild<QLineEdit*>("searchBox")->setText(QStringLiteral("a"));
    savePicture(lib.parentWidget(), QStringLiteral("QBank_search"));

    PhantomBanksWindow& phantoms = openPhantoms();
    // Phantom bank 0 is filled from instrument bank index 2.
    phantoms.loadFromInstrumentBank(2);
    phantoms.grid()->selectRange(4, 4);
    phantoms.parentWidget()->resize(520, 600);
    savePicture(phantoms.parentWidget(), QStringLiteral("PhanSnd"));

    ProgramStore& store = harness->stores().program;
    // Four snapshots named like successive takes, with row 1 selected for the picture.
    for (const char* name : {"Bright lead", "Darker lead", "Darker + delay", "Final lead"}) {
        store.showName(name);
        trigger("mnuAddSnapshot");
    }
    trigger("mnuViewSnapshots");
    SnapshotsWindow* snaps = harness->snapshotsWindow();
    ASSERT_NE(snaps, nullptr);
    snaps->grid()->selectRange(1, 1);
    savePicture(snaps->parentWidget(), QStringLiteral("SNAP"));
}

} // namespace
} // namespace veltrix::testing
