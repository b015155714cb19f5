#pragma once

// What a screen reader hears of the editor's controls, and how they take the keyboard.
//
// accessibility::install() puts in the editor's accessible-interface factory, once, before any
// window is shown (EditorApplication does it; GUI tests that build a window on their own call it
// too). The factory gives:
//   - every ValueField the role its gestures make it (a slider for click-then-arrows, a combo box
//     for a field that opens a list, a button for one that opens an editor, static text for a
//     field that only shows its slider's value), its accessibleName as name, the text it shows as
//     value and, where it knows its range, a value interface;
//   - every QSlider given a value text here (setSliderValueText) that text as its value, so a
//     reader says "C-2" or "1/2n" instead of the raw number;
//   - every custom-painted widget named with nameControl() the role given there.
//
// Usage in a window:
//     accessibility::name(button, "Copy Step");                  // any control
//     accessibility::setSliderValueText(slider, [](int v) { return noteText(v); });
//     accessibility::setKeyboardSteps(slider);   // arrows one step, Page Up/Down a tenth
//     accessibility::nameControl(cell, "Step 12", QAccessible::Slider);  // custom widget
//     accessibility::setValueText(cell, "C-2");  // its shown value; tells the reader it changed
//     accessibility::setReachedThrough(hiddenList);  // a control worked through another one
//     accessibility::onEnter(table, [this](const QModelIndex& i) { apply(i.row()); });
//
// Names are the captions the window shows, made whole ("Filter Envelope Attack"), never the
// value. Custom-painted widgets draw their own focus mark when hasFocus(): focusColour(widget).

#include <QAccessible>
#include <QColor>
#include <QString>

#include <functional>

class QAbstractItemView;
class QAbstractSlider;
class QModelIndex;
class QWidget;

namespace veltrix::accessibility {

// Puts the factory in; later calls do nothing.
void install();

// Sets the accessible name (and, if given, the description) of any widget.
void name(QWidget* widget, const QString& name, const QString& description = {});

// The text a screen reader gives as the slider's value, from the slider's value. Replaces any
// earlier text; the slider's range and steps stay as they are.
void setSliderValueText(QAbstractSlider* slider, std::function<QString(int)> text);
// The value text set above, or the number when none was set.
[[nodiscard]] QString sliderValueText(const QAbstractSlider* slider);

// Arrow keys move one step, Page Up/Down a tenth of the range (at least one step).
void setKeyboardSteps(QAbstractSlider* slider);

// Names a custom-painted control, gives it the role a reader announces and the Tab focus (none
// for StaticText and Graphic: those only show).
void nameControl(QWidget* widget, const QString& name, QAccessible::Role role);
// The value a custom control shows; a reader hears of the change when it differs.
void setValueText(QWidget* widget, const QString& value);
[[nodiscard]] QString valueText(const QWidget* widget);

// A control the keyboard reaches through another (the Program editor's hidden value list,
// stepped from the focused value field): it keeps its name but is left out of the Tab order.
void setReachedThrough(QWidget* widget);
[[nodiscard]] bool isReachedThrough(const QWidget* widget);

// Enter (or Return) on the view works its current item, for views whose items a click or a
// double-click works.
void onEnter(QAbstractItemView* view, std::function<void(const QModelIndex&)> act);

// The colour of the focus mark custom-painted widgets draw in the current look.
[[nodiscard]] QColor focusColour(const QWidget* widget);
// Draws the focus mark (a frame inside the edge) when the widget has the focus. Call it while
// the widget paints, after its own painter has ended (at the end of paintEvent, or in event()
// after the base class has handled QEvent::Paint).
void paintFocusMark(QWidget* widget);

} // namespace veltrix::accessibility
