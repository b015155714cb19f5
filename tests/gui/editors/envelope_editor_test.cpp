/*
 * Drives the filter, VCA and third envelope editor windows through real mouse, key and wheel
 * events, on the fixture's store and recording port. Each test opens its window with start, which
 * seeds values without sending them and then empties the port's record, so parameterChanges
 * afterwards holds only what the gesture itself sent. A Program editor window is built alongside,
 * so that edits can be checked as they travel between it and the envelope windows.
 */
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "editors/envelope_kind.h"
#include "editors/ui/envelope_drawing.h"
#include "editors/ui/envelope_editor_window.h"
#include "editors/ui/envelope_thumbnail.h"
#include "editors/ui/program_editor_window.h"
#include "editors/ui/value_field.h"

namespace veltrix {
namespace {

using testing::EditorFixture;
using Changes = std::vector<std::pair<int, int>>;

// Each test gets a fresh fixture and fresh windows, so nothing sent or shown carries over between
// tests.
class EnvelopeEditor : public ::testing::Test {
protected:
    // The envelope windows are built with 1, 2 and 3, and the tests use them as filter, VCA and
    // third, by the parameters each one edits.
    EnvelopeEditor()
        : editor(f.context, f.store, f.keys.callbacks(), f.menus),
          filter(1, f.context, f.store, f.keys.callbacks(), f.menus),
          vca(2, f.context, f.store, f.keys.callbacks(), f.menus),
          third(3, f.context, f.store, f.keys.callbacks(), f.menus) {
        // Every parameter starts from a distinct value; receive holds display-only, so this
        // initial Program is not echoed to the port.
        f.receive(f.varietyProgram());
    }
    // The value-field test opens the shared destination picker; closing it here keeps it from
    // staying open past the test.
    ~EnvelopeEditor() override { f.menus.destinationPicker()->close(); }

    // Sets values as if they came from the instrument, then opens the window fresh.
    void start(EnvelopeEditorWindow& w, const std::vector<std::pair<int, int>>& values) {
        {
            // The braces end the scope before the window is shown, so later gestures are no longer
            // held back from sending.
            DisplayOnlyScope quiet(f.data->state);
            for (const auto& [p, v] : values) {
                f.store.applyParameter(f.data->state.currentPart, p, v);
            }
        }
        w.resize(560, 420);
        w.show();
        w.activate();
        // Anything that show or activate sent is dropped here, so expectations count only the
        // gesture under test.
        f.port.sent.clear();
    }
    // Reads the current part's edit buffer, which holds the value that was applied whether or not
    // it was sent.
    int stored(int p) const {
        return f.data->editBuffers[static_cast<std::size_t>(f.data->state.currentPart)]
                                  [static_cast<std::size_t>(p)];
    }

    // Drags a handle to a point given in drawing units, through real mouse events.
    static void drag(EnvelopeEditorWindow& w, int handle, const std::vector<EnvelopePoint>& path) {
        auto* area = w.findChild<EnvelopeDrawing*>(QStringLiteral("envA"));
        ASSERT_NE(area, nullptr);
        // Pressing at the handle's centre grabs that handle; the path is then given in drawing
        // units and mapped with toPixels, and the release lands on the last point reached.
        const QPointF grab = area->handleRect(handle).center();
        send(area, QEvent::MouseButtonPress, grab, Qt::LeftButton);
        QPointF last = grab;
        for (const EnvelopePoint& u : path) {
            last = area->toPixels(u);
            send(area, QEvent::MouseMove, last, Qt::NoButton);
        }
        send(area, QEvent::MouseButtonRelease, last, Qt::LeftButton);
    }
    // Events are built by hand because their positions are QPointF, so a drag can stop between
    // pixels, as the fractional path in the sending test needs.
    static void send(QWidget* to, QEvent::Type type, const QPointF& at, Qt::MouseButton button) {
        // The left button counts as held for the press and each move, and as already up in the
        // release event.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, at, to->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    }
    // Pressing on the handle grabs it; a press elsewhere on the groove would page the slider
    // instead.
    static QPoint handleOf(QSlider* s) { return testing::sliderHandleCentre(s); }

    EditorFixture f;
    ProgramEditorWindow editor;
    EnvelopeEditorWindow filter;
    EnvelopeEditorWindow vca;
    EnvelopeEditorWindow third;
};

TEST_F(EnvelopeEditor, HandlesAreLargeEnoughToGrabAtEverySize) {
    start(filter, {{18, 0}, {19, 110}, {20, 100}, {21, 110}});
    auto* area = filter.findChild<EnvelopeDrawing*>(QStringLiteral("envA"));
    for (const QSize size : {filter.minimumSizeHint(), QSize(560, 420), QSize(1200, 800)}) {
        filter.resize(size);
        // Lets the layout pass the new window size on to the drawing area before its handles are
        // measured.
        QApplication::processEvents();
        for (int h = 0; h < 3; ++h) {
            EXPECT_GE(area->handleRect(h).width(), 12) << h << " at " << size.width();
            EXPECT_GE(area->handleRect(h).height(), 12) << h << " at " << size.width();
        }
    }
}

TEST_F(EnvelopeEditor, AttackHandleIsHeldWithinItsRange) {
    start(filter, {{18, 40}, {19, 20}});
    // Dragging far past the end still sends only 110, and dragging before the start sends 0, so
    // the value stays within its range.
    drag(filter, 0, {{150, 0}});
    EXPECT_EQ(f.parameterChanges(), (Changes{{18, 110}}));
    drag(filter, 0, {{-5, 0}});
    EXPECT_EQ(f.parameterChanges(), (Changes{{18, 110}, {18, 0}}));
    // Releasing the handle brought the Program editor's thumbnail along.
    EXPECT_EQ(editor.findChild<EnvelopeThumbnail*>(QStringLiteral("envThumb_1"))->values().attack,
              0);
}

TEST_F(EnvelopeEditor, DecayHandleSetsDecayAndSustain) {
    start(filter, {{18, 40}, {19, 10}, {20, 10}});
    // One drag of the decay handle changes two parameters: sustain is sent first, then decay, and
    // the window's decay slider follows.
    drag(filter, 1, {{95, 31}});
    EXPECT_EQ(stored(19), 55);
    EXPECT_EQ(stored(20), 70);
    EXPECT_EQ(f.parameterChanges(), (Changes{{20, 70}, {19, 55}}));
    EXPECT_EQ(filter.findChild<QSlider*>(QStringLiteral("qSv_19"))->value(), 55);
}

TEST_F(EnvelopeEditor, ReleaseHandleMeasuresFromThePlateauEnd) {
    start(vca, {{26, 40}, {27, 55}, {29, 0}});
    // The expected values fit a plateau that ends at 205 units: 250 gives 45, 400 would give 195
    // and is held at 110, and 180 would be negative and is held at 0.
    drag(vca, 2, {{250, 100}});
    EXPECT_EQ(stored(29), 45);
    drag(vca, 2, {{400, 100}});
    EXPECT_EQ(stored(29), 110);
    drag(vca, 2, {{180, 100}});
    EXPECT_EQ(stored(29), 0);
    EXPECT_EQ(f.parameterChanges(), (Changes{{29, 45}, {29, 110}, {29, 0}}));
}

TEST_F(EnvelopeEditor, DraggingAcrossSendsEveryValueReached) {
    start(vca, {{26, 40}, {27, 55}, {29, 0}});
    // With the plateau ending at 205, 206.6 rounds to 2, 207 and 207.2 stay at 2 and send nothing
    // new, and 208 reaches 3, so each value is sent once.
    drag(vca, 2, {{206.6, 100}, {207, 100}, {207.2, 100}, {208, 100}});
    EXPECT_EQ(f.parameterChanges(), (Changes{{29, 2}, {29, 3}}));
}

TEST_F(EnvelopeEditor, GroupTimeSliderShiftsTheTimes) {
    auto* group = filter.findChild<QSlider*>(QStringLiteral("HSlider1"));
    ASSERT_NE(group, nullptr);
    // The slider's own tip is its first line; its gestures follow.
    EXPECT_EQ(group->toolTip().section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("Group Time Slider"));
    EXPECT_TRUE(group->toolTip().contains(QStringLiteral("right-click")));
    {
        DisplayOnlyScope quiet(f.data->state);
        // Puts the group slider at 10 without sending anything, so the shifts below are measured
        // from 10.
        group->setValue(10);
    }
    start(filter, {{18, 1}, {19, 1}, {20, 64}, {21, 1}});
    {
        // Knob moves after the window opened: the press must take these, not older ones.
        DisplayOnlyScope fromInstrument(f.data->state);
        f.store.applyParameter(0, 18, 100);
        f.store.applyParameter(0, 19, 20);
        f.store.applyParameter(0, 21, 5);
    }
    QTest::mousePress(group, Qt::LeftButton, {}, handleOf(group));
    group->setValue(30);
    // Moving from 10 to 30 adds 20 to the times taken at the press: 100 becomes 120 and is held at
    // 110, 20 becomes 40, and 5 becomes 25.
    EXPECT_EQ(stored(18), 110);
    EXPECT_EQ(stored(19), 40);
    EXPECT_EQ(stored(21), 25);
    group->setValue(0);
    QTest::mouseRelease(group, Qt::LeftButton, {}, handleOf(group));
    // Moving to 0 subtracts 10 from the times at the press rather than from the shifted ones: 100
    // gives 90, 20 gives 10, and 5 gives -5, which is held at 0. Sustain (20) stays at 64 and is
    // never sent.
    EXPECT_EQ(stored(18), 90);
    EXPECT_EQ(stored(19), 10);
    EXPECT_EQ(stored(21), 0);
    EXPECT_EQ(stored(20), 64);
    for (const auto& [p, v] : f.parameterChanges()) {
        EXPECT_NE(p, 20) << "sustain was sent";
    }
}

TEST_F(EnvelopeEditor, GroupMovesByKeyOrWheelStartFromTheTimesAsTheyAreNow) {
    // Each such move used to shift the times recorded at the last mouse press, undoing edits
    // made since.
    const auto key = [](QSlider* s) { QTest::keyClick(s, Qt::Key_Right); };
    const auto wheel = [](QSlider* s) {
        const QPointF at(s->width() / 2.0, s->height() / 2.0);
        // An angle delta of 120 is one notch of a vertical wheel, which moves the slider up by one
        // step.
        QWheelEvent e(at, s->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(s, &e);
    };
    const std::pair<const char*, std::function<void(QSlider*)>> sources[] = {{"key", key},
                                                                             {"wheel", wheel}};
    for (const auto& [what, move] : sources) {
        SCOPED_TRACE(what);
        start(filter, {{18, 10}, {19, 10}, {20, 64}, {21, 10}});
        auto* group = filter.findChild<QSlider*>(QStringLiteral("HSlider1"));
        QTest::mouseClick(group, Qt::LeftButton, {}, handleOf(group));
        filter.findChild<QSlider*>(QStringLiteral("qSv_18"))->setValue(50); // a later edit
        // Each round compares against the times stored just before the move, so a shift that undid
        // the later attack edit of 50 would fail.
        for (int round = 0; round < 2; ++round) {
            const int before = group->value();
            const int attack = stored(18);
            const int decay = stored(19);
            move(group);
            const int moved = group->value() - before;
            ASSERT_GT(moved, 0);
            EXPECT_EQ(stored(18), attack + moved);
            EXPECT_EQ(stored(19), decay + moved);
        }
        EXPECT_GT(stored(18), 50);
        EXPECT_EQ(stored(20), 64);
    }
}

TEST_F(EnvelopeEditor, RightClickOnTheGroupSliderSetsAllTimes) {
    auto* group = vca.findChild<QSlider*>(QStringLiteral("HSlider1"));
    {
        DisplayOnlyScope quiet(f.data->state);
        group->setValue(64);
    }
    start(vca, {{26, 1}, {27, 2}, {28, 3}, {29, 4}});
    // A right click puts the group value, 64, into attack, decay and release (26, 27, 29); sustain
    // (28) keeps its 3 and is not sent.
    QTest::mouseClick(group, Qt::RightButton, {}, handleOf(group));
    EXPECT_EQ(f.parameterChanges(), (Changes{{26, 64}, {27, 64}, {29, 64}}));
    EXPECT_EQ(stored(28), 3);
}

TEST_F(EnvelopeEditor, RestoreCompareSwapsWithTheActivationSnapshot) {
    start(third, {{48, 120}, {49, 3}, {50, 10}, {51, 20}, {52, 30}, {53, 40}, {113, 50}});
    third.findChild<QSlider*>(QStringLiteral("qSv_50"))->setValue(60);
    third.findChild<QSlider*>(QStringLiteral("qSv_52"))->setValue(90);
    // A change made straight through the store after the window opened is swapped along with the
    // slider edits.
    f.store.applyParameter(0, 49, 20); // as the destination picker does
    f.port.sent.clear();
    auto* button = third.findChild<QPushButton*>(QStringLiteral("RestoreCompare"));
    // The first click restores the values taken when start activated the window; the second click
    // brings the edited values back.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(stored(50), 10);
    EXPECT_EQ(stored(52), 30);
    EXPECT_EQ(stored(49), 3);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(stored(50), 60);
    EXPECT_EQ(stored(52), 90);
    EXPECT_EQ(stored(49), 20);
    Changes sent = f.parameterChanges();
    // Sorting makes the check ignore the order in which parameters were sent within a swap.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (Changes{{49, 3}, {49, 20}, {50, 10}, {50, 60}, {52, 30}, {52, 90}}));
    EXPECT_EQ(third.findChild<ValueField*>(QStringLiteral("qSp_52"))->text(), QStringLiteral("90"));
}

TEST_F(EnvelopeEditor, CaptionNamesThePartInComboMode) {
    start(vca, {});
    EXPECT_EQ(vca.windowTitle(), QStringLiteral("VCA Envelope "));
    f.data->state.comboMode = 1;
    f.data->state.currentPart = 2;
    // The caption is rebuilt on activation, so the window is cycled; part 2 is shown as "Part: 3",
    // counting from one.
    vca.deactivate();
    vca.activate();
    EXPECT_EQ(vca.windowTitle(), QStringLiteral("VCA Envelope  Part: 3"));
    EXPECT_EQ(filter.objectName(), QStringLiteral("CN_env1"));
    EXPECT_EQ(third.objectName(), QStringLiteral("CN_env3"));
}

TEST_F(EnvelopeEditor, ValueFieldsCycleAndTheDestinationOpensItsPicker) {
    start(filter, {{17, 0}, {18, 0}});
    // A click on a value field steps it to its next value and sends it: attack goes from 0 to 55
    // and parameter 17 from 0 to 99.
    QTest::mouseClick(filter.findChild<ValueField*>(QStringLiteral("qSp_18")), Qt::LeftButton);
    QTest::mouseClick(filter.findChild<ValueField*>(QStringLiteral("qSp_17")), Qt::LeftButton);
    EXPECT_EQ(f.parameterChanges(), (Changes{{18, 55}, {17, 99}}));

    start(third, {{49, 5}});
    // The destination field opens its picker on a press, aimed at parameter 49 and with the
    // sequencer group hidden; the first entry chooses value 0, and the field then shows that
    // value's catalogue text.
    QTest::mousePress(third.findChild<ValueField*>(QStringLiteral("qSp_49")), Qt::LeftButton);
    QMenu* picker = f.menus.destinationPicker();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(f.menus.targetParameter(), 49);
    EXPECT_FALSE(f.menus.sequencerGroup()->menuAction()->isVisible());
    picker->actions().front()->trigger(); // "- - - - -"
    EXPECT_EQ(f.parameterChanges(), (Changes{{49, 0}}));
    EXPECT_EQ(third.findChild<ValueField*>(QStringLiteral("qSp_49"))->text(),
              QString::fromLatin1(f.catalogue.textOfValueOrNoText(49, 0).c_str()));
}

TEST_F(EnvelopeEditor, OpenedWindowFollowsEditsMadeElsewhere) {
    start(filter, {{18, 30}});
    EXPECT_TRUE(filter.hasBeenShown());
    QSlider* attack = editor.findChild<QSlider*>(QStringLiteral("qSv_18"));
    // The open envelope window's field, slider and drawing all follow the Program editor's slider,
    // yet only one message goes out, so the envelope window does not send the value again.
    attack->setValue(70);
    EXPECT_EQ(filter.findChild<ValueField*>(QStringLiteral("qSp_18"))->text(),
              QStringLiteral("70"));
    EXPECT_EQ(filter.findChild<QSlider*>(QStringLiteral("qSv_18"))->value(), 70);
    EXPECT_EQ(filter.findChild<EnvelopeDrawing*>(QStringLiteral("envA"))->values().attack, 70);
    EXPECT_EQ(f.parameterChanges(), (Changes{{18, 70}})); // once, from the Program editor
}

TEST_F(EnvelopeEditor, DoneHidesTheActiveWindow) {
    filter.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&filter));
    EXPECT_TRUE(filter.isActive());
    QTest::mouseClick(filter.findChild<QPushButton*>(QStringLiteral("Done")), Qt::LeftButton);
    EXPECT_TRUE(filter.isHidden());
    EXPECT_FALSE(filter.isActive());
    // A key pressed on the hidden window does not keep a later open from showing it again.
    QTest::keyClick(&filter, Qt::Key_V);
    filter.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&filter));
    EXPECT_TRUE(filter.isVisible());
}

TEST_F(EnvelopeEditor, KeysPlayNotes) {
    start(filter, {});
    // M plays note 77 through the keyboard callbacks, and the port stays empty, so the key does
    // not move the slider.
    QTest::keyClick(filter.findChild<QSlider*>(QStringLiteral("qSv_18")), Qt::Key_M);
    EXPECT_EQ(f.keys.pressed, (std::vector<int>{77}));
    EXPECT_TRUE(f.port.sent.empty());
}

} // namespace
} // namespace veltrix
