// The sequencer functions window on a real sequencer window: its lists and sliders set the
// step sliders, which apply each changed step once.

#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/theme.h"
#include "editor_fixture.h"
#include "editors/ui/sequencer_functions_window.h"
#include "editors/ui/sequencer_window.h"
#include "editors/ui/value_field.h"

namespace veltrix {
namespace {

using testing::EditorFixture;

// The test class builds a real SequencerWindow from the EditorFixture's context, store and menus,
// with empty hooks. The functions window drives it, using a random source seeded with 5 so that
// random functions give the same result each run. Members are initialised in the order they are
// declared, so f and random exist before sequencer, and sequencer exists before window, which
// takes the earlier ones.
struct FunctionsWindowTest : ::testing::Test {
    EditorFixture f;
    SeededRandomSource random{5};
    SequencerWindow sequencer{f.context, f.store, f.menus, {}};
    SequencerFunctionsWindow window{sequencer, random};

    void SetUp() override {
        sequencer.show();
        window.show();
    }
    // Searches only the functions window's children. A missing name fails the test with that name,
    // but the helper still returns null.
    template <typename T> T* named(const QString& name) {
        T* w = window.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Step sliders belong to the sequencer window and are named by their step index across all
    // rows.
    QSlider* step(int s) { return sequencer.findChild<QSlider*>(QStringLiteral("qSv_%1").arg(s)); }
    // Returns an invalid QColor when the cell paints no background of its own, so an unmarked cell
    // compares equal to QColor().
    QColor background(int s) {
        QWidget* cell = sequencer.findChild<QWidget*>(QStringLiteral("StepCell_%1").arg(s));
        return cell->autoFillBackground() ? cell->palette().color(QPalette::Window) : QColor();
    }
    // Clicks the centre of the row's rectangle inside the viewport, so the list selects the row
    // through its own mouse handling, as it would for a user click.
    void click(QListWidget* list, int row) {
        QListWidgetItem* item = list->item(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }
    // Counts only StepChange messages in the recording port; any other traffic is ignored.
    int stepMessages() const {
        int n = 0;
        for (const Bytes& m : f.port.sent) {
            n += parseMessage(m).kind == MessageKind::StepChange ? 1 : 0;
        }
        return n;
    }
};

// Opening on row index 2 checks that row's button and sets the range to 1..16, so the row's step 7
// is range-coloured while step 7 of another row is dim.
TEST_F(FunctionsWindowTest, OpeningMarksTheRangeOfTheRow) {
    window.open(2);
    EXPECT_TRUE(named<QPushButton>(QStringLiteral("SeqRow_2"))->isChecked());
    EXPECT_EQ(named<ValueField>(QStringLiteral("FromStepValue"))->text(), QStringLiteral("1"));
    EXPECT_EQ(named<ValueField>(QStringLiteral("ToStepValue"))->text(), QStringLiteral("16"));
    const QColor range = theme::colour(theme::Colour::SequencerStepRange);
    const QColor dim = theme::colour(theme::Colour::SequencerStepDim);
    EXPECT_EQ(background(stepOfRow(2, 7)), range);
    EXPECT_EQ(background(stepOfRow(1, 7)), dim);

    named<QSlider>(QStringLiteral("FromStep"))->setValue(4);
    // From is at 4 (shown as 5). Setting To to 4 pulls From back to 3, which the field shows as
    // "4". The range then covers columns 3 and 4, so columns 2 and 5 turn dim.
    named<QSlider>(QStringLiteral("ToStep"))->setValue(4); // "From Step" showing 5
    EXPECT_EQ(named<ValueField>(QStringLiteral("FromStepValue"))->text(), QStringLiteral("4"));
    EXPECT_EQ(named<QSlider>(QStringLiteral("FromStep"))->value(), 3);
    EXPECT_EQ(background(stepOfRow(2, 2)), dim);
    EXPECT_EQ(background(stepOfRow(2, 3)), range);
    EXPECT_EQ(background(stepOfRow(2, 5)), dim);

    // OK hides the window and removes every mark, so cells paint no fill of their own.
    named<QPushButton>(QStringLiteral("OK"))->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(background(stepOfRow(2, 3)), QColor()) << "the marks go with the window";
}

// Step 0 is set to 40 before the port is cleared. Undo starts disabled because nothing has yet
// been done through this window.
TEST_F(FunctionsWindowTest, ChordsAndFunctionsSetTheSlidersWhichApplyOnce) {
    window.open(1);
    step(stepOfRow(1, 0))->setValue(40);
    f.port.sent.clear();
    auto* undo = named<QPushButton>(QStringLiteral("Undo"));
    EXPECT_FALSE(undo->isEnabled());
    // With step 0 of row index 1 at 40, Major sets column 1 to 48 and column 2 to 54, and column
    // 15 comes back to 40. Fifteen step messages go out because column 0 already held its chord
    // value.
    click(named<QListWidget>(QStringLiteral("Chords")), 1); // "Major"
    EXPECT_EQ(step(stepOfRow(1, 1))->value(), 48);
    EXPECT_EQ(step(stepOfRow(1, 2))->value(), 54);
    EXPECT_EQ(step(stepOfRow(1, 15))->value(), 40);
    EXPECT_EQ(stepMessages(), 15) << "step 1 kept its value, the others changed once";
    // The applied value reaches edit buffer 0 at kFirstStepParameter plus the step index.
    EXPECT_EQ(f.data->editBuffers[0][kFirstStepParameter + stepOfRow(1, 2)], 54);
    EXPECT_TRUE(undo->isEnabled());

    // Invert moves column 1 from 48 to 53. The two undos then take back Invert and Major in turn,
    // returning column 1 to its value from before the chord and leaving undo disabled.
    click(named<QListWidget>(QStringLiteral("Functions")), 3); // "Invert"
    EXPECT_EQ(step(stepOfRow(1, 1))->value(), 53);
    undo->click();
    undo->click();
    EXPECT_EQ(step(stepOfRow(1, 1))->value(), 0);
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(FunctionsWindowTest, RelativeScaleShowsTheNoteOfTheFirstStep) {
    window.open(0);
    // Step 0 at 48 is the note the scale is taken relative to.
    step(0)->setValue(48);
    auto* scale = named<QSlider>(QStringLiteral("RelativeScale"));
    QTest::keyClick(scale, Qt::Key_Up); // a key press records the range and moves by one
    // One Up key press moves step 0 from 48 to 50, and the ScaleNote field shows the catalogue's
    // name for note 25.
    EXPECT_EQ(step(0)->value(), 50);
    EXPECT_EQ(named<ValueField>(QStringLiteral("ScaleNote"))->text().toStdString(),
              Catalogue::noteName(25));
}

} // namespace
} // namespace veltrix
