/*
 * Tests the Program bank window inside the running shell against a simulated instrument. The
 * BankWindow fixture starts the shell, finds each bank's BankGrid and bank button by object name
 * inside that window, and clicks name cells on the viewport. The shell fixture collects each
 * message sent to the instrument in received; tests clear it before an action and then compare or
 * count its contents. Program data is built from a seed so that records differ, and fake
 * phantom-bank and genetics views stand in for those windows when drops are tested.
 */
#include "library/ui/program_bank_window.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QSlider>
#include <QTableView>
#include <QToolButton>

#include "../dialogs/modal_helper.h"
#include "../shell/shell_fixture.h"
#include "app/ui/pick_menu.h"
#include "app/ui/theme.h"
#include "editors/ui/program_compare_view.h"
#include "editors/ui/program_editor_window.h"
#include "instrument/messages.h"
#include "library/ui/bank_grid.h"
#include "library/ui/program_drag_mime.h"
#include <QTreeWidget>

namespace veltrix::testing {
namespace {

// Fills a full data block with (i*5 + seed) mod 97, so every byte is below 97 and different seeds
// give different data. Seed 3 starts 3, 8, 13.
std::string programData(int seed) {
    std::string d(kProgramDataSize, '\0');
    for (int i = 0; i < kProgramDataSize; ++i) {
        d[static_cast<std::size_t>(i)] = static_cast<char>((i * 5 + seed) % 97);
    }
    return d;
}

ProgramRecord program(int seed, const std::string& name) {
    ProgramRecord r;
    r.data = programData(seed);
    r.name = padName(name);
    return r;
}

// What the phantom banks and genetics windows offer a drop, as the seams describe them.
struct FakePhantomBanks : PhantomBanksView {
    // The fields set the answers the window reads. A test turns replace off to see a drop refused.
    bool opened = true;
    bool replace = true;
    std::optional<ProgramRecord> selected;
    [[nodiscard]] bool hasBeenOpened() const override { return opened; }
    [[nodiscard]] bool dragAndReplace() const override { return replace; }
    [[nodiscard]] std::optional<ProgramRecord> selectedProgram() const override { return selected; }
};

// kid and top are the records that a Kid drag and a TopOffspring drag deliver. topOffspring
// answers empty.
struct FakeGenetics : GeneticsView {
    bool open = true;
    bool autoWriteOn = true;
    std::optional<ProgramRecord> kid;
    std::optional<ProgramRecord> top;
    [[nodiscard]] bool isOpen() const override { return open; }
    [[nodiscard]] bool autoWrite() const override { return autoWriteOn; }
    [[nodiscard]] std::optional<ProgramRecord> selectedKid() const override { return kid; }
    [[nodiscard]] std::optional<ProgramRecord> dragRecord() const override { return top; }
    [[nodiscard]] std::vector<ProgramRecord> topOffspring() const override { return {}; }
};

class BankWindow : public Shell {
protected:
    ProgramBankWindow& start() {
        startAndWait();
        ProgramBankWindow* w = harness->programBank();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Bank grids are found by the object name PrGrid_ followed by the bank index.
    BankGrid* grid(int bank) const {
        // The Combo bank window names its lists and buttons alike: look inside this window only.
        return harness->programBank()->findChild<BankGrid*>(QStringLiteral("PrGrid_%1").arg(bank));
    }
    QToolButton* button(const QString& name) const {
        return harness->programBank()->findChild<QToolButton*>(name);
    }
    void click(int bank, int row, Qt::KeyboardModifiers mods = {}) {
        BankGrid* g = grid(bank);
        // A grid hidden behind another bank is first brought forward with its bank button, since
        // the click is aimed at its on-screen cell.
        if (!g->isVisible()) {
            button(QStringLiteral("BankX_%1").arg(bank))->click();
        }
        const QPoint at = g->visualRect(g->rows().index(row, 1)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, at);
    }
    QAction* soundItem(PickMenuHolder::BankItem item) const {
        return harness->pickMenus()->soundAction(item);
    }
    // Waits up to two seconds, because the edit buffer fills only when the instrument's answer
    // arrives.
    void waitForEditBuffer(const std::string& data) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return dataFromEditBuffer(harness->data().currentBuffer()) == data; }, 2000));
    }
    // Activates the window and waits for the focus, because the key clicks that follow go to the
    // focused widget.
    static void focus(QWidget* w) {
        w->window()->activateWindow();
        w->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }, 2000));
    }
    // Sends a drag-enter, and the drop only if the enter is accepted. Returns whether the grid
    // took the drag.
    bool drop(int bank, const ProgramDrag& drag, int overRow) {
        BankGrid* g = grid(bank);
        std::unique_ptr<QMimeData> mime = programDragMime(drag);
        const QPoint at = g->visualRect(g->rows().index(overRow, 1)).center();
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(g->viewport(), &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent event(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(g->viewport(), &event);
        return true;
    }
};

TEST_F(BankWindow, ItStandsAtTheLeftEdgeBesideTheProgramEditorAndListsEveryBank) {
    ProgramBankWindow& w = start();
    MainWindow& main = *harness->mainWindow();
    main.resize(1366, 768);
    QApplication::processEvents();
    EXPECT_EQ(harness->views().programBank, &w);
    QWidget* bankFrame = w.parentWidget();
    QWidget* editorFrame = harness->programEditor()->parentWidget();
    EXPECT_EQ(bankFrame->x(), 0);
    // The editor's frame starts exactly where the bank frame ends, and the bank frame has no title
    // bar.
    EXPECT_EQ(editorFrame->x(), bankFrame->width())
        << "the editor starts at the bank window's edge";
    EXPECT_FALSE(bankFrame->windowFlags().testFlag(Qt::WindowTitleHint));

    // Each bank has a grid of kSlotsPerBank rows and a button labelled with its number counted
    // from 1.
    for (int b = 0; b < kProgramBankCount; ++b) {
        ASSERT_NE(grid(b), nullptr) << b;
        EXPECT_EQ(grid(b)->rows().rowCount(), kSlotsPerBank);
        EXPECT_EQ(button(QStringLiteral("BankX_%1").arg(b))->text(), QString::number(b + 1));
    }
    EXPECT_EQ(grid(2)->rows().index(6, 0).data().toString(), "C007");
    EXPECT_EQ(grid(3)->rows().index(127, 0).data().toString(), "D128");
    EXPECT_NE(main.findChild<QLabel*>("lblBank"), nullptr);
}

TEST_F(BankWindow, SelectingASlotInProgramModeMovesTheInstrumentAndTheEditorLoadsIt) {
    start();
    const ProgramRecord stored = program(11, "Deep Pad");
    // The simulator holds this Program, so the request sent by the click is answered with its
    // data.
    simulator->instrument().setProgram(2, 16, stored);
    received.clear();

    click(2, 16);
    ASSERT_GE(received.size(), 3U);
    // The first three messages, in order: the bank and the slot as main settings, then the request
    // for the stored Program.
    EXPECT_EQ(std::vector<Bytes>(received.begin(), received.begin() + 3),
              (std::vector<Bytes>{msg::mainSettingsChange(mainsetting::kProgramBank, 2),
                                  msg::mainSettingsChange(mainsetting::kProgramSlot, 16),
                                  msg::requestProgram(2, 16)}));
    waitForEditBuffer(stored.data);
    auto* slider = harness->programEditor()->findChild<QSlider*>("qSv_16");
    ASSERT_NE(slider, nullptr);
    // The editor's slider for data byte 16 must show that byte of the loaded Program.
    EXPECT_EQ(slider->value(), static_cast<unsigned char>(stored.data[16]));
    EXPECT_EQ(harness->data().state.currentProgramBank, 2);
    EXPECT_EQ(harness->data().state.currentProgramSlot, 16);
    EXPECT_TRUE(grid(2)->rows().index(16, 1).data(Qt::FontRole).value<QFont>().bold());

    // The same cell again calls the stored Program up again; another cell sends once.
    received.clear();
    // A click on the same cell sends the slot change and the request once more. A click on another
    // cell requests only that slot and takes the bold from row 16.
    click(2, 16);
    EXPECT_EQ(receivedCount(msg::requestProgram(2, 16)), 1);
    EXPECT_EQ(receivedCount(msg::mainSettingsChange(mainsetting::kProgramSlot, 16)), 1);
    received.clear();
    click(2, 17);
    EXPECT_EQ(receivedCount(msg::requestProgram(2, 17)), 1);
    EXPECT_EQ(receivedCount(msg::requestProgram(2, 16)), 0);
    EXPECT_FALSE(grid(2)->rows().index(16, 1).data(Qt::FontRole).isValid());
}

TEST_F(BankWindow, InComboModeTheSlotGoesToThePartBeingEdited) {
    start();
    // modeML switches to Combo mode. With part 2 selected, the slot is set through Combo changes
    // for that part and not through main settings.
    trigger("modeML");
    harness->stores().combo.selectPart(2);
    received.clear();
    click(0, 9);
    ASSERT_GE(received.size(), 3U);
    EXPECT_EQ(std::vector<Bytes>(received.begin(), received.begin() + 3),
              (std::vector<Bytes>{msg::comboChange(2, combo::kProgramBank, 0),
                                  msg::comboChange(2, combo::kProgramSlot, 9),
                                  msg::requestProgram(0, 9)}));
    EXPECT_EQ(receivedCount(msg::mainSettingsChange(mainsetting::kProgramBank, 0)), 0);
    EXPECT_EQ(receivedCount(msg::mainSettingsChange(mainsetting::kProgramSlot, 9)), 0);
    // The Combo edit buffer holds the new slot for part 2 right after the click.
    EXPECT_EQ(harness->data().comboEditBuffer[2][combo::kProgramSlot], 9);
}

TEST_F(BankWindow, BankButtonsBringTheirListToTheFrontAndMarkTheBank) {
    ProgramBankWindow& w = start();
    button("BankX_1")->click();
    EXPECT_TRUE(grid(1)->isVisible());
    EXPECT_FALSE(grid(0)->isVisible());
    // The front bank's button takes the current-bank text colour, and the others take the
    // other-bank colour.
    EXPECT_EQ(button("BankX_1")->palette().color(QPalette::ButtonText),
              theme::colour(theme::Colour::BankCurrentText));
    EXPECT_EQ(button("BankX_0")->palette().color(QPalette::ButtonText),
              theme::colour(theme::Colour::BankOtherText));

    // A bank change from elsewhere (the instrument, the Main Settings window) does the same.
    harness->stores().mainSettings.applyValue(mainsetting::kProgramBank, 3);
    EXPECT_TRUE(grid(3)->isVisible());
    EXPECT_EQ(w.frontBank(), 3);

    // A click on a bank button selects that list's slot again; a double click too.
    click(3, 5);
    // Going to bank A and back to D with its button must request D006, the slot clicked before. A
    // double click requests it again.
    button("BankX_0")->click();
    received.clear();
    button("BankX_3")->click();
    EXPECT_EQ(receivedCount(msg::requestProgram(3, 5)), 1);
    QTest::mouseDClick(button("BankX_3"), Qt::LeftButton);
    EXPECT_GE(receivedCount(msg::requestProgram(3, 5)), 2);
}

TEST_F(BankWindow, TheSelectionHoldMovesTheSelectionAndSendsNothing) {
    ProgramBankWindow& w = start();
    received.clear();
    // With the hold on, selecting B041 moves the anchor and the bold but sends nothing. The same
    // call without the hold sends the request.
    harness->views().programBank->selectSlot(1, 40, true);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(grid(1)->anchorRow(), 40);
    EXPECT_TRUE(grid(1)->rows().index(40, 1).data(Qt::FontRole).value<QFont>().bold());
    w.selectSlot(1, 41, false); // as the user moving it
    EXPECT_EQ(receivedCount(msg::requestProgram(1, 41)), 1);
}

TEST_F(BankWindow, RenameStoresSixteenCleanCharactersAndSendsTheName) {
    start();
    click(0, 3);
    BankGrid* g = grid(0);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {},
                       g->visualRect(g->rows().index(3, 1)).center());
    // The rename box is found inside the bank window by its object name.
    auto* box = harness->programBank()->findChild<QLineEdit*>("RenTxT");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    received.clear();
    // Typed letters stay in the box; they play no notes.
    QTest::keyClicks(box, "Pad");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    // The name is stored padded to sixteen, shown in the grid, sent once as a name message and
    // held by the simulated instrument.
    EXPECT_EQ(harness->data().programBanks[0][3].name, "Pad             ");
    EXPECT_EQ(g->rows().name(3), "Pad             ");
    EXPECT_EQ(received, std::vector<Bytes>{msg::programName(0, 3, "Pad             ")});
    EXPECT_EQ(simulator->instrument().program(0, 3).name, "Pad             ");

    // Too long, a character above 127 and a control character.
    g->startRename(3);
    // Twenty-one characters with a control character. The control character becomes a blank, the
    // Latin-1 letters keep their bytes, and the text is cut to sixteen, giving "Crème Brûlée and".
    box->setText(QString::fromUtf8("Crème\x01"
                                   "Brûlée and more"));
    received.clear();
    g->finishRename();
    const std::string stored = "Cr\xe8me Br\xfbl\xe9"
                               "e and";
    EXPECT_EQ(harness->data().programBanks[0][3].name, stored);
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0], msg::programName(0, 3, stored));
    // Bytes 7 to 22 of the name message carry the sixteen name characters. Each must be below
    // 0x80, although the stored name holds bytes above 127.
    for (std::size_t i = 7; i < 23; ++i) {
        EXPECT_LT(received[0][i], 0x80) << "name byte " << i << " must fit SysEx";
    }
}

TEST_F(BankWindow, CopyIsForFilledSlotsAndPasteStoresAndSendsTheCopy) {
    ProgramBankWindow& w = start();
    harness->data().programBanks[0][4] = program(3, "Bright Lead");
    harness->data().programBanks[0][5] = ProgramRecord{};
    using Item = PickMenuHolder::BankItem;

    // Nothing is selected yet, so each sound menu item is off.
    w.prepareSoundMenu(0);
    for (const Item item : {Item::Copy, Item::Paste, Item::Save, Item::Load, Item::Initialize}) {
        EXPECT_FALSE(soundItem(item)->isEnabled()) << "nothing selected";
    }
    // An empty slot can be saved or initialized but not copied. Paste stays off because nothing
    // has been copied yet.
    click(0, 5); // empty
    w.prepareSoundMenu(0);
    EXPECT_FALSE(soundItem(Item::Copy)->isEnabled());
    EXPECT_FALSE(soundItem(Item::Paste)->isEnabled()) << "the clipboard is empty";
    EXPECT_TRUE(soundItem(Item::Save)->isEnabled());
    EXPECT_TRUE(soundItem(Item::Initialize)->isEnabled());

    click(0, 4);
    w.prepareSoundMenu(0);
    ASSERT_TRUE(soundItem(Item::Copy)->isEnabled());
    soundItem(Item::Copy)->trigger();
    const ProgramClipboard& clip = harness->data().programClipboard;
    EXPECT_TRUE(clip.hasContent);
    EXPECT_EQ(clip.count, 1);
    // A single copy holds one entry with the slot's data.
    EXPECT_EQ(clip.entries.front().data, programData(3));

    click(1, 20);
    w.prepareSoundMenu(1);
    EXPECT_TRUE(soundItem(Item::Paste)->isEnabled());
    // The Paste item names what it would paste, padded as stored.
    EXPECT_EQ(soundItem(Item::Paste)->text(), "&Paste Bright Lead     ");
    received.clear();
    soundItem(Item::Paste)->trigger();
    // Pasting sends the data dump and then the name for the target slot. It also updates memory,
    // the grid and the simulator.
    EXPECT_EQ(received, (std::vector<Bytes>{msg::programDump(1, 20, programData(3)),
                                            msg::programName(1, 20, padName("Bright Lead"))}));
    EXPECT_EQ(harness->data().programBanks[1][20].data, programData(3));
    EXPECT_EQ(grid(1)->rows().name(20), padName("Bright Lead"));
    EXPECT_EQ(simulator->instrument().program(1, 20).data, programData(3));
}

TEST_F(BankWindow, CtrlKeysActOnTheCurrentSlotOnlyWhenTheirItemWould) {
    start();
    InstrumentData& data = harness->data();
    simulator->instrument().setProgram(2, 0, program(8, "Keys"));
    BankGrid* g = grid(2);
    // Each selection asks the instrument for the slot, and its answer fills the slot in
    // memory: wait for it, then empty the slot.
    const auto selectEmptied = [&](int slot) {
        data.programBanks[2][static_cast<std::size_t>(slot)] = ProgramRecord{};
        click(2, slot);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !data.programBanks[2][static_cast<std::size_t>(slot)].isEmpty(); }, 2000));
        data.programBanks[2][static_cast<std::size_t>(slot)] = ProgramRecord{};
    };
    selectEmptied(1);
    focus(g);
    received.clear();
    // Ctrl+V with an empty clipboard asks nothing, and Ctrl+C on an empty slot copies nothing, as
    // with the disabled menu items.
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier); // empty clipboard: nothing, no question
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier); // empty slot: nothing
    EXPECT_FALSE(data.programClipboard.hasContent);

    click(2, 0);
    waitForEditBuffer(programData(8));
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(data.programClipboard.hasContent);
    EXPECT_EQ(data.programClipboard.entries.front().name, padName("Keys"));

    selectEmptied(1);
    QString asked;
    // The "msbo" question is answered with Cancel first and with OK on the next Ctrl+V.
    whenModalShown("msbo", [&asked](QWidget* box) {
        asked = box->findChild<QLabel*>("lblText")->text();
        clickButton(box, "cmdCancel");
    });
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(asked, "Write -Keys- to the Program Bank?");
    EXPECT_TRUE(data.programBanks[2][1].isEmpty()) << "Cancel writes nothing";
    whenModalShown("msbo", [](QWidget* box) { clickButton(box, "cmdOK"); });
    // The question box took the focus, so it is put back before the next key.
    focus(g); // back from the question
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(data.programBanks[2][1].data, programData(8));
    EXPECT_EQ(g->rows().name(2 - 1), padName("Keys"));

    // Ctrl+I loads the initial Program into the edit buffer under its name.
    focus(g);
    received.clear();
    QTest::keyClick(g, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(receivedCount(msg::editBufferDump(initialProgram().data)), 1);
    EXPECT_EQ(dataFromEditBuffer(data.currentBuffer()), initialProgram().data);
    EXPECT_EQ(harness->stores().program.currentName(), padName("Initial Program"));

    // Other Ctrl keys are the main window's: Ctrl+P opens nothing here but reaches it.
    int patchViews = 0;
    // The hook counts calls, which shows that Ctrl+P reached the main window.
    harness->mainWindow()->hooks().showPatchView = [&patchViews] { ++patchViews; };
    QTest::keyClick(g, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(patchViews, 1);
}

TEST_F(BankWindow, SeveralRowsAreCopiedAndPastedAfterTheLibrarysQuestion) {
    start();
    for (int s = 10; s < 13; ++s) {
        harness->data().programBanks[0][s] = program(s, "Row " + std::to_string(s));
    }
    click(0, 10);
    received.clear();
    // Shift+click extends from row 10 and sends nothing. copyPrograms then takes all three
    // selected rows, in order.
    click(0, 12, Qt::ShiftModifier);
    EXPECT_TRUE(received.empty()) << "extending a selection sends nothing";
    EXPECT_EQ(grid(0)->selectedRows(), (std::vector<int>{10, 11, 12}));
    harness->programBank()->copyPrograms();
    const ProgramClipboard& clip = harness->data().programClipboard;
    ASSERT_EQ(clip.count, 3);
    EXPECT_EQ(clip.entries[2].name, padName("Row 12"));

    // Pasting three entries at D127 leaves room for only two slots before the bank ends. The third
    // entry is dropped, and each pasted slot sends a dump and a name, four messages in all.
    click(3, 126);
    QString asked;
    whenModalShown("MesQ", [&asked](QWidget* box) {
        asked = box->findChild<QLabel*>("lblText")->text();
        clickButton(box, "cmdOK");
    });
    received.clear();
    harness->programBank()->pastePrograms();
    // The question names the first and the last slot it will replace.
    EXPECT_EQ(asked, "Send selected programs to Veltrix and replace D127...D128 ?");
    EXPECT_EQ(harness->data().programBanks[3][126].name, padName("Row 10"));
    EXPECT_EQ(harness->data().programBanks[3][127].name, padName("Row 11"));
    EXPECT_EQ(received.size(), 4U) << "two slots fit; the third entry is dropped";
    EXPECT_EQ(grid(3)->selectedRows(), (std::vector<int>{126, 127}));

    // NO stores without sending.
    click(1, 0);
    whenModalShown("MesQ", [](QWidget* box) { clickButton(box, "cmdNO"); });
    received.clear();
    harness->programBank()->pastePrograms();
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(harness->data().programBanks[1][2].name, padName("Row 12"));
    EXPECT_EQ(grid(1)->rows().name(2), padName("Row 12"));
}

TEST_F(BankWindow, DropsFromPhantomBanksAndGeneticsGoToTheSelectedSlot) {
    start();
    FakePhantomBanks phantom;
    phantom.selected = program(21, "Phantom");
    FakeGenetics genetics;
    genetics.kid = program(22, "Kid");
    genetics.top = program(23, "Top");
    harness->views().phantomBanks = &phantom;
    harness->views().genetics = &genetics;

    harness->data().programBanks[1][30] = ProgramRecord{};
    harness->data().programBanks[1][8] = ProgramRecord{};
    click(1, 7);
    received.clear();
    // The drop lands on the selected slot B008 (row 7), not on row 30 under the pointer, and sends
    // a dump and a name.
    EXPECT_TRUE(drop(1, {ProgramDragSource::PhantomGrid, 4, 0}, 30));
    EXPECT_EQ(harness->data().programBanks[1][7].name, padName("Phantom"))
        << "the selected slot, not the row under the pointer";
    EXPECT_TRUE(harness->data().programBanks[1][30].isEmpty());
    EXPECT_EQ(received, (std::vector<Bytes>{msg::programDump(1, 7, programData(21)),
                                            msg::programName(1, 7, padName("Phantom"))}));
    // Kid drags deliver genetics.kid, and TopOffspring drags deliver genetics.top.
    EXPECT_TRUE(drop(1, {ProgramDragSource::Kid, 0, 3}, 7));
    EXPECT_EQ(harness->data().programBanks[1][7].name, padName("Kid"));
    EXPECT_TRUE(drop(1, {ProgramDragSource::TopOffspring, 0, 0}, 7));
    EXPECT_EQ(harness->data().programBanks[1][7].name, padName("Top"));

    // Without "Drag and Replace", or "Auto Write", or from this window itself: refused.
    phantom.replace = false;
    genetics.autoWriteOn = false;
    received.clear();
    EXPECT_FALSE(drop(1, {ProgramDragSource::PhantomGrid, 4, 0}, 7));
    EXPECT_FALSE(drop(1, {ProgramDragSource::Kid, 0, 3}, 7));
    EXPECT_FALSE(drop(1, {ProgramDragSource::BankGrid, 0, 3}, 7));
    EXPECT_TRUE(received.empty());
    harness->views().phantomBanks = nullptr;
    harness->views().genetics = nullptr;

    // A drag starts only from a filled slot.
    EXPECT_NE(grid(1)->dragData(), nullptr);
    click(1, 8);
    EXPECT_EQ(grid(1)->dragData(), nullptr);
}

TEST_F(BankWindow, OfflineEditingChangesMemoryAndScreenButSendsNothing) {
    start();
    harness->data().programBanks[0][0] = program(1, "Source");
    // In offline mode copy, paste and rename change memory and the grid, and the click still moves
    // the current slot, but no message goes out.
    trigger("mnuOffline");
    received.clear();
    click(0, 0);
    harness->programBank()->copyPrograms();
    click(0, 1);
    harness->programBank()->pastePrograms();
    grid(0)->startRename(1);
    harness->programBank()->findChild<QLineEdit*>("RenTxT")->setText("Quiet");
    grid(0)->finishRename();
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(harness->data().programBanks[0][1].data, programData(1));
    EXPECT_EQ(grid(0)->rows().name(1), padName("Quiet"));
    EXPECT_EQ(harness->data().state.currentProgramSlot, 1);
}

TEST_F(BankWindow, TheFilterFindsANameInAnyBankAndSelectingItMovesTheInstrument) {
    ProgramBankWindow& w = start();
    harness->data().programBanks[3][99] = program(5, "Glass Bells");
    harness->data().programBanks[0][3] = program(6, "Tubular bells");
    // The names were written straight into memory, so fillFromBanks is needed before the lists and
    // the filter see them.
    w.fillFromBanks();
    auto* filter = harness->mainWindow()->findChild<QLineEdit*>("BankFilter");
    ASSERT_NE(filter, nullptr);
    filter->setFocus();
    // The filter ignores case: "BELL" finds both "Glass Bells" and "Tubular bells".
    QTest::keyClicks(filter, "BELL");
    EXPECT_EQ(filter->text(), "BELL") << "letters stay in the box";
    auto* list = harness->mainWindow()->findChild<QTableView*>("FilterList");
    ASSERT_TRUE(list->isVisible());
    EXPECT_FALSE(grid(0)->isVisible());
    // Matches are listed in bank order, then slot order, so A004 comes before D100.
    ASSERT_EQ(w.filterMatches(), (std::vector<SlotRef>{{0, 3}, {3, 99}}));
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), "D100");

    received.clear();
    // Clicking a result acts as a grid click does in Program mode (bank, then slot, then the
    // request), and bank D's grid takes row 99 as its anchor.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 1)).center());
    EXPECT_EQ(std::vector<Bytes>(received.begin(), received.begin() + 3),
              (std::vector<Bytes>{msg::mainSettingsChange(mainsetting::kProgramBank, 3),
                                  msg::mainSettingsChange(mainsetting::kProgramSlot, 99),
                                  msg::requestProgram(3, 99)}));
    EXPECT_EQ(grid(3)->anchorRow(), 99);
    waitForEditBuffer(simulator->instrument().program(3, 99).data);

    // Enter takes the first match; Escape clears and the lists come back.
    received.clear();
    // Return takes the first match, A004.
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(receivedCount(msg::requestProgram(0, 3)), 1);
    QTest::keyClick(filter, Qt::Key_Escape);
    EXPECT_TRUE(filter->text().isEmpty());
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(grid(0)->isVisible());

    // A rename elsewhere shows in the results.
    w.setFilterText("tubular");
    // A rename through the program store shows in the filter list at once.
    harness->stores().program.renameProgramSlot("Tubular Gong", 0, 3);
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), "Tubular Gong    ");
}

TEST_F(BankWindow, WidthModesAndCollapseMoveTheEditorAndTheWideModeIsKept) {
    ProgramBankWindow& w = start();
    MainWindow& main = *harness->mainWindow();
    main.resize(1600, 900);
    QApplication::processEvents();
    QWidget* editorFrame = harness->programEditor()->parentWidget();
    const int narrow = w.width();
    EXPECT_EQ(editorFrame->x(), narrow);

    // WinSiz_0 switches between narrow and wide. Wide shows every grid side by side at the same
    // height, hides the bank buttons and is saved as 1 in the settings.
    button("WinSiz_0")->click();
    EXPECT_EQ(w.widthMode(), ProgramBankWindow::WidthMode::Wide);
    EXPECT_GT(w.width(), 3 * narrow);
    EXPECT_EQ(editorFrame->x(), w.width());
    for (int b = 0; b < kProgramBankCount; ++b) {
        EXPECT_TRUE(grid(b)->isVisible()) << b;
        EXPECT_EQ(grid(b)->y(), grid(0)->y());
    }
    EXPECT_LT(grid(0)->x(), grid(1)->x());
    EXPECT_FALSE(button("BankX_0")->isVisible());
    EXPECT_EQ(harness->settings().programBankWide, 1);

    // WinSiz_1 collapses and restores the window. Collapsing keeps the width mode, and the editor
    // follows the new width.
    button("WinSiz_1")->click();
    EXPECT_TRUE(w.isCollapsed());
    EXPECT_LT(w.width(), narrow / 2);
    EXPECT_EQ(editorFrame->x(), w.width());
    EXPECT_EQ(w.widthMode(), ProgramBankWindow::WidthMode::Wide) << "collapse keeps the mode";
    button("WinSiz_1")->click();
    EXPECT_FALSE(w.isCollapsed());

    button("WinSiz_0")->click();
    EXPECT_EQ(w.width(), narrow);
    EXPECT_EQ(harness->settings().programBankWide, 0);

    // The next run opens as this one was left.
    button("WinSiz_0")->click();
    harness->requestClose();
    harness.reset();
    startAndWait();
    EXPECT_EQ(harness->programBank()->widthMode(), ProgramBankWindow::WidthMode::Wide);
}

TEST_F(BankWindow, NamesReceivedFromTheInstrumentShowInTheList) {
    start();
    ProgramRecord named = program(2, "From Instrument");
    simulator->instrument().setProgram(1, 2, named);
    // Asks the simulated instrument for a name. Its answer must reach the grid within two seconds.
    harness->outgoing().sendIfOnline(msg::requestName(1, 2));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return grid(1)->rows().name(2) == padName("From Instrument"); }, 2000));
}

// The stores tell the window of a name before memory holds it: the filter must match the new
// name, whether the user renamed the slot or the instrument sent it.
TEST_F(BankWindow, WithTheFilterOnARenamedOrReceivedSlotIsMatchedOnItsNewName) {
    ProgramBankWindow& w = start();
    harness->data().programBanks[2][7] = program(3, "Old Gong");
    w.fillFromBanks();
    w.setFilterText("gong");
    ASSERT_EQ(w.filterMatches(), (std::vector<SlotRef>{{2, 7}}));
    // Waits, because a received name arrives later. The filter list follows each rename and each
    // received name.
    auto matches = [&w](std::vector<SlotRef> expected) {
        return QTest::qWaitFor([&] { return w.filterMatches() == expected; }, 2000);
    };

    // Renaming A001 to a matching name adds it to the matches. Renaming C008 to a non-matching
    // name removes it.
    harness->stores().program.renameProgramSlot("Gong Two", 0, 0);
    EXPECT_TRUE(matches({{0, 0}, {2, 7}})) << "renamed to a matching name";
    harness->stores().program.renameProgramSlot("Harp", 2, 7);
    EXPECT_TRUE(matches({{0, 0}})) << "renamed away from the filter";

    simulator->instrument().setProgram(1, 4, program(4, "Deep Gong"));
    harness->outgoing().sendIfOnline(msg::requestName(1, 4));
    EXPECT_TRUE(matches({{0, 0}, {1, 4}})) << "a name received from the instrument";
    auto* list = harness->mainWindow()->findChild<QTableView*>("FilterList");
    EXPECT_EQ(list->model()->index(1, 1).data().toString(), "Deep Gong       ");
}

TEST_F(BankWindow, CompareWithShowsTheEditBufferAgainstTheChosenSlot) {
    ProgramBankWindow& w = start();
    auto* compare = harness->mainWindow()->findChild<QAction*>("mnuCompareWith");
    ASSERT_NE(compare, nullptr);
    // An empty slot A006 turns Compare With off in the sound menu.
    harness->data().programBanks[0][5] = ProgramRecord{};
    click(0, 5);
    w.prepareSoundMenu(0);
    EXPECT_FALSE(compare->isEnabled()) << "an empty slot has nothing to compare";

    click(0, 4);
    QApplication::processEvents();
    // The slot is filled only after the click's events are processed, and the menu is prepared
    // after that.
    harness->data().programBanks[0][4] = program(3, "Bright Lead");
    w.prepareSoundMenu(0);
    ASSERT_TRUE(compare->isEnabled());
    received.clear();
    compare->trigger();
    ProgramCompareWindow* window = harness->programCompareWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The compare tree shows the edit buffer in column 1 and the chosen slot's label in column 2.
    // Its first row holds the names.
    EXPECT_EQ(window->view()->tree()->headerItem()->text(1), "Edit buffer");
    EXPECT_EQ(window->view()->tree()->headerItem()->text(2), "A005");
    EXPECT_EQ(window->view()->tree()->topLevelItem(0)->text(2), "Bright Lead");
    EXPECT_TRUE(received.empty()) << "comparing sends nothing";
}

} // namespace
} // namespace veltrix::testing
