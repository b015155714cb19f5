/*
 * Tests PickMenuHolder, the pop-up menus of the instrument editor. The fixture builds the holder
 * over a Catalogue and records each (parameter, value) pair that the apply callback receives. Each
 * picker must first be prepared for a parameter. Triggering one of its items then applies a value
 * to the parameter prepared last, whichever menu the item was taken from. The tests also check the
 * bank menus' captions and keys, which captions open an envelope editor, and how the rename box is
 * laid over a grid cell.
 */
#include "app/ui/pick_menu.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <vector>

#include "instrument/catalogue.h"

namespace veltrix {
namespace {

// One call of the apply callback. The defaulted == lets a whole vector of calls be compared in one
// expectation.
struct Applied {
    int parameter;
    int value;
    bool operator==(const Applied&) const = default;
};

class PickMenus : public ::testing::Test {
protected:
    // catalogue is declared before holder, so it is already built when the holder receives it.
    PickMenus() : holder(catalogue) {
        holder.setApplyParameter([this](int p, int v) { applied.push_back({p, v}); });
    }
    // Separators read as "-", so an expected list shows where each separator falls.
    QStringList captions(QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions()) {
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        return out;
    }
    Catalogue catalogue;
    PickMenuHolder holder;
    std::vector<Applied> applied;
};

TEST_F(PickMenus, ValuePickerHoldsExactlyTheValuesOfTheLastParameter) {
    EXPECT_EQ(holder.objectName(), "MeNu1");
    EXPECT_FALSE(holder.isVisible());
    // The picker goes from 24 items to 3 and back up to 14. This catches both leftover items and a
    // list that only shrinks, so each prepare must rebuild the items.
    holder.prepareValuePicker(71); // 24 key modes
    ASSERT_EQ(holder.valuePicker()->actions().size(), 24);
    holder.prepareValuePicker(62); // then 3 outputs
    EXPECT_EQ(captions(holder.valuePicker()), QStringList({"STEREO", "LEFT", "RIGHT"}));
    holder.prepareValuePicker(54); // and back up to 14
    const QStringList trig = captions(holder.valuePicker());
    ASSERT_EQ(trig.size(), 14);
    EXPECT_EQ(trig.front(), "SEQ/MIDI");
    EXPECT_EQ(trig.back(), "MIDI SQ SP");

    // The item at index 2 applies value 2 to parameter 54, the one prepared last.
    holder.valuePicker()->actions().at(2)->trigger();
    EXPECT_EQ(applied, (std::vector<Applied>{{54, 2}}));
}

TEST_F(PickMenus, DestinationPickerShowsSequencerOnlyForSequenceDestinations) {
    // Each case pairs a parameter with whether the sequencer submenu should be visible for it.
    const std::pair<int, bool> cases[] = {{57, true}, {43, false}, {56, true}, {127, false}};
    for (const auto& [parameter, shown] : cases) {
        holder.prepareDestinationPicker(parameter);
        EXPECT_EQ(holder.sequencerGroup()->menuAction()->isVisible(), shown) << parameter;
        // Every prepare also changes the target parameter, even when the sequencer group stays
        // hidden.
        EXPECT_EQ(holder.targetParameter(), parameter);
    }

    holder.prepareDestinationPicker(57);
    // With 57 prepared, the last sequencer item records {57, 75}.
    holder.sequencerGroup()->actions().back()->trigger();
    // The top-level items keep their place in the menu; DISTORTION is the last before the
    // sequencer group.
    const QList<QAction*> top = holder.destinationPicker()->actions();
    ASSERT_EQ(top.back(), holder.sequencerGroup()->menuAction());
    QAction* distortion = top.at(top.size() - 2);
    EXPECT_EQ(distortion->text(), "DISTORTION");
    // The DISTORTION action was read while 57 was prepared, but it is triggered after preparing
    // 43. It records {43, 68}, so the value goes to the current target, not the target at the time
    // the item was fetched.
    holder.prepareDestinationPicker(43);
    distortion->trigger();
    // The ENVELOPE submenu is found by object name, and its last item records {43, 63}.
    auto* envelope = holder.destinationPicker()->findChild<QMenu*>("ENVELOPE");
    ASSERT_NE(envelope, nullptr);
    ASSERT_EQ(envelope->actions().size(), 16);
    EXPECT_EQ(envelope->actions().last()->text(), "Env All Release");
    envelope->actions().last()->trigger();
    EXPECT_EQ(applied, (std::vector<Applied>{{57, 75}, {43, 68}, {43, 63}}));
}

TEST_F(PickMenus, BankMenusHoldTheirItems) {
    EXPECT_EQ(holder.soundMenu()->title(), "Sound");
    EXPECT_EQ(captions(holder.soundMenu()),
              QStringList({"&Copy Program", "&Paste Program", "-", "Save Program to Disk",
                           "Load Program from Disk", "-", "Initialize Program"}));
    EXPECT_EQ(holder.soundAction(PickMenuHolder::BankItem::Copy)->shortcut(),
              QKeySequence("Ctrl+C"));
    EXPECT_EQ(holder.soundAction(PickMenuHolder::BankItem::Paste)->shortcut(),
              QKeySequence("Ctrl+V"));
    EXPECT_EQ(holder.soundAction(PickMenuHolder::BankItem::Initialize)->shortcut(),
              QKeySequence("Ctrl+I"));
    EXPECT_EQ(holder.comboMenu()->title(), "Combo");
    EXPECT_EQ(captions(holder.comboMenu()),
              QStringList({"&Copy Combo", "&Paste Combo", "-", "&Save Combo to Disk",
                           "&Load Combo from Disk", "-", "&Initialize Combo"}));
    // The object name is the caption without an ampersand.
    EXPECT_EQ(holder.comboAction(PickMenuHolder::BankItem::Load)->objectName(),
              "Load Combo from Disk");
}

TEST_F(PickMenus, EnvelopeEditorsOpenOnlyForTheirCaptions) {
    std::vector<int> opened;
    holder.setEnvelopeEditorOpener([&opened](int e) { opened.push_back(e); });
    // Seven captions go in and three editors come out, numbered 1, 2 and 3 in that order. The
    // other four captions, 0 among them, must open nothing.
    for (int caption : {5, 19, 6, 20, 7, 21, 0}) {
        holder.showEnvelopeEditor(caption);
    }
    EXPECT_EQ(opened, (std::vector<int>{1, 2, 3}));
}

TEST(RenameBox, LiesOverTheSelectedCell) {
    QWidget window;
    window.resize(400, 300);
    auto* grid = new QTableWidget(20, 2, &window);
    grid->setGeometry(30, 40, 300, 200);
    auto* box = new QLineEdit(&window);
    // The box starts hidden, so the later visibility check shows that placeRenameBox made it
    // visible.
    box->hide();
    window.show();
    grid->setCurrentCell(3, 1);

    ASSERT_TRUE(PickMenuHolder::placeRenameBox(box, grid, "New Name"));
    const QRect cell = grid->visualRect(grid->currentIndex());
    // visualRect is in viewport coordinates. It is mapped into the window because the box is a
    // child of the window. For cell (3, 1) the expected box has that cell's top-left and size.
    const QPoint cellTopLeft = grid->viewport()->mapTo(&window, cell.topLeft());
    EXPECT_EQ(box->geometry(), QRect(cellTopLeft, cell.size()));
    EXPECT_EQ(box->text(), "New Name");
    // The "tag" property holds the current row, 3.
    EXPECT_EQ(box->property("tag").toInt(), 3);
    EXPECT_TRUE(box->isVisible());

    QTableWidget empty(0, 0, &window);
    // A 0×0 grid has no current cell, so nothing can be placed and the call returns false.
    EXPECT_FALSE(PickMenuHolder::placeRenameBox(box, &empty, "x"));
}

} // namespace
} // namespace veltrix
