// The genetics window in the running editor: parents from the banks, breeding by the buttons,
// the messages, auditioning on the simulated instrument, exclusions, top offspring with their
// drags and their file, the sequencer wizard and renaming, and what the bank windows read.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTableView>

#include "files/library_files.h"
#include "library/ui/program_drag_mime.h"
#include "tools/ui/genetics_window.h"
#include "tools/ui/morpher_window.h"
#include "tools_fixture.h"

namespace veltrix::testing {
namespace {

// Opens the genetics window from the menu before each test and clears received, so only what the
// test itself does is counted.
struct Genetics : Tools {
    GeneticsWindow* genetics = nullptr;

    void SetUp() override {
        Tools::SetUp();
        trigger("mnuGenetics");
        genetics = harness->geneticsWindow();
        ASSERT_NE(genetics, nullptr);
        received.clear();
    }
    // Looks the list up by object name on each call.
    QListView* list(const char* name) const { return in<QListView>(genetics, name); }
    // Reads a row's display text from the list's model, so rows out of view can be checked.
    QString rowText(const char* name, int row) const {
        QListView* l = list(name);
        return l->model()->index(row, 0).data().toString();
    }
    int rows(const char* name) const { return list(name)->model()->rowCount(); }
    // Mother A001 (low), father B006 (high).
    void chooseParents() {
        // The father's list is switched to bank B before row 5 is chosen; received is cleared
        // afterwards, so the auditions of both parent clicks are not counted.
        clickRow(list("lstMommy"), 0);
        in<QPushButton>(genetics, "cmdDadBank_B")->click();
        clickRow(list("lstDaddy"), 5);
        received.clear();
    }
    void click(const char* name) const { in<QPushButton>(genetics, name)->click(); }
    void menuItem(const char* name) const {
        auto* a = genetics->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    // The kids as the shared data holds them, not as the list shows them.
    const Offspring& kids() const { return harness->data().offspring; }
};

TEST_F(Genetics, OpensFromTheMenuWithBankAInBothParentLists) {
    EXPECT_TRUE(genetics->isVisible());
    EXPECT_EQ(genetics->objectName(), QStringLiteral("SndMut"));
    EXPECT_EQ(genetics->windowTitle(), QStringLiteral("Program Genetics"));
    ASSERT_EQ(harness->views().openGenetics(), genetics);
    // Both parent lists start on bank A, 128 rows each, with padded names in the row text.
    EXPECT_EQ(rows("lstMommy"), 128);
    EXPECT_EQ(rowText("lstMommy", 0), QStringLiteral("A001  Low Base        "));
    EXPECT_EQ(rowText("lstDaddy", 0), QStringLiteral("A001  Low Base        "));
    EXPECT_EQ(rows("lstKids"), 0);
    EXPECT_TRUE(in<QCheckBox>(genetics, "chkAutoAudition")->isChecked());
    EXPECT_FALSE(genetics->autoWrite());
    // Switching the mother's bank changes her list only.
    in<QPushButton>(genetics, "cmdMomBank_B")->click();
    EXPECT_EQ(rowText("lstMommy", 5), QStringLiteral("B006  High Target     "));
    genetics->close();
    // Closing leaves no open genetics window in the views.
    EXPECT_EQ(harness->views().openGenetics(), nullptr);
}

TEST_F(Genetics, BreedingSaysWhatIsMissing) {
    // Mix with no parent and Random with only the mother each give the same message.
    click("cmdMix");
    clickRow(list("lstMommy"), 0);
    click("cmdRandom");
    EXPECT_EQ(messages, (std::vector<std::string>{"Please select Parent 1 and 2!",
                                                  "Please select Parent 1 and 2!"}));
    messages.clear();
    chooseParents();
    click("cmdMorph");
    // Morph fills all 128 kid rows.
    ASSERT_EQ(rows("lstKids"), 128);
    // An empty father's slot empties the kid list.
    clickRow(list("lstDaddy"), 6);
    click("cmdMix");
    EXPECT_EQ(messages, (std::vector<std::string>{"No Data, Dump the Program first!"}));
    EXPECT_EQ(rows("lstKids"), 0);
    // With no kids the wizard does nothing at all.
    messages.clear();
    menuItem("mnuSeqFromMommy");
    EXPECT_TRUE(messages.empty());
}

TEST_F(Genetics, MorphKidsRunFromMotherToFatherAndAuditionOnAClick) {
    chooseParents();
    // chooseParents cleared received after its own clicks, so sends are counted from zero here.
    EXPECT_EQ(wholeProgramSends(), 0);
    click("cmdMorph");
    // Morph runs from the mother's data at kid 0 to the father's data and name at kid 127, and the
    // progress bar ends at 128.
    ASSERT_EQ(rows("lstKids"), 128);
    EXPECT_EQ(in<QWidget>(genetics, "prgKids")->property("value").toInt(), 128);
    EXPECT_EQ(rowText("lstKids", 0), QStringLiteral("001   Low Base        "));
    EXPECT_EQ(kids()[0].data, low.data);
    EXPECT_EQ(kids()[127].data, high.data);
    EXPECT_EQ(kids()[127].name, high.name);

    // Clicking a kid auditions it as one whole-Program send, sets the current Program name and
    // makes it the selected kid.
    clickRow(list("lstKids"), 127);
    EXPECT_EQ(wholeProgramSends(), 1);
    EXPECT_EQ(instrumentData(), high.data);
    EXPECT_EQ(harness->stores().program.currentName(), high.name);
    ASSERT_TRUE(genetics->selectedKid().has_value());
    EXPECT_EQ(genetics->selectedKid()->data, high.data);

    // A parent click auditions that bank Program.
    clickRow(list("lstMommy"), 0);
    EXPECT_EQ(wholeProgramSends(), 2);
    EXPECT_EQ(instrumentData(), low.data);

    // With auto-audition off, neither kid nor parent clicks send anything, so the count stays at
    // 2.
    in<QCheckBox>(genetics, "chkAutoAudition")->setChecked(false);
    clickRow(list("lstKids"), 100);
    clickRow(list("lstDaddy"), 5);
    EXPECT_EQ(wholeProgramSends(), 2);
}

TEST_F(Genetics, ExclusionBoxesGridRowsAndReset) {
    auto* grid = in<QTableView>(genetics, "grdExclude");
    auto mark = [grid](int row) { return grid->model()->index(row, 1).data().toString(); };
    // One grid row per parameter index, 192 rows; column 0 holds the index, column 1 the exclusion
    // mark, column 2 the name.
    EXPECT_EQ(grid->model()->rowCount(), 192);
    EXPECT_EQ(grid->model()->index(7, 0).data().toString(), QStringLiteral("007"));
    EXPECT_EQ(grid->model()->index(66, 2).data().toString(), QStringLiteral("Program Tempo"));

    auto* osc1 = in<QCheckBox>(genetics, "chkExclude_0");
    EXPECT_EQ(osc1->text(), QStringLiteral("Oscillator 1"));
    osc1->setChecked(true);
    // The Oscillator 1 box marks indexes 0 to 3 and 64, and leaves 4 unmarked.
    for (int j : {0, 1, 2, 3, 64}) {
        EXPECT_EQ(mark(j), QStringLiteral("X")) << j;
    }
    EXPECT_EQ(mark(4), QString());
    // A click on a row toggles that index alone.
    const QRect row5 = grid->visualRect(grid->model()->index(5, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row5.center());
    EXPECT_EQ(mark(5), QStringLiteral("X"));
    EXPECT_TRUE(genetics->exclusions().test(5));

    chooseParents();
    click("cmdRandom");
    // Every random kid keeps the mother's value at each excluded index, whether excluded by box or
    // by row.
    for (const ProgramRecord& kid : kids()) {
        for (int j : {0, 1, 2, 3, 5, 64}) {
            ASSERT_EQ(kid.data[static_cast<std::size_t>(j)], low.data[static_cast<std::size_t>(j)]);
        }
    }

    // Reset clears the box, the exclusion set and every grid mark.
    click("cmdReset");
    EXPECT_FALSE(osc1->isChecked());
    EXPECT_TRUE(genetics->exclusions().none());
    EXPECT_EQ(mark(0), QString());
    EXPECT_EQ(mark(5), QString());
}

TEST_F(Genetics, TopOffspringCollectDragAndAudition) {
    chooseParents();
    click("cmdMorph");
    clickRow(list("lstKids"), 2);
    click("cmdToTop");
    // The selected kid, row 2, becomes the first top offspring; its row text starts with 001.
    ASSERT_EQ(rows("lstTopOffspring"), 1);
    EXPECT_EQ(rowText("lstTopOffspring", 0).left(5), QStringLiteral("001  "));

    // A kid's drag carries where it began; dropped on the top offspring it is appended.
    QListView* kidList = list("lstKids");
    clickRow(kidList, 127);
    // Takes the mime data the model would give a drag of kid 127 and drops it at the end, with no
    // real drag.
    std::unique_ptr<QMimeData> mime(kidList->model()->mimeData({kidList->model()->index(127, 0)}));
    ASSERT_NE(mime, nullptr);
    const auto drag = programDragFrom(mime.get());
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag->source, ProgramDragSource::Kid);
    EXPECT_EQ(drag->index, 127);
    QListView* top = list("lstTopOffspring");
    ASSERT_TRUE(top->model()->canDropMimeData(mime.get(), Qt::CopyAction, -1, -1, {}));
    ASSERT_TRUE(top->model()->dropMimeData(mime.get(), Qt::CopyAction, -1, -1, {}));
    ASSERT_EQ(rows("lstTopOffspring"), 2);
    const std::vector<ProgramRecord> collected = genetics->topOffspring();
    ASSERT_EQ(collected.size(), 2U);
    // The first top offspring equals kid 2; the appended one carries the father's data.
    EXPECT_EQ(collected[0], kids()[2]);
    EXPECT_EQ(collected[1].data, high.data);

    // Pressing a top offspring picks it up for a drag into a bank; its drag names its row.
    received.clear();
    const QRect second = top->visualRect(top->model()->index(1, 0));
    // Pressing and releasing on row 1 makes it the drag record and auditions it once.
    QTest::mousePress(top->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseRelease(top->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_TRUE(genetics->dragRecord().has_value());
    EXPECT_EQ(genetics->dragRecord()->data, high.data);
    EXPECT_EQ(wholeProgramSends(), 1) << "the click auditions it";
    std::unique_ptr<QMimeData> topMime(top->model()->mimeData({top->model()->index(1, 0)}));
    EXPECT_EQ(programDragFrom(topMime.get())->source, ProgramDragSource::TopOffspring);
    // A top offspring dropped on its own list is not a new one.
    EXPECT_FALSE(top->model()->dropMimeData(topMime.get(), Qt::CopyAction, -1, -1, {}));

    // The auto-write state reads back through the open-window view.
    genetics->findChild<QCheckBox*>(QStringLiteral("chkAutoWrite"))->setChecked(true);
    EXPECT_TRUE(harness->views().openGenetics()->autoWrite());

    menuItem("mnuClearTopOffspring");
    EXPECT_EQ(rows("lstTopOffspring"), 0);
    EXPECT_TRUE(genetics->topOffspring().empty());
}

TEST_F(Genetics, TopOffspringSaveAsAProgramsFileEvenWhenEmpty) {
    const std::filesystem::path empty = folder / "empty.qls";
    const std::filesystem::path two = folder / "two.qls";
    std::filesystem::path next = empty;
    FileDialogRequest asked;
    // The chooser records the request and returns whatever next holds, so the first save goes to
    // empty.qls and the second to two.qls.
    harness->setFileChooser([&](const FileDialogRequest& request) {
        asked = request;
        return std::optional<std::filesystem::path>(next);
    });
    menuItem("mnuSaveTopOffspring");
    // With no top offspring the file is still written, with zero bytes.
    EXPECT_EQ(sizeOf(empty), std::optional<std::uintmax_t>(0));
    EXPECT_EQ(asked.title, "Save Veltrix Programs");
    EXPECT_TRUE(genetics->isVisible()) << "restored after the dialog";
    EXPECT_FALSE(genetics->isMinimized());

    chooseParents();
    click("cmdMorph");
    // Kids 0 and 127 go to the top, so the file holds the mother's record, then the father's, each
    // kProgramsRecordSize bytes with the name first and the data after kNameLength.
    for (int kid : {0, 127}) {
        genetics->selectKid(kid);
        click("cmdToTop");
    }
    next = two;
    menuItem("mnuSaveTopOffspring");
    const auto bytes = readText(two);
    ASSERT_EQ(bytes.size(), 2 * kProgramsRecordSize);
    EXPECT_EQ(bytes.substr(0, kNameLength), low.name);
    EXPECT_EQ(bytes.substr(kProgramsRecordSize + kNameLength, kProgramDataSize), high.data);
}

TEST_F(Genetics, SequencerWizardAndRenamingWorkOnAllKids) {
    chooseParents();
    click("cmdMix");
    // The mother's sequencer settings go to every kid.
    menuItem("mnuSeqFromMommy");
    for (const ProgramRecord& kid : kids()) {
        for (int j : {56, 66, 67, 128, 191}) {
            ASSERT_EQ(kid.data[static_cast<std::size_t>(j)], low.data[static_cast<std::size_t>(j)]);
        }
    }
    auto* rename = in<QLineEdit>(genetics, "txtRename");
    EXPECT_EQ(rename->toolTip(), QStringLiteral("Rename All Kids"));
    QTest::keyClicks(rename, QStringLiteral("Pad"));
    EXPECT_EQ(rename->text(), QStringLiteral("Pad")) << "typing reaches the box, not the player";
    click("cmdRename");
    // Rename pads the text to a fixed width and appends the kid's one-based number: "Pad" on kid 0
    // gives "Pad          001"; an empty text leaves only spaces before the number, as in "
    // 042" for kid 41.
    EXPECT_EQ(kids()[0].name, "Pad          001");
    EXPECT_EQ(rowText("lstKids", 127), QStringLiteral("128   Pad          128"));
    rename->clear();
    click("cmdRename");
    EXPECT_EQ(kids()[41].name, "             042");

    // A new bank for the mother leaves her unselected.
    in<QPushButton>(genetics, "cmdMomBank_C")->click();
    menuItem("mnuSeqRandom");
    EXPECT_EQ(messages, (std::vector<std::string>{"Please select Mommy!"}));
}

} // namespace
} // namespace veltrix::testing

namespace veltrix::testing {
namespace {

// Both tools play notes from the computer keyboard as the Program editor does; the rename box
// keeps what is typed into it.
TEST_F(Genetics, PlainKeysPlayInBothToolsButNotInTheRenameBox) {
    // The player records each key it gets and reports it handled; the second callback also reports
    // handled.
    std::vector<int> played;
    harness->keyRouter().setPlayer(
        [&](int key) {
            played.push_back(key);
            return true;
        },
        [](int) { return true; });
    chooseParents();
    click("cmdMix");
    QListView* kids = list("lstKids");
    kids->setCurrentIndex(kids->model()->index(3, 0));
    const int sendsBefore = wholeProgramSends();
    // Z goes to the player, and the list's own type-ahead does not move the current row.
    QTest::keyClick(kids, Qt::Key_Z);
    EXPECT_EQ(kids->currentIndex().row(), 3) << "a letter does not jump in the list";

    trigger("mnuMorpher");
    auto* slider = in<QSlider>(harness->morpherWindow(), "sldMorph");
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_X);
    EXPECT_EQ(played, (std::vector<int>{'Z', 'X'}));
    // Playing keys sends no Program.
    EXPECT_EQ(wholeProgramSends(), sendsBefore);

    trigger("mnuGenetics");
    auto* rename = in<QLineEdit>(genetics, "txtRename");
    rename->setFocus();
    // Letters typed into the rename box stay in the box, so played still holds only Z and X.
    QTest::keyClicks(rename, QStringLiteral("ab"));
    EXPECT_EQ(played.size(), 2U);
    EXPECT_EQ(rename->text(), QStringLiteral("ab"));
}

} // namespace
} // namespace veltrix::testing
