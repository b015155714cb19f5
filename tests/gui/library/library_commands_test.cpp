// What the librarian windows must not do by accident: reopening the library takes nothing from
// the instrument, a cut loses nothing the clipboard cannot hold, an empty slot never travels as
// an empty dump, a drop writes the dragged row, keys typed into a name stay in the name, and
// "Preset Viewer" opens the patch view.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "app/ui/display_text.h"
#include "instrument/messages.h"
#include "library/ui/bank_grid.h"
#include "library/ui/patch_view_window.h"
#include "library/ui/phantom_banks_window.h"
#include "library/ui/program_bank_window.h"
#include "library/ui/program_library_window.h"
#include "library/ui/program_table.h"
#include "tests/gui/dialogs/modal_helper.h"
#include "tests/gui/shell/shell_fixture.h"

namespace veltrix::testing {
namespace {

// Builds a library entry whose data is kProgramDataSize copies of one byte, under the padded name;
// for example, fill 'f' gives a Program made only of 'f' bytes.
ProgramRecord program(const std::string& name, char fill) {
    ProgramRecord r;
    r.name = padName(name);
    r.data = std::string(kProgramDataSize, fill);
    return r;
}

class LibraryCommands : public Shell {
public:
    // Starts the application only when there is no harness or its main window is not yet shown, so
    // tests that already called startAndWait keep their state; it then opens the librarian through
    // its menu command.
    ProgramLibraryWindow& openLibrary() {
        if (!harness || !harness->mainWindowShown()) {
            startAndWait();
        }
        trigger("mnuLibrarian");
        ProgramLibraryWindow* w = harness->libraryWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    // Must be called before the action that raises the question. It handles the next "MesQ" window
    // by keeping its text in questions and pressing the given button, so the test does not block
    // on the modal.
    void answerQuestion(const char* button) {
        whenModalShown(QStringLiteral("MesQ"), [this, button](QWidget* d) {
            questions.push_back(d->findChild<QLabel*>(QStringLiteral("lblText"))->text());
            clickButton(d, button);
        });
    }

    // A sound of its own in the edit buffer, under its own name, as the user edited it.
    void editSomething(char fill, const std::string& name) {
        // Processing events lets the edit buffer's update land before the test reads
        // editBufferData.
        harness->stores().program.sendProgramToEditBuffer(std::string(kProgramDataSize, fill),
                                                          padName(name), false);
        QApplication::processEvents();
    }

    // Every Program dump the instrument received, as (slot, data length).
    [[nodiscard]] std::vector<std::pair<int, std::size_t>> programDumps() const {
        // Keeps only messages longer than seven bytes whose byte 4 is 0x02. The slot is taken from
        // byte 6 and the length is the whole message, so a dump with too little data shows up as a
        // shorter length.
        std::vector<std::pair<int, std::size_t>> out;
        for (const Bytes& m : received) {
            if (m.size() > 7 && m[4] == 0x02) {
                out.emplace_back(m[6], m.size());
            }
        }
        return out;
    }

    QStringList questions;
};

TEST_F(LibraryCommands, ReopeningTheLibraryKeepsTheEditBufferAndAsksTheInstrumentNothing) {
    startAndWait();
    // Copying the instrument's memory into the application's data makes the library match the
    // simulator, so reopening has nothing to fetch.
    simulator->instrument().copyMemoryTo(harness->data());
    ProgramLibraryWindow& w = openLibrary();
    w.selectBankRows(7, 7);
    editSomething('e', "My edit");
    const std::string edited = harness->stores().program.editBufferData();

    // Both ways of reopening are tried in turn. Clearing received before each one means the count
    // covers only that reopening.
    for (const char* how : {"menu", "key"}) {
        w.close();
        received.clear();
        if (std::string(how) == "menu") {
            trigger("mnuLibrarian");
        } else {
            QTest::keyClick(harness->mainWindow(), Qt::Key_Y, Qt::ControlModifier);
        }
        // The short wait gives any request the reopening might send time to reach the simulator.
        QTest::qWait(20);
        EXPECT_TRUE(w.isVisible()) << how;
        EXPECT_TRUE(received.empty()) << how << ": " << received.size() << " messages";
        EXPECT_EQ(harness->stores().program.editBufferData(), edited) << how;
        EXPECT_EQ(w.selectedBankRows(), (std::vector<int>{7})) << how;
    }
}

TEST_F(LibraryCommands, CuttingMoreThanTheClipboardHoldsCutsOnlyWhatItHolds) {
    startAndWait();
    InstrumentData& d = harness->data();
    std::vector<ProgramRecord> originals;
    // The 200 entries use fills 0..99 and all sit in category "0", so selecting rows 0 to 199 of
    // that category selects every one of them.
    for (int i = 0; i < 200; ++i) {
        ProgramRecord r = program("Entry " + std::to_string(i), static_cast<char>(i % 100));
        r.category = "0";
        originals.push_back(r);
    }
    d.library = originals;
    d.libraryCount = 200;
    ProgramLibraryWindow& w = openLibrary();
    w.showCategory(0);
    w.list()->selectRange(0, 199);
    w.cutEntries();

    const ProgramClipboard& clip = d.programClipboard;
    // The clipboard takes the first kSlotsPerBank entries, and only those leave the library. With
    // 128 slots, 72 entries remain, and remaining entry i is original entry i + 128.
    ASSERT_EQ(clip.count, kSlotsPerBank);
    ASSERT_EQ(d.libraryCount, 200 - kSlotsPerBank);
    for (int i = 0; i < kSlotsPerBank; ++i) {
        EXPECT_EQ(clip.entries[static_cast<std::size_t>(i)].name, originals[i].name) << i;
    }
    for (int i = 0; i < d.libraryCount; ++i) {
        EXPECT_EQ(d.library[static_cast<std::size_t>(i)].name,
                  originals[static_cast<std::size_t>(i + kSlotsPerBank)].name)
            << i;
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("128 of the 200"), std::string::npos) << messages.back();
}

TEST_F(LibraryCommands, EmptySlotsCopyAsTheEditBufferAndNeverTravelAsEmptyDumps) {
    startAndWait();
    InstrumentData& d = harness->data();
    simulator->instrument().copyMemoryTo(d);
    // Slots 0 and 1 of bank 0 are reset to empty records with blank padded names, so the copy
    // below picks up two empty slots.
    d.programBanks[0][0] = ProgramRecord{};
    d.programBanks[0][1] = ProgramRecord{};
    d.programBanks[0][0].name = padName("");
    d.programBanks[0][1].name = padName("");
    ProgramLibraryWindow& w = openLibrary();
    w.selectBank(0);
    editSomething('q', "Being edited");
    const std::string edited = harness->stores().program.editBufferData();

    w.selectBankRows(0, 1);
    w.copyBankSlots();
    w.selectBankRows(10, 10);
    received.clear();
    // Pasting asks for confirmation, so the answer is set up before pasteIntoBank runs.
    answerQuestion("cmdOK");
    w.pasteIntoBank();
    // The two empty slots pasted at row 10 arrive in slots 10 and 11 as the edit buffer's sound
    // and name. Each slot reaches the instrument with one name message.
    for (int slot : {10, 11}) {
        EXPECT_EQ(d.programBanks[0][slot].data, edited) << slot;
        EXPECT_EQ(d.programBanks[0][slot].name, padName("Being edited")) << slot;
        EXPECT_EQ(simulator->instrument().program(0, slot).data, edited) << slot;
        EXPECT_EQ(receivedCount(msg::programName(0, slot, padName("Being edited"))), 1) << slot;
    }
    // Every dump that was sent must be as long as a dump of a full Program, so none travelled
    // empty.
    for (const auto& [slot, length] : programDumps()) {
        EXPECT_EQ(length, msg::programDump(0, 0, edited).size()) << "slot " << slot;
    }

    // A library entry without a Program keeps its place but leaves its slot as it was.
    ProgramRecord hollow;
    hollow.name = padName("Hollow");
    hollow.category = "0";
    ProgramRecord full = program("Full", 'f');
    full.category = "0";
    d.library = {hollow, full};
    d.libraryCount = 2;
    w.showCategory(0);
    // Slot 20 is captured before the send, so the check can show that the hollow entry left it
    // exactly as it was.
    const ProgramRecord before20 = d.programBanks[0][20];
    w.list()->selectRange(0, 1);
    w.selectBankRows(20, 20);
    received.clear();
    answerQuestion("cmdOK");
    w.sendEntriesToBank();
    EXPECT_EQ(d.programBanks[0][20], before20);
    EXPECT_EQ(d.programBanks[0][21].data, full.data);
    // Only the full entry, now in slot 21, produces a dump.
    EXPECT_EQ(programDumps(), (std::vector<std::pair<int, std::size_t>>{
                                  {21, msg::programDump(0, 21, full.data).size()}}));
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("A021"), std::string::npos) << messages.back();
}

TEST_F(LibraryCommands, ADropFromSeveralSelectedPhantomRowsWritesTheDraggedRow) {
    startAndWait();
    trigger("mnuPhantomBanks");
    PhantomBanksWindow* phantoms = harness->phantomBanksWindow();
    ASSERT_NE(phantoms, nullptr);
    InstrumentData& d = harness->data();
    // Rows 2 to 6 of the first phantom bank get distinct names and fills 'a' + row, so the row
    // that was written can be identified.
    for (int row = 2; row <= 6; ++row) {
        d.phantomBanks[0][static_cast<std::size_t>(row)] =
            program("Phantom " + std::to_string(row), static_cast<char>('a' + row));
    }
    // Drag-replace is switched on before the five rows are selected as the drag source.
    phantoms->findChild<QCheckBox*>(QStringLiteral("chkDragReplace"))->setChecked(true);
    phantoms->grid()->selectRange(2, 6);

    ProgramBankWindow* bank = harness->programBank();
    ASSERT_NE(bank, nullptr);
    bank->grid(1)->setSelectionHold(true);
    bank->grid(1)->selectRow(10);
    bank->grid(1)->setSelectionHold(false);
    // The drag begins on row 5 of the five selected rows.
    const std::optional<ProgramDrag> drag = phantoms->grid()->dragFor(5);
    ASSERT_TRUE(drag);
    bank->dropOnGrid(1, *drag);
    // Slot 10 receives row 5, the row the drag began on, and not row 2, the first of the
    // selection.
    EXPECT_EQ(d.programBanks[1][10].name, padName("Phantom 5"));
    EXPECT_EQ(d.programBanks[1][10].data, d.phantomBanks[0][5].data);
}

TEST_F(LibraryCommands, CtrlKeysWhileASlotIsRenamedStayInTheName) {
    ProgramLibraryWindow& w = openLibrary();
    w.selectBankRows(3, 3);
    w.renameBankSlot();
    QLineEdit* box = w.bankGrid()->renameBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(w.bankGrid()->isRenaming());
    box->setFocus();
    // The clipboard is captured before the keys are pressed, so its count and content flag can be
    // compared afterwards.
    const ProgramClipboard before = harness->data().programClipboard;
    // Ctrl+C, Ctrl+A and Ctrl+N go to the rename box. Afterwards the clipboard, the single
    // selected row 3 and the renaming state must all be unchanged.
    for (Qt::Key key : {Qt::Key_C, Qt::Key_A, Qt::Key_N}) {
        QTest::keyClick(box, key, Qt::ControlModifier);
    }
    EXPECT_EQ(harness->data().programClipboard.count, before.count);
    EXPECT_EQ(harness->data().programClipboard.hasContent, before.hasContent);
    EXPECT_EQ(w.selectedBankRows(), (std::vector<int>{3}));
    EXPECT_TRUE(w.bankGrid()->isRenaming());
}

TEST_F(LibraryCommands, PresetViewerOpensThePatchView) {
    ProgramLibraryWindow& w = openLibrary();
    // The item is looked up by object name in the library window itself. It must already be
    // enabled right after the library opens.
    auto* item = w.findChild<QAction*>(QStringLiteral("mnuPresetViewer"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_NE(harness->patchView(), nullptr);
    EXPECT_TRUE(harness->patchView()->isVisible());
}

} // namespace
} // namespace veltrix::testing
