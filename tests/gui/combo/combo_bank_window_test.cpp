// The Combo bank window against the simulated Poly-Veltrix: where Combo mode puts it, what a
// slot click, a part-column click, a rename and its menu send, and the part columns.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "../dialogs/modal_helper.h"
#include "app/ui/theme.h"
#include "combo_fixture.h"
#include "editors/ui/program_editor_window.h"
#include "library/ui/bank_grid.h"
#include "library/ui/combo_bank_window.h"

namespace veltrix::testing {
namespace {

constexpr int kFirstPartColumn = 3;

class ComboBank : public ComboShell {
public:
    ComboBankWindow& start() {
        MainWindow& main = startAndWait();
        main.resize(1920, 1080);
        QApplication::processEvents();
        // The instrument's Combos, as a receive of all Combo banks leaves them in the editor.
        simulator->instrument().copyMemoryTo(harness->data());
        enterComboMode();
        ComboBankWindow* w = harness->comboBankWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Brings the target grid into view first: when the window shows one bank at a time, the bank's
    // button (BankX_ with a 1-based number) is clicked to show it.
    static void click(ComboBankWindow& w, int bank, int row, int column) {
        BankGrid* g = w.grid(bank);
        if (!g->isVisible()) {
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("BankX_%1").arg(bank + 1)),
                              Qt::LeftButton);
        }
        // The cell is scrolled into view before clicking, because visualRect of a row outside the
        // viewport (row 127, say) would put the click outside the grid.
        const QModelIndex cell = g->model()->index(row, column);
        g->scrollTo(cell);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
        QApplication::processEvents();
    }
    // Puts a Combo into an editor bank slot (and the instrument's) whose parts play the given
    // Programs.
    void storeCombo(int bank, int slot, const std::string& name,
                    const std::array<std::pair<int, int>, kPartCount>& programs) {
        // Starts from the initial Combo, so every setting other than each part's Program bank,
        // Program slot and volume keeps its initial value.
        std::string data = initialCombo().data;
        // The Combo data is part-major: part p's setting s is byte p * kComboSettingsPerPart + s.
        for (int p = 0; p < kPartCount; ++p) {
            data[static_cast<std::size_t>(p * kComboSettingsPerPart + combo::kProgramBank)] =
                static_cast<char>(programs[static_cast<std::size_t>(p)].first);
            data[static_cast<std::size_t>(p * kComboSettingsPerPart + combo::kProgramSlot)] =
                static_cast<char>(programs[static_cast<std::size_t>(p)].second);
            // Volumes run 60 to 63 for parts 1 to 4, so part 2 reads 61; the slot-selection and
            // part-copy tests rely on that value.
            data[static_cast<std::size_t>(p * kComboSettingsPerPart + combo::kVolume)] =
                static_cast<char>(60 + p);
        }
        // The name goes into the data at kComboNameOffset, padded to kNameLength, and the same
        // padded text goes into the record's name, so the data and the grid agree.
        data.replace(kComboNameOffset, kNameLength, padName(name));
        ComboRecord& r =
            harness->data()
                .comboBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
        r.data = data;
        r.name = padName(name);
        // The grid row is set directly here as well as in the editor's data.
        harness->comboBankWindow()->setRowName(bank, slot, r.name);
        // The same data goes to the simulator as a Combo dump, so the instrument's slot matches
        // the editor's.
        simulator->instrument().receive(msg::comboDump(bank, slot, data));
    }
};

// The layout is compared in frame coordinates, where right() is left + width - 1; so "left ==
// right() + 1" means the two windows touch without overlapping.
TEST_F(ComboBank, ComboModeShowsItTopLeftBesideTheComboEditorAndProgramModeHidesIt) {
    ComboBankWindow& w = start();
    ASSERT_TRUE(w.isVisible());
    const QRect bank = frameOf(&w);
    const QRect editor = frameOf(harness->comboEditor());
    EXPECT_EQ(bank.topLeft(), QPoint(0, 0));
    EXPECT_EQ(editor.left(), bank.right() + 1);
    EXPECT_EQ(editor.height(), bank.height());
    EXPECT_EQ(frameOf(harness->programEditor()).top(), bank.bottom() + 1);
    // Row labels are the bank letter plus a three-digit, 1-based slot: bank 0, row 6 gives A007,
    // and bank 2, row 127 gives C128.
    EXPECT_EQ(w.grid(0)->rows().label(6), QStringLiteral("A007"));
    EXPECT_EQ(w.grid(2)->rows().label(127), QStringLiteral("C128"));
    // Names come from the instrument memory that start() copied into the editor.
    EXPECT_EQ(w.grid(1)->rows().name(3), harness->data().comboBanks[1][3].name);

    // Wide, the three banks stand side by side and the Combo editor moves along.
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("WinSiz_0")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(w.grid(0)->isVisible() && w.grid(1)->isVisible() && w.grid(2)->isVisible());
    // With all three banks showing, the bank buttons are no longer needed and are hidden.
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("BankX_1"))->isVisible());
    EXPECT_GT(frameOf(&w).width(), 2 * bank.width());
    EXPECT_EQ(frameOf(harness->comboEditor()).left(), frameOf(&w).right() + 1);

    // Program mode hides the Combo bank window, and the Program editor takes the top of the area
    // again.
    trigger("modePR");
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(frameOf(harness->programEditor()).top(), 0);
}

// The Program bank window stands at the left edge; in Combo mode it moves below the Combo bank
// window, and the four fixed children share the area without covering each other.
TEST_F(ComboBank, TheFourFixedChildrenShareTheAreaInBothModes) {
    MainWindow& main = startAndWait();
    main.resize(1920, 1080);
    // SndB is the Program bank window's object name.
    QWidget* programBank = main.findChild<QWidget*>(QStringLiteral("SndB"));
    ASSERT_NE(programBank, nullptr);
    QApplication::processEvents();
    const QRect area = main.mdiArea()->viewport()->rect();
    const int width = frameOf(programBank).width();
    // In Program mode it spans the viewport's full height at the left edge, and the Program editor
    // starts right after its width.
    EXPECT_EQ(frameOf(programBank), QRect(0, 0, width, area.height()));
    EXPECT_EQ(frameOf(harness->programEditor()).left(), width);

    enterComboMode();
    QApplication::processEvents();
    const QRect comboBank = frameOf(harness->comboBankWindow());
    const QRect comboEditor = frameOf(harness->comboEditor());
    const QRect bank = frameOf(programBank);
    const QRect editor = frameOf(harness->programEditor());
    // Combo mode: Combo bank window top left, Program bank window below it, the Combo editor right
    // of the bank window, and the Program editor right of the Program bank window and below the
    // Combo editor.
    EXPECT_EQ(comboBank.topLeft(), QPoint(0, 0));
    EXPECT_EQ(bank.top(), comboBank.bottom() + 1);
    EXPECT_EQ(bank.left(), 0);
    EXPECT_EQ(comboEditor.left(), comboBank.right() + 1);
    EXPECT_EQ(editor.left(), bank.right() + 1);
    EXPECT_EQ(editor.top(), comboEditor.bottom() + 1);
    // Every frame must lie inside the viewport, and no pair may intersect; the streamed indices
    // name the pair that fails.
    const QRect frames[] = {comboBank, comboEditor, bank, editor};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(area.contains(frames[i])) << i;
        for (std::size_t j = i + 1; j < 4; ++j) {
            EXPECT_FALSE(frames[i].intersects(frames[j])) << i << " " << j;
        }
    }

    trigger("modePR");
    QApplication::processEvents();
    // Back in Program mode, the Program bank window gets its full-height frame again.
    EXPECT_EQ(frameOf(programBank), QRect(0, 0, width, area.height()));
    EXPECT_EQ(frameOf(harness->programEditor()).top(), 0);
}

TEST_F(ComboBank, SelectingASlotSwitchesTheInstrumentToThatCombo) {
    ComboBankWindow& w = start();
    storeCombo(1, 9, "Layered Keys", {{{0, 4}, {1, 5}, {2, 6}, {3, 7}}});
    // On the second round the slot is already selected; the test expects the same messages again.
    for (int round = 0; round < 2; ++round) { // the selected slot again calls it up again
        const std::size_t before = received.size();
        click(w, 1, 9, BankGridModel::kNameColumn);
        // Main setting 17 takes the bank and setting 16 the slot, with the bank sent first.
        EXPECT_EQ(receivedChanges(MessageKind::MainSettingsChange, before),
                  (std::vector<std::pair<int, int>>{{17, 1}, {16, 9}}));
        // Each click adds exactly one request for the Combo in that slot.
        EXPECT_EQ(receivedCount(msg::requestCombo(1, 9)), round + 1);
        EXPECT_EQ(harness->data().state.currentComboBank, 1);
        EXPECT_EQ(harness->data().state.currentComboSlot, 9);
    }
    // Only the grid of the selected bank marks a row; the other grids report -1.
    EXPECT_EQ(w.grid(1)->rows().boldRow(), 9);
    EXPECT_EQ(w.grid(0)->rows().boldRow(), -1);
    ComboEditorWindow& editor = *harness->comboEditor();
    // The Combo arrives in answer to the request, so the test waits until the editor shows B010
    // (bank 1, slot 9 + 1).
    ASSERT_TRUE(settle([&] {
        return editor.findChild<QLabel*>(QStringLiteral("CurSndN"))->text() ==
               QStringLiteral("  B010");
    }));
    EXPECT_EQ(editor.findChild<QLabel*>(QStringLiteral("CurSndT"))->text(),
              QStringLiteral("Layered Keys    "));
    // Grid row 3 is part 2 (part rows start at row 2), and column 11 is volume: storeCombo gave
    // part 2 the value 60 + 1.
    EXPECT_EQ(editor.grid()->item(3, 11)->text(), QStringLiteral("61"));
    // The instrument itself was switched as well, not only the editor's state.
    EXPECT_EQ(simulator->instrument().mainSettings()[17], 1);
    EXPECT_EQ(simulator->instrument().mainSettings()[16], 9);
}

TEST_F(ComboBank, APartColumnOffersThatPartToTheComboPartMenuAndSwitchesNothing) {
    ComboBankWindow& w = start();
    // Part 2 plays bank 2, slot 0, which the part column shows as C001.
    storeCombo(1, 9, "Layered Keys", {{{0, 4}, {2, 0}, {2, 6}, {3, 7}}});
    // SP shows the part columns; column kFirstPartColumn + p holds part p + 1's Program.
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("SP")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(w.partColumnsShown());
    EXPECT_FALSE(w.grid(1)->isColumnHidden(kFirstPartColumn));
    EXPECT_EQ(w.grid(1)->model()->index(9, kFirstPartColumn + 1).data().toString(),
              QStringLiteral("C001"));
    // Part 4 plays bank 3, slot 7, which shows as D008.
    EXPECT_EQ(w.grid(1)->model()->index(9, kFirstPartColumn + 3).data().toString(),
              QStringLiteral("D008"));

    const std::size_t before = received.size();
    click(w, 1, 9, kFirstPartColumn + 1); // part 2 of B010
    // Unlike a click on the name column, a click on a part column sends no message.
    EXPECT_EQ(received.size(), before);   // the instrument keeps its Combo
    QMenu* menu = harness->mainWindow()->comboPartMenu();
    ASSERT_TRUE(menu->isVisible());
    // Paste is off because nothing has been copied yet, and Init Part is off when the menu is
    // opened from the bank window.
    EXPECT_FALSE(action("mnuPastePart")->isEnabled());
    EXPECT_FALSE(action("mnuInitPart")->isEnabled());
    action("mnuCopyPart")->trigger();
    menu->hide();
    QApplication::processEvents();

    // The copied part goes into the Combo editor's part 4.
    ComboEditorWindow& editor = *harness->comboEditor();
    // Row 5 is part 4 (part rows start at row 2), and column 0 is its label; clicking it makes
    // part 4 current before the menu is requested.
    clickCell(editor, 5, 0);
    emit editor.grid()->customContextMenuRequested(QPoint(5, 5));
    QApplication::processEvents();
    ASSERT_TRUE(action("mnuPastePart")->isEnabled());
    action("mnuPastePart")->trigger();
    menu->hide();
    // Part 4 now carries part 2's Program bank (2) and volume (61), both in the editor and on the
    // instrument.
    EXPECT_EQ(harness->data().comboEditBuffer[3][combo::kProgramBank], 2);
    EXPECT_EQ(harness->data().comboEditBuffer[3][combo::kVolume], 61);
    EXPECT_EQ(simulator->instrument().comboEditBuffer()[3][combo::kVolume], 61);
}

TEST_F(ComboBank, RenamingWritesTheWholeComboWithItsNewName) {
    ComboBankWindow& w = start();
    storeCombo(0, 4, "Old Name", {{{0, 1}, {0, 2}, {0, 3}, {0, 4}}});
    // Selects the slot first; the rename then works on row 4 of bank 0.
    click(w, 0, 4, BankGridModel::kNameColumn);
    BankGrid* g = w.grid(0);
    g->startRename(4);
    ASSERT_TRUE(g->isRenaming());
    g->renameBox()->setText(QStringLiteral("Strings"));
    const std::size_t before = received.size();
    g->finishRename();
    std::vector<ParsedMessage> dumps;
    // Messages parsed as NotOurs are skipped; the rest must be a single Combo dump.
    for (std::size_t i = before; i < received.size(); ++i) {
        const ParsedMessage m = parseMessage(received[i]);
        if (m.kind != MessageKind::NotOurs) {
            dumps.push_back(m);
        }
    }
    ASSERT_EQ(dumps.size(), 1U);
    EXPECT_EQ(dumps[0].kind, MessageKind::ComboDump);
    // The whole Combo is written, with its name from kComboNameOffset padded to 16 characters.
    EXPECT_EQ(dumps[0].data.substr(kComboNameOffset), "Strings         ");
    EXPECT_EQ(simulator->instrument().combo(0, 4).name, "Strings         ");
    EXPECT_EQ(g->rows().name(4), "Strings         ");
}

TEST_F(ComboBank, TheComboMenuCopiesPastesAndInitialises) {
    ComboBankWindow& w = start();
    storeCombo(2, 0, "Source", {{{1, 1}, {1, 2}, {1, 3}, {1, 4}}});
    click(w, 2, 0, BankGridModel::kNameColumn);
    QMenu* menu = w.comboMenu();
    // The menu request is emitted directly instead of right-clicking the grid.
    emit w.grid(2)->menuRequested(QPoint(10, 10));
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("mnuCmbCopy"))->isEnabled());
    // Paste stays off until a Combo has been copied.
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("mnuCmbPaste"))->isEnabled());
    menu->findChild<QAction*>(QStringLiteral("mnuCmbCopy"))->trigger();
    menu->hide();

    click(w, 2, 5, BankGridModel::kNameColumn);
    emit w.grid(2)->menuRequested(QPoint(10, 10));
    QAction* paste = menu->findChild<QAction*>(QStringLiteral("mnuCmbPaste"));
    ASSERT_TRUE(paste->isEnabled());
    // The paste entry names the copied Combo, including the padding of its 16-character name.
    EXPECT_EQ(paste->text(), QStringLiteral("&Paste Source          "));
    const std::size_t before = received.size();
    paste->trigger();
    menu->hide();
    QApplication::processEvents();
    // One dump to the slot; the editor takes it as the instrument's and sends nothing more.
    ASSERT_EQ(received.size(), before + 1);
    EXPECT_EQ(parseMessage(received.back()).kind, MessageKind::ComboDump);
    EXPECT_EQ(simulator->instrument().combo(2, 5).name, "Source          ");
    EXPECT_EQ(w.grid(2)->rows().name(5), "Source          ");
    // The editor now shows the pasted slot: bank 2, slot 5 + 1 gives C006.
    EXPECT_EQ(harness->comboEditor()->findChild<QLabel*>(QStringLiteral("CurSndN"))->text(),
              QStringLiteral("  C006"));
    // Part 3 of the source played bank 1, slot 3; the editor buffer now holds that slot.
    EXPECT_EQ(harness->data().comboEditBuffer[2][combo::kProgramSlot], 3);

    emit w.grid(2)->menuRequested(QPoint(10, 10));
    // Initialising resets the editor's Combo to the initial Combo and sends it to the instrument's
    // edit buffer; part 1 is compared as a sample.
    menu->findChild<QAction*>(QStringLiteral("mnuCmbInit"))->trigger();
    menu->hide();
    EXPECT_EQ(harness->comboEditor()->findChild<QLabel*>(QStringLiteral("CurSndT"))->text(),
              QStringLiteral("Initial Combo   "));
    EXPECT_EQ(simulator->instrument().comboEditBuffer()[0],
              comboEditBufferFromData(initialCombo().data)[0]);
}

TEST_F(ComboBank, KeysWithCtrlDoNothingHere) {
    ComboBankWindow& w = start();
    storeCombo(0, 1, "Some Combo", {{{0, 1}, {0, 2}, {0, 3}, {0, 4}}});
    click(w, 0, 1, BankGridModel::kNameColumn);
    // Without focus the keys would not reach the grid, and the test would pass for the wrong
    // reason.
    ASSERT_TRUE(w.grid(0)->hasFocus());
    const std::size_t before = received.size();
    QTest::keyClick(w.grid(0), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(w.grid(0), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    // Neither the Program clipboard nor the Combo clipboard is filled, and nothing is sent.
    EXPECT_FALSE(harness->data().programClipboard.hasContent);
    EXPECT_FALSE(harness->data().comboClipboardFull);
    EXPECT_EQ(received.size(), before);
}

TEST_F(ComboBank, BankButtonsCallUpTheirBanksSelectedSlot) {
    ComboBankWindow& w = start();
    // Remembers slot 7 for bank 2, then moves to bank 0, which hides bank 2's grid in the narrow
    // layout.
    click(w, 2, 7, BankGridModel::kNameColumn);
    click(w, 0, 3, BankGridModel::kNameColumn);
    const std::size_t before = received.size();
    // BankX_3 is bank index 2. It calls up that bank's remembered slot (main setting 17 = 2, then
    // 16 = 7) and marks its button with the current-bank text colour.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("BankX_3")), Qt::LeftButton);
    EXPECT_EQ(receivedChanges(MessageKind::MainSettingsChange, before),
              (std::vector<std::pair<int, int>>{{17, 2}, {16, 7}}));
    EXPECT_TRUE(w.grid(2)->isVisible());
    EXPECT_FALSE(w.grid(0)->isVisible());
    EXPECT_EQ(
        w.findChild<QPushButton*>(QStringLiteral("BankX_3"))->palette().color(QPalette::ButtonText),
        theme::colour(theme::Colour::BankCurrentText));
}

TEST_F(ComboBank, WriteComboStoresTheComboEditBufferInTheChosenSlot) {
    ComboBankWindow& w = start();
    // Part index 1 gets volume 33. Using kComboNameSection as the part writes name character 0 as
    // 'X'.
    harness->stores().combo.applyComboValue(1, combo::kVolume, 33);
    harness->stores().combo.applyComboValue(kComboNameSection, 0, 'X');
    bool shown = false;
    // The handler is registered before the action fires, because the modal dialog runs inside
    // trigger(). It picks bank index 2 and slot index 11, types the name and confirms.
    whenModalShown(QStringLiteral("writeCMB"), [&shown](QWidget* dialog) {
        shown = true;
        dialog->findChild<QComboBox*>(QStringLiteral("cboBank"))->setCurrentIndex(2);
        dialog->findChild<QComboBox*>(QStringLiteral("cboSlot"))->setCurrentIndex(11);
        dialog->findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("Duo"));
        clickButton(dialog, "cmdOK");
    });
    QAction* write = action("writeM");
    ASSERT_TRUE(write->isVisible());
    ASSERT_TRUE(write->isEnabled());
    write->trigger();
    EXPECT_TRUE(shown);
    // The name typed in the dialog replaces the edited one, padded to 16 characters. The edited
    // volume 33 is stored with the Combo in slot C012.
    EXPECT_EQ(simulator->instrument().combo(2, 11).name, "Duo             ");
    EXPECT_EQ(static_cast<int>(simulator->instrument().combo(2, 11).data[16 + combo::kVolume]), 33);
    EXPECT_EQ(w.grid(2)->rows().name(11), "Duo             ");
}

} // namespace
} // namespace veltrix::testing
