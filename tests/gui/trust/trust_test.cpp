// The trust features through the whole application: the Transmit window's verification, the
// comparison with the instrument, the compare view and undo and redo from the keyboard.

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTreeWidget>

#include "app/verify_setting.h"
#include "editors/ui/program_compare_view.h"
#include "editors/ui/program_editor_window.h"
#include "midi/ui/compare_with_instrument_window.h"
#include "tests/gui/dialogs/modal_helper.h"
#include "tests/gui/editors/editor_fixture.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

// Bank index 1 is the bank whose slots are named B001 upward, so slot index 4 in that bank is
// listed as B005.
constexpr int kBankB = 1;
// Upper bound for every qWaitFor on a transmit, verify or compare job. qWaitFor returns false if
// its condition is still false after this many milliseconds, so the ASSERT fails instead of the
// test hanging.
constexpr int kJobWaitMs = 20000;
// Used as a byte index into Program data and the edit buffer, and as the suffix of the slider
// named qSv_16. The compare test expects this parameter's group to be "Low-Pass Filter".
constexpr int kCutoff = 16;

// A missing child records a non-fatal failure that names it, and the function still returns null.
// Callers that dereference the result need their own ASSERT.
template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Returns an empty string when the label is missing, so the polling lambdas keep waiting until the
// timeout instead of dereferencing null.
QString labelText(QWidget* w, const char* name) {
    auto* l = child<QLabel>(w, name);
    return l != nullptr ? l->text() : QString();
}

class Trust : public Shell {
public:
    // The editor starts out holding what the instrument holds.
    MainWindow& startInStep() {
        MainWindow& main = startAndWait();
        // The editor's data is overwritten with the simulator's memory after start-up, so later
        // differences come only from what each test changes.
        simulator->instrument().copyMemoryTo(harness->data());
        return main;
    }
};

TEST_F(Trust, TransmitWithVerifyNamesTheCorruptedSlotAndKeepsTheChoice) {
    startInStep();
    // Only slot B005 is damaged, so the verify pass reports 127 of the 128 Programs as identical
    // and lists one difference.
    simulator->instrument().corruptSlot(kBankB, 4);
    bool ran = false;
    // The callback runs while trigger below opens the dialog. Its ASSERTs return only from the
    // lambda, which is why ran is checked afterwards.
    whenModalShown("M_TRN", [&](QWidget* d) {
        ran = true;
        auto* verify = child<QCheckBox>(d, "chkVerify");
        ASSERT_NE(verify, nullptr);
        EXPECT_TRUE(verify->isVisible());
        EXPECT_FALSE(verify->isChecked()) << "off by default";
        // The checkbox starts unchecked, so this click turns verification on before Start is
        // pressed.
        verify->click();
        clickButton(d, "cmdStart");
        EXPECT_TRUE(child<QPushButton>(d, "cmdStop")->isEnabled());
        EXPECT_FALSE(verify->isEnabled()) << "fixed while the job runs";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return labelText(d, "lblStatus").startsWith(QStringLiteral("Verified:")); },
            kJobWaitMs));
        EXPECT_EQ(labelText(d, "lblStatus"), "Verified: 127 of 128 identical");
        auto* list = child<QListWidget>(d, "lstDifferences");
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), "B005 Sim Program B005");
        auto* bar = child<QProgressBar>(d, "prgProgress");
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_EQ(bar->maximum(), 2 * kSlotsPerBank);
        d->grab().save(screenshotFolder() + QStringLiteral("/transmit_verified.png"));
        d->close();
    });
    trigger("mnuProgramTransmit_1");
    EXPECT_TRUE(ran);
    // The editor's bank is as it was, not what came back.
    EXPECT_NE(harness->data().programBanks[kBankB][4].data,
              simulator->instrument().program(kBankB, 4).data);
    // Checks that the choice made in the dialog was kept: the settings line for
    // verify-after-sending reads " 1" once written.
    ASSERT_TRUE(harness->writeSettings());
    EXPECT_EQ(settingsLines(settingsFile()).at(kVerifyAfterSendingLine), " 1");
}

TEST_F(Trust, StopDuringVerifyLeavesTheEditorsTablesUntouched) {
    startInStep();
    // A copy of every Program bank, compared whole after Stop to prove the job wrote nothing back
    // into the editor.
    const ProgramBanks before = harness->data().programBanks;
    // Verification is switched on through bulkTransmit directly rather than through the dialog's
    // checkbox.
    harness->bulkTransmit().setVerify(true);
    bool ran = false;
    whenModalShown("M_TRN", [&](QWidget* d) {
        ran = true;
        clickButton(d, "cmdStart");
        // "Checking B0" appears only once the verify phase is reading slots back, so Stop lands
        // during verification and not during sending.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return labelText(d, "lblStatus").startsWith(QStringLiteral("Checking B0")); },
            kJobWaitMs));
        clickButton(d, "cmdStop");
        EXPECT_TRUE(labelText(d, "lblStatus").startsWith(QStringLiteral("Verify stopped")));
        // Lets queued events from the stopped job be handled before the dialog closes and the
        // banks are compared.
        QTest::qWait(50);
        d->close();
    });
    trigger("mnuProgramTransmit_1");
    EXPECT_TRUE(ran);
    EXPECT_EQ(harness->data().programBanks, before);
}

TEST_F(Trust, CompareWithVeltrixListsTheTwoEditedProgramsAndSettlesThemEitherWay) {
    startInStep();
    InstrumentData& data = harness->data();
    // Increments the cutoff byte of A003 modulo 100, so exactly one parameter changes and stays
    // within 0 to 99. For example, 99 becomes 0.
    data.programBanks[0][2].data[kCutoff] = static_cast<char>(
        (static_cast<std::uint8_t>(data.programBanks[0][2].data[kCutoff]) + 1) % 100);
    // Flipping the low bit of bytes 3, 17 and 30 of A010 changes three parameters, which matches
    // "3 parameters" in the second row.
    for (const int p : {3, 17, 30}) {
        data.programBanks[0][9].data[static_cast<std::size_t>(p)] ^= 1;
    }
    EXPECT_TRUE(action("mnuCompareVeltrix")->isEnabled());
    bool ran = false;
    whenModalShown("CompareVeltrix", [&](QWidget* d) {
        ran = true;
        auto* w = qobject_cast<CompareWithInstrumentWindow*>(d);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->choose(QStringLiteral("Program Bank A")));
        clickButton(d, "cmdCompare");
        // Waits until the read from the instrument has finished. Only then are the rows expected
        // to hold exactly the two edited slots, in slot order.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->fetching(); }, kJobWaitMs));
        ASSERT_EQ(w->rows().size(), 2U) << w->statusText().toStdString();
        QAbstractItemModel* m = w->table()->model();
        EXPECT_EQ(m->index(0, 0).data().toString(), "A003");
        EXPECT_EQ(m->index(0, 3).data().toString(), "1 parameter");
        EXPECT_EQ(m->index(1, 0).data().toString(), "A010");
        EXPECT_EQ(m->index(1, 3).data().toString(), "3 parameters");
        // The first row is selected and its parameters shown, grouped as in the editor.
        EXPECT_EQ(w->compareView()->summary(), "1 parameter differs.");
        QTreeWidget* tree = w->compareView()->tree();
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "Low-Pass Filter");
        d->grab().save(screenshotFolder() + QStringLiteral("/compare_with_instrument.png"));

        // Take copies the instrument's A003 into the editor and drops that row. Send then pushes
        // the editor's A010 to the instrument, which empties the list.
        clickButton(d, "cmdTake");
        ASSERT_EQ(w->rows().size(), 1U);
        EXPECT_EQ(data.programBanks[0][2].data, simulator->instrument().program(0, 2).data);
        w->table()->selectRow(0);
        clickButton(d, "cmdSend");
        // Settled once the slot, read back, holds what was sent.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->rows().empty(); }, kJobWaitMs));
        // An empty row list alone is not relied on; the instrument's slot itself must come to
        // match the editor's A010.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return simulator->instrument().program(0, 9).data == data.programBanks[0][9].data;
            },
            kJobWaitMs));
        EXPECT_FALSE(w->table()->isVisible());
        // A second look finds nothing: the one line says so.
        clickButton(d, "cmdCompare");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->fetching(); }, kJobWaitMs));
        EXPECT_EQ(w->statusText(),
                  "Identical: the editor and the Veltrix hold the same 128 Programs.");
        clickButton(d, "cmdClose");
    });
    trigger("mnuCompareVeltrix");
    EXPECT_TRUE(ran);
}

TEST_F(Trust, CtrlZAndCtrlShiftZFromTheProgramEditorWithTheNameInTheEditMenu) {
    startAndWait();
    ProgramEditorWindow* editor = harness->programEditor();
    ASSERT_NE(editor, nullptr);
    auto* slider = editor->findChild<QSlider*>(QStringLiteral("qSv_%1").arg(kCutoff));
    ASSERT_NE(slider, nullptr);
    // Chooses a first value different from the slider's current value, so the first setValue is a
    // real change. For example, at 10 it picks 11. Three changes make three entries; the two
    // Ctrl+Z below undo 30 and 20 and leave first.
    const int first = slider->value() == 10 ? 11 : 10;
    for (const int v : {first, 20, 30}) {
        slider->setValue(v);
    }
    QTest::keyClick(slider, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(slider, Qt::Key_Z, Qt::ControlModifier);
    const InstrumentData& data = harness->data();
    EXPECT_EQ(data.editBuffers[0][kCutoff], first);
    EXPECT_EQ(slider->value(), first);
    EXPECT_EQ(simulator->instrument().editBuffer(0), data.editBuffers[0]);

    // The Edit menu's undo and redo texts are expected to name the parameter once aboutToShow has
    // been raised.
    aboutToShow("mnuEdit");
    const QString name = QString::fromStdString(harness->catalogue().name(kCutoff)).trimmed();
    EXPECT_EQ(action("mnuUndo")->text(), QStringLiteral("Undo ") + name);
    EXPECT_EQ(action("mnuRedo")->text(), QStringLiteral("Redo ") + name);
    // Redo reapplies the next undone value, 20.
    QTest::keyClick(slider, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(data.editBuffers[0][kCutoff], 20);

    // A drag is one entry, however many values it passes.
    const int beforeDrag = slider->value();
    // The drag is built from raw mouse events: a press at the handle's centre, forty 1-pixel moves
    // and a release. A single Undo must then restore the value from before the press.
    const QPoint start = sliderHandleCentre(slider);
    const auto send = [slider](QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, slider->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(slider, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int x = 1; x <= 40; ++x) {
        send(QEvent::MouseMove, start + QPoint(x, 0), Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, start + QPoint(40, 0), Qt::NoButton);
    QApplication::processEvents();
    ASSERT_NE(slider->value(), beforeDrag);
    trigger("mnuUndo");
    EXPECT_EQ(data.editBuffers[0][kCutoff], beforeDrag);
    EXPECT_EQ(simulator->instrument().editBuffer(0)[kCutoff], beforeDrag);

    // A knob turned on the instrument clears the Program's history.
    simulator->instrument().turnParameter(kCutoff, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.editBuffers[0][kCutoff] == 5; }, 2000));
    aboutToShow("mnuEdit");
    EXPECT_EQ(action("mnuUndo")->text(), "Undo");
    EXPECT_FALSE(action("mnuUndo")->isEnabled());
}

TEST_F(Trust, TheCompareViewOpensForTwoRecordsInAToolWindow) {
    startInStep();
    const ProgramRecord a = harness->data().programBanks[0][0];
    ProgramRecord b = a;
    b.name = padName("Changed");
    // Renaming and changing byte 40 by one, modulo 100, gives one parameter difference plus the
    // names. The tree lists Name first, then the group expected here to be "LFO 1".
    b.data[40] = static_cast<char>((static_cast<std::uint8_t>(b.data[40]) + 1) % 100);
    harness->openProgramCompare(a, QStringLiteral("Edit Buffer"), b, QStringLiteral("A001"));
    ProgramCompareWindow* window = harness->programCompareWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(harness->mainWindow()->openToolWindows().contains(window));
    EXPECT_EQ(window->view()->summary(), "1 parameter differs, and the names.");
    QTreeWidget* tree = window->view()->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Name");
    EXPECT_EQ(tree->topLevelItem(0)->text(2), "Changed");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "LFO 1");
    // Column 1's header is the label passed with the first record.
    EXPECT_EQ(tree->headerItem()->text(1), "Edit Buffer");
}

} // namespace
} // namespace veltrix::testing
