// Undo and redo of the commands that change a bank slot, a phantom bank or the library, through
// the whole application: each command is one step of the window it was given in, undo puts the
// whole container back as it was and redo as the command left it, and a command that sent its
// slots offers to send them again.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <functional>

#include "files/atomic_write.h"
#include "files/file_dialog_request.h"
#include "instrument/messages.h"
#include "library/bank_history.h"
#include "library/ui/bank_grid.h"
#include "library/ui/combo_bank_window.h"
#include "library/ui/phantom_banks_window.h"
#include "library/ui/program_bank_window.h"
#include "library/ui/program_library_window.h"
#include "library/ui/program_table.h"
#include "library/ui/rename_box.h"
#include "library/write_to_slot.h"
#include "tests/gui/dialogs/modal_helper.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

// Builds a record whose name goes through padName and whose data is kProgramDataSize copies of
// fill. The category is left at its default, so records made with different fill bytes differ by
// their data alone.
ProgramRecord program(const std::string& name, char fill) {
    ProgramRecord r;
    r.name = padName(name);
    r.data = std::string(kProgramDataSize, fill);
    return r;
}

// Replaces the Program clipboard with exactly these records, in order. Each entry gets valid = -1,
// count becomes the number of records and hasContent is set, so a paste given two records targets
// two slots.
void fillClipboard(InstrumentData& d, std::initializer_list<ProgramRecord> records) {
    d.programClipboard.entries.assign(records.begin(), records.end());
    for (auto& e : d.programClipboard.entries) {
        e.valid = -1;
    }
    d.programClipboard.count = static_cast<int>(records.size());
    d.programClipboard.hasContent = true;
}

// Runs every test against the started application, with the editor's banks copied from the
// simulated instrument. A file chooser that always returns importFile and a polling timer that
// answers question boxes let commands that open dialogs run with no user.
class BankUndo : public Shell {
public:
    void SetUp() override {
        Shell::SetUp();
        startAndWait();
        // The editor's data is filled from the simulator before the Program bank window is rebuilt
        // from it, so the grids show the same slots the instrument holds.
        simulator->instrument().copyMemoryTo(harness->data());
        harness->programBank()->fillFromBanks();
        // The lambda reads importFile when the dialog would open, not when it is installed, so a
        // command can change importFile just before it runs and get that file.
        harness->setFileChooser([this](const FileDialogRequest&) {
            return std::optional<std::filesystem::path>(importFile);
        });
        // Every 2 ms a visible modal widget named "MesQ" has its lblText recorded in questions and
        // is clicked with the button named by answer. Because the timer polls instead of waiting
        // for one box, a command may raise any number of questions, and each gets the answer in
        // force at that moment.
        QObject::connect(&questionAnswerer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (w != nullptr && w->objectName() == QStringLiteral("MesQ") && w->isVisible()) {
                questions.push_back(w->findChild<QLabel*>(QStringLiteral("lblText"))->text());
                clickButton(w, answer);
            }
        });
        questionAnswerer.start(2);
    }

    void TearDown() override {
        // The timer is stopped before the shell goes down, so no timeout looks for modal widgets
        // during or after teardown.
        questionAnswerer.stop();
        Shell::TearDown();
    }

    // From now on every question box is answered with the button, its text kept.
    void answerEveryQuestion(const char* button) { answer = button; }

    // Opens the library through the mnuLibrarian menu item when it has not been created or is
    // hidden, then returns it. The item must leave libraryWindow() non-null, since the pointer is
    // dereferenced.
    ProgramLibraryWindow& library() {
        if (harness->libraryWindow() == nullptr || !harness->libraryWindow()->isVisible()) {
            trigger("mnuLibrarian");
        }
        return *harness->libraryWindow();
    }

    // Unlike library(), only a missing window triggers mnuPhantomBanks; a phantom window that
    // exists but is hidden is returned as it is.
    PhantomBanksWindow& phantoms() {
        if (harness->phantomBanksWindow() == nullptr) {
            trigger("mnuPhantomBanks");
        }
        return *harness->phantomBanksWindow();
    }

    // Points both the state's current Program bank and slot and the bank grid's selected row at
    // the same zero-based slot, so a command reading either one targets it. For example,
    // selectProgramSlot(0, 10) makes a paste of two records land on A011...A012. The row is
    // selected between setSelectionHold(true) and setSelectionHold(false).
    void selectProgramSlot(int bank, int slot) {
        harness->data().state.currentProgramBank = bank;
        harness->data().state.currentProgramSlot = slot;
        BankGrid* g = harness->programBank()->grid(bank);
        g->setSelectionHold(true);
        g->selectRow(slot);
        g->setSelectionHold(false);
    }

    QTimer questionAnswerer;
    std::filesystem::path importFile;
    // Object name of the button clicked on each question box; answerEveryQuestion changes it for
    // every box that follows.
    const char* answer = "cmdNO";
    // Label text of every question box answered so far, in order; tests clear it before the step
    // they check.
    QStringList questions;
};

// Triggers the QAction with that object name among the window's children. A missing action fails
// the test with its name in the message, but ASSERT_NE returns only from this helper, so the
// caller's remaining statements still run.
void trigger_(QWidget& window, const char* name) {
    auto* item = window.findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    item->trigger();
}

// A whole container as text, record by record: Programs and Combos alike.
using Contents = std::function<std::vector<std::string>(const InstrumentData&)>;

// The returned function lists every record of the container as data, name and category joined by
// "|". Two snapshots are therefore equal only if each slot, in order, kept all three fields, and a
// move between categories counts as a change.
Contents programs(BankContainer container) {
    return [container](const InstrumentData& d) {
        std::vector<std::string> out;
        for (const ProgramRecord& r : programRecordsOf(d, container)) {
            out.push_back(r.data + "|" + r.name + "|" + r.category);
        }
        return out;
    };
}
// Bank indices are zero-based: programBank(1) reads bank B, the bank that the "B021" and "B031"
// captions name.
Contents programBank(int b) {
    return programs({BankContainerKind::ProgramBank, b});
}
Contents phantomBank(int b) {
    return programs({BankContainerKind::PhantomBank, b});
}
// The library is a single container, so it is always read with index 0.
const Contents libraryContents = programs({BankContainerKind::Library, 0});
// Combo records carry no category, so only their data and name enter the comparison.
Contents comboBank(int b) {
    return [b](const InstrumentData& d) {
        std::vector<std::string> out;
        for (const ComboRecord& r : comboRecordsOf(d, {BankContainerKind::ComboBank, b})) {
            out.push_back(r.data + "|" + r.name);
        }
        return out;
    };
}

// Each command runs once, in table order, against the state the earlier ones left after their
// redo, so the order matters. The library paste pastes what the cut before it took, and the
// phantom drop reads D100, which the "Write D100" command filled.
TEST_F(BankUndo, EveryCommandUndoesToTheWholeContainerBeforeAndRedoesToItAfter) {
    InstrumentData& d = harness->data();
    Stores& stores = harness->stores();
    // Four library entries in category 0. The last two share data made of '3', which gives the
    // duplicates command an extra to delete.
    d.library = {program("Lib one", '1'), program("Lib two", '2'), program("Lib three", '3'),
                 program("Same as three", '3')};
    for (auto& e : d.library) {
        e.category = "0";
    }
    d.libraryCount = 4;
    // The import file holds two records, each a padded name followed by kProgramDataSize bytes of
    // one letter, for the library import command.
    importFile = folder / "two.qls";
    ASSERT_TRUE(atomicWrite(importFile, [] {
        std::string bytes;
        for (char c : {'x', 'y'}) {
            bytes += padName(std::string("Imported ") + c) + std::string(kProgramDataSize, c);
        }
        return Bytes(bytes.begin(), bytes.end());
    }()));
    const std::filesystem::path rawBank = folder / "raw.qbp";
    // One whole bank of raw Program data, kSlotsPerBank records of one fill byte, for the "Load a
    // file into C001...C128" command.
    ASSERT_TRUE(atomicWrite(rawBank, std::string(kSlotsPerBank * kProgramDataSize, '\x11')));
    ProgramLibraryWindow& lib = library();
    // The library shows category 0, where the seeded entries are, and bank B, which the library's
    // send and rename commands then change.
    lib.showCategory(0);
    lib.selectBank(1);
    PhantomBanksWindow& ph = phantoms();
    ph.findChild<QCheckBox*>(QStringLiteral("chkDragReplace"))->setChecked(true);
    // Commands that ask whether to send their slots are answered OK, so the sending ones send
    // before their undo is tested.
    answerEveryQuestion("cmdOK");

    // One row of the table. caption is what the Edit menu shows after "Undo " or "Redo ", window
    // picks the history the command was recorded in, contents reads the container it changes and
    // run carries it out.
    struct Command {
        const char* caption; // after "Undo "
        BankWindow window;
        Contents contents;
        std::function<void()> run;
    };
    const std::vector<Command> commands = {
        {"Paste into A011...A012", BankWindow::ProgramBank, programBank(0),
         [&] {
             fillClipboard(d, {program("Clip one", 'c'), program("Clip two", 'C')});
             // Row 10 of bank A, so the two clipboard records land on A011 and A012.
             selectProgramSlot(0, 10);
             harness->programBank()->pastePrograms();
         }},
        {"Drop on B021", BankWindow::ProgramBank, programBank(1),
         [&] {
             // Phantom bank 0 slot 3 is filled and the window is told that bank changed before row
             // 3 is selected, so the drag source holds a named Program.
             d.phantomBanks[0][3] = program("Dragged", 'g');
             ph.bankChanged(0);
             ph.grid()->selectRange(3, 3);
             selectProgramSlot(1, 20);
             // The drop comes from phantom bank 0 slot 3 onto bank B with row 20 selected, which
             // is slot B021.
             harness->programBank()->dropOnGrid(1, {ProgramDragSource::PhantomGrid, 0, 3});
         }},
        {"Rename C005", BankWindow::ProgramBank, programBank(2),
         [&] {
             BankGrid* g = harness->programBank()->grid(2);
             // Row 4 of bank C is slot C005.
             g->startRename(4);
             g->renameBox()->setText(QStringLiteral("Renamed"));
             g->finishRename();
         }},
        {"Write D100", BankWindow::ProgramBank, programBank(3),
         [&] { writeEditBufferToSlot(harness->context(), stores, "Written", 3, 99); }},
        {"Initialize B001...B128", BankWindow::ProgramBank, programBank(1),
         [&] { trigger("mnuProgramInit_1"); }},
        {"Load a file into C001...C128", BankWindow::ProgramBank, programBank(2),
         [&] {
             // The chooser reads importFile when the load asks for a file, so importFile is
             // pointed at the raw bank file first.
             importFile = rawBank;
             trigger("mnuProgramLoadBank_2");
         }},
        {"Send into B031...B032", BankWindow::Library, programBank(1),
         [&] {
             // Two library entries sent from bank row 30 fill B031 and B032.
             lib.list()->selectRange(0, 1);
             lib.selectBankRows(30, 30);
             lib.sendEntriesToBank();
         }},
        {"Rename B041", BankWindow::Library, programBank(1),
         [&] {
             lib.selectBankRows(40, 40);
             lib.renameBankSlot();
             lib.bankGrid()->renameBox()->setText(QStringLiteral("Lib rename"));
             lib.bankGrid()->finishRename();
         }},
        {"Cut from the library", BankWindow::Library, libraryContents,
         [&] {
             // Cutting the second listed entry also fills the clipboard that the next command
             // pastes.
             lib.list()->selectRange(1, 1);
             lib.cutEntries();
         }},
        {"Paste into the library", BankWindow::Library, libraryContents,
         [&] { lib.pasteIntoLibrary(); }},
        {"Delete from the library", BankWindow::Library, libraryContents,
         [&] {
             lib.list()->selectRange(0, 0);
             lib.deleteEntries();
         }},
        {"Rename in the library", BankWindow::Library, libraryContents,
         [&] {
             lib.list()->selectRange(0, 0);
             lib.renameEntry();
             lib.renameBox()->setText(QStringLiteral("Entry renamed"));
             lib.renameBox()->finish();
         }},
        {"Import into the library", BankWindow::Library, libraryContents,
         [&] {
             // importFile still names the raw bank from the load command, so it is set back to the
             // two-record file. The ImportCategory dialog is accepted with the category it offers.
             importFile = folder / "two.qls";
             whenModalShown(QStringLiteral("ImportCategory"),
                            [](QWidget* d) { clickButton(d, "cmdOK"); });
             lib.importPrograms();
         }},
        {"Delete duplicates from the library", BankWindow::Library, libraryContents,
         [&] {
             // The extras are selected and then deleted; the polling timer answers the question
             // that the delete asks with OK.
             whenModalShown(QStringLiteral("duplicatesDialog"), [](QWidget* dialog) {
                 clickButton(dialog, "cmdSelectExtras");
                 clickButton(dialog, "cmdDeleteSelected");
             });
             lib.findDuplicates();
         }},
        {"Paste into S006...S007 of phantom bank 1", BankWindow::PhantomBanks, phantomBank(0),
         [&] {
             fillClipboard(d, {program("P one", 'p'), program("P two", 'P')});
             ph.grid()->selectRange(5, 5);
             ph.pastePrograms();
         }},
        {"Insert initial Programs into S001...S128 of phantom bank 1", BankWindow::PhantomBanks,
         phantomBank(0), [&] { trigger_(ph, "mnuInsertInitial"); }},
        {"Sort S004...S128 of phantom bank 1", BankWindow::PhantomBanks, phantomBank(0),
         [&] { trigger_(ph, "mnuSortAZ"); }},
        {"Clear S001...S128 of phantom bank 1", BankWindow::PhantomBanks, phantomBank(0),
         [&] { trigger_(ph, "mnuClearBank"); }},
        {"Load a Program bank into S001...S128 of phantom bank 1", BankWindow::PhantomBanks,
         phantomBank(0), [&] { trigger_(ph, "mnuLoadFromBank_2"); }},
        {"Drop on S010 of phantom bank 1", BankWindow::PhantomBanks, phantomBank(0),
         [&] {
             // Selected row 9 is S010. The drag source is bank index 3, slot 99, the D100 that an
             // earlier command wrote.
             ph.grid()->selectRange(9, 9);
             ph.grid()->dropProgram({ProgramDragSource::BankGrid, 3, 99}, 0);
         }},
        {"Paste into B008", BankWindow::ComboBank, comboBank(1),
         [&] {
             trigger("modeML"); // the Combo bank window shows in Combo mode
             // Lets the mode switch be processed, so comboBankWindow() exists before it is
             // asserted.
             QApplication::processEvents();
             // The clipboard copies combo A001 and renames it both in the name field and in the
             // name bytes of its data at kComboNameOffset, so the two agree on the new name.
             d.comboClipboard = d.comboBanks[0][0];
             d.comboClipboard.name = padName("Clipped combo");
             d.comboClipboard.data.replace(kComboNameOffset, kNameLength, padName("Clipped combo"));
             d.comboClipboardFull = true;
             // Bank index 1, slot 7 is B008, the slot the caption names.
             d.state.currentComboBank = 1;
             d.state.currentComboSlot = 7;
             ASSERT_NE(harness->comboBankWindow(), nullptr);
             trigger_(*harness->comboBankWindow(), "mnuCmbPaste");
         }},
        {"Write C003", BankWindow::ComboBank, comboBank(2),
         [&] { writeComboEditBufferToSlot(harness->context(), stores, "Combo written", 2, 2); }},
        {"Initialize A001...A128", BankWindow::ComboBank, comboBank(0),
         [&] { trigger("mnuComboInit_0"); }},
    };
    // For each command the container is read before and after the command runs.
    for (const Command& c : commands) {
        SCOPED_TRACE(c.caption);
        const auto before = c.contents(d);
        c.run();
        QApplication::processEvents();
        const auto after = c.contents(d);
        // The test stops here if a command changed nothing, since undo and redo would then pass
        // without proving anything.
        ASSERT_NE(before, after);
        EXPECT_EQ(harness->bankUndoCaption(c.window, false), std::string("Undo ") + c.caption);
        // Undo and redo are answered NO, so an offer to send the restored slots sends nothing; OK
        // is restored before the next command runs.
        answerEveryQuestion("cmdNO");
        // The bool picks the direction: false undoes the latest step of that window and true
        // redoes it, matching the flag given to bankUndoCaption.
        ASSERT_TRUE(harness->undoBankCommand(c.window, false));
        EXPECT_EQ(c.contents(d), before);
        EXPECT_EQ(harness->bankUndoCaption(c.window, true), std::string("Redo ") + c.caption);
        ASSERT_TRUE(harness->undoBankCommand(c.window, true));
        EXPECT_EQ(c.contents(d), after);
        answerEveryQuestion("cmdOK");
    }
}

TEST_F(BankUndo, UndoOfASentPasteOffersToSendTheRestoredSlotsAndSendsOnlyOnOk) {
    InstrumentData& d = harness->data();
    // The two slots the paste will overwrite, kept to compare the undo against.
    const ProgramRecord was10 = d.programBanks[0][10];
    const ProgramRecord was11 = d.programBanks[0][11];
    fillClipboard(d, {program("Clip one", 'c'), program("Clip two", 'C')});
    selectProgramSlot(0, 10);
    // OK makes the paste send its two Programs, so the instrument holds them before the undo.
    answerEveryQuestion("cmdOK");
    harness->programBank()->pastePrograms();
    ASSERT_EQ(simulator->instrument().program(0, 10).name, padName("Clip one"));

    // NO: the editor's bank goes back, the instrument keeps the pasted Programs.
    answerEveryQuestion("cmdNO");
    // Both lists are cleared, so only what the undo asks and sends is counted.
    questions.clear();
    received.clear();
    ASSERT_TRUE(harness->undoBankCommand(BankWindow::ProgramBank, false));
    // The two-slot undo asks exactly one question, which names both restored slots as a range.
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QStringLiteral("Send the restored A011...A012 to the Veltrix?"));
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(d.programBanks[0][10], was10);
    EXPECT_EQ(simulator->instrument().program(0, 10).name, padName("Clip one"));

    // Redo and undo again, OK this time: the restored Programs go out with their names.
    ASSERT_TRUE(harness->undoBankCommand(BankWindow::ProgramBank, true));
    answerEveryQuestion("cmdOK");
    received.clear();
    ASSERT_TRUE(harness->undoBankCommand(BankWindow::ProgramBank, false));
    // Restored slot 10 goes out as one Program dump with its old data, and slot 11's old name goes
    // out as one name message; receivedCount counts each exact message.
    EXPECT_EQ(receivedCount(msg::programDump(0, 10, was10.data)), 1);
    EXPECT_EQ(receivedCount(msg::programName(0, 11, was11.name)), 1);
    EXPECT_EQ(simulator->instrument().program(0, 10).data, was10.data);
    EXPECT_EQ(simulator->instrument().program(0, 11).name, was11.name);

    // A phantom command sent nothing: its undo asks nothing and sends nothing.
    PhantomBanksWindow& ph = phantoms();
    // The clipboard still holds the two records from the first paste, so this paste into row 0
    // changes phantom bank 0 and records a step.
    ph.grid()->selectRange(0, 0);
    ph.pastePrograms();
    questions.clear();
    received.clear();
    ASSERT_TRUE(harness->undoBankCommand(BankWindow::PhantomBanks, false));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(received.empty());
}

TEST_F(BankUndo, KeysAndEditMenusReachTheWindowInFront) {
    InstrumentData& d = harness->data();
    PhantomBanksWindow& ph = phantoms();
    fillClipboard(d, {program("Key paste", 'k')});
    ph.grid()->selectRange(2, 2);
    ph.pastePrograms();
    ASSERT_EQ(d.phantomBanks[0][2].name, padName("Key paste"));

    // The Edit menu's items are read after aboutToShow is emitted, the signal that opening the
    // menu would give.
    emit ph.editMenu()->aboutToShow();
    auto* undoItem = ph.findChild<QAction*>(QStringLiteral("mnuPhanUndo"));
    ASSERT_NE(undoItem, nullptr);
    EXPECT_TRUE(undoItem->isEnabled());
    // Row 2 of phantom bank 0 is named S003, and the bank is counted from 1 in the caption.
    EXPECT_EQ(undoItem->text(), QStringLiteral("Undo Paste into S003 of phantom bank 1"));

    ph.grid()->setFocus();
    // With the grid focused, Ctrl+Z undoes the paste and Ctrl+Shift+Z redoes it.
    QTest::keyClick(ph.grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(d.phantomBanks[0][2].isEmpty());
    QTest::keyClick(ph.grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.phantomBanks[0][2].name, padName("Key paste"));

    // The library's Edit menus name its own step, not the phantom bank's.
    ProgramLibraryWindow& lib = library();
    auto* libUndo = lib.findChild<QAction*>(QStringLiteral("mnuLibUndo"));
    ASSERT_NE(libUndo, nullptr);
    emit lib.findChild<QMenu*>(QStringLiteral("mnuLibEdit"))->aboutToShow();
    // The library has no step of its own yet, so its undo item is disabled even though the phantom
    // bank has a step.
    EXPECT_FALSE(libUndo->isEnabled());
    lib.addEditBuffer();
    emit lib.findChild<QMenu*>(QStringLiteral("mnuLibEdit"))->aboutToShow();
    EXPECT_EQ(libUndo->text(), QStringLiteral("Undo Add to the library"));
    // Triggering the item takes back the add and leaves the library empty.
    libUndo->trigger();
    EXPECT_EQ(d.libraryCount, 0);

    // Ctrl+Y still opens the library from the Program bank window.
    lib.close();
    harness->programBank()->grid(0)->setFocus();
    QTest::keyClick(harness->programBank()->grid(0), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(lib.isVisible());
}

// The pictures of the manual's pages for the windows whose commands undo.
TEST_F(BankUndo, ManualPictures) {
    harness->mainWindow()->resize(1480, 940);
    InstrumentData& d = harness->data();
    ProgramLibraryWindow& lib = library();
    // With bank A and category 6 shown, the first twelve bank slots are added to the library, and
    // then one bank row and one list row are selected for the picture.
    lib.selectBank(0);
    lib.showCategory(6);
    lib.selectBankRows(0, 11);
    lib.addBankSlotsToLibrary();
    lib.selectBankRows(3, 3);
    lib.list()->selectRange(2, 2);
    lib.parentWidget()->resize(980, 640);
    saveManualPicture(lib.parentWidget()->grab().toImage(), QStringLiteral("library"));

    PhantomBanksWindow& ph = phantoms();
    // Phantom bank 0 is loaded from bank index 1, and one Program is pasted at S005 before the
    // grab.
    trigger_(ph, "mnuLoadFromBank_1");
    fillClipboard(d, {program("Warm pad", 'w')});
    ph.grid()->selectRange(4, 4);
    ph.pastePrograms();
    ph.parentWidget()->resize(520, 600);
    saveManualPicture(ph.parentWidget()->grab().toImage(), QStringLiteral("phantom-banks"));

    selectProgramSlot(0, 5);
    saveManualPicture(harness->programBank()->grab().toImage(), QStringLiteral("program-bank"));
}

} // namespace
} // namespace veltrix::testing
