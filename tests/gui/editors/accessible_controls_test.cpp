// What a screen reader hears of a value field, a slider with its own value texts and a
// custom-painted control, and how a value field takes the keyboard.

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/ui/accessibility.h"
#include "editors/ui/value_field.h"

namespace veltrix::testing {
namespace {

using G = ValueField::Gesture;

// Each gesture set maps to one role: a field stepped by arrows reads as a slider even with other
// gestures added, one that opens a list as a combo box, ones that cycle or open the wave editor as
// buttons, and one that only mirrors the slider beside it as static text that takes no Tab focus.
TEST(AccessibleControls, AValueFieldReadsAsTheControlItsGesturesMakeIt) {
    struct Case {
        const char* what;
        ValueField::Gestures gestures;
        QAccessible::Role role;
        bool takesFocus;
    };
    const Case cases[] = {
        {"click then arrows", G::ClickThenArrows | G::RightClickTypes | G::DoubleClickCycles,
         QAccessible::Slider, true},
        {"opens a list", G::ClickOpensList, QAccessible::ComboBox, true},
        {"cycles on a click", G::ClickCycles, QAccessible::PushButton, true},
        {"opens the wave editor", G::ClickOpensWaveEditor, QAccessible::PushButton, true},
        {"shows its slider's value", G::SliderBeside, QAccessible::StaticText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValueField field;
        field.setGestures(c.gestures);
        field.setAccessibleName(QStringLiteral("Filter Envelope Attack"));
        field.setRange(0, 127);
        field.setValue(57, QStringLiteral("57"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&field);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), c.role);
        // The caption is the name, never the shown value (a plain label's name is its text).
        EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Filter Envelope Attack"));
        EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("57"));
        EXPECT_EQ(bool(field.focusPolicy() & Qt::TabFocus), c.takesFocus);
        EXPECT_EQ(a->state().focusable, c.takesFocus);
    }
}

TEST(AccessibleControls, AValueFieldWithARangeOffersItsValueAndTakesOneFromTheReader) {
    // setRange feeds the value interface's minimum and maximum, and setValue its current value.
    ValueField field;
    field.setGestures(G::ClickThenArrows);
    field.setAccessibleName(QStringLiteral("OSC 1 Freq"));
    field.setRange(-12, 12);
    field.setValue(3, QStringLiteral("+3"));
    QSignalSpy requested(&field, &ValueField::valueRequested);
    QAccessibleValueInterface* v = QAccessible::queryAccessibleInterface(&field)->valueInterface();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->minimumValue().toInt(), -12);
    EXPECT_EQ(v->maximumValue().toInt(), 12);
    EXPECT_EQ(v->currentValue().toInt(), 3);
    // A reader's value outside the range is held to its end.
    v->setCurrentValue(40);
    // The field does not change its own value: it emits valueRequested once, with 40 held to the
    // maximum, 12.
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toInt(), 12);

    // A field that only opens a list offers no value interface at all.
    ValueField textOnly;
    textOnly.setGestures(G::ClickOpensList);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&textOnly)->valueInterface(), nullptr);
}

TEST(AccessibleControls, ASliderSaysItsValueAsTheWindowShowsIt) {
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 127);
    slider.setValue(24);
    // The text function turns a slider position into a note name: 24 % 12 = 0 gives C and 24 / 12
    // - 2 = 0 the octave, so 24 reads C0 and 25 reads C#0.
    accessibility::setSliderValueText(&slider, [](int v) {
        static const char* const kNotes[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                             "F#", "G",  "G#", "A",  "A#", "B"};
        return QStringLiteral("%1%2").arg(QLatin1String(kNotes[v % 12])).arg(v / 12 - 2);
    });
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Slider);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("C0"));
    ASSERT_NE(a->valueInterface(), nullptr);
    // A value set through the reader moves the slider itself, and the spoken text follows the new
    // value.
    a->valueInterface()->setCurrentValue(25);
    EXPECT_EQ(slider.value(), 25);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("C#0"));
}

TEST(AccessibleControls, KeyboardStepsAreOneAndATenthOfTheRange) {
    struct Case {
        int minimum, maximum, page;
    };
    // The cases expect a page step of a tenth of the span, rounded down but at least 1: 127 / 10
    // gives 12 for both 0..127 and -64..63, 3 / 10 gives 0 and becomes 1, and 1000 / 10 gives 100;
    // an arrow key then moves one step back.
    const Case cases[] = {{0, 127, 12}, {-64, 63, 12}, {0, 3, 1}, {0, 1000, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        QSlider slider(Qt::Horizontal);
        slider.setRange(c.minimum, c.maximum);
        slider.setValue(c.minimum);
        accessibility::setKeyboardSteps(&slider);
        QTest::keyClick(&slider, Qt::Key_PageUp);
        EXPECT_EQ(slider.value(), c.minimum + c.page);
        QTest::keyClick(&slider, Qt::Key_Left);
        EXPECT_EQ(slider.value(), c.minimum + c.page - 1);
    }
}

TEST(AccessibleControls, ANamedCustomControlHasItsRoleValueAndFocus) {
    QWidget cell;
    // A plain widget starts without focus; nameControl must give it Tab focus along with its name
    // and role.
    ASSERT_EQ(cell.focusPolicy(), Qt::NoFocus);
    accessibility::nameControl(&cell, QStringLiteral("Step 12"), QAccessible::Slider);
    accessibility::setValueText(&cell, QStringLiteral("C-2"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&cell);
    EXPECT_EQ(a->role(), QAccessible::Slider);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Step 12"));
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("C-2"));
    EXPECT_TRUE(cell.focusPolicy() & Qt::TabFocus);
}

TEST(AccessibleControls, TabIntoAValueFieldTellsTheWindowAndSpaceActsAsAClick) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QSlider(Qt::Horizontal);
    before->setFocusPolicy(Qt::StrongFocus);
    auto* field = new ValueField;
    field->setGestures(G::ClickOpensList);
    layout->addWidget(before);
    layout->addWidget(field);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::MouseFocusReason);
    QSignalSpy focused(field, &ValueField::focusedByKeyboard);
    QSignalSpy clicked(field, &ValueField::clicked);
    // Tabbing from the slider into the field counts as keyboard focus and emits focusedByKeyboard
    // once; Space on the focused field then emits clicked once.
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(focused.count(), 1);
    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 1);
    // A click's focus is the mouse's: the window already heard of the press.
    before->setFocus(Qt::MouseFocusReason);
    field->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(focused.count(), 1);
}

} // namespace
} // namespace veltrix::testing
