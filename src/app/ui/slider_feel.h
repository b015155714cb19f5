#pragma once

// What the editor's sliders tell about themselves. A playable slider (theme::makePlayable)
// names its gestures in its tooltip, after whatever tip its window gives it, and in its
// accessible description; a slider with gestures of its own names those instead.

#include <QString>

class QSlider;

namespace veltrix::theme {

// "Drag to change; Shift-drag for fine steps; the mouse wheel steps by one".
QString playableSliderGestures();

// Tells gestures on the slider from now on, whatever tooltip it is given later; an empty
// text stops telling. A window with more gestures than the drag and the wheel passes them all.
void setSliderGestures(QSlider* slider, const QString& gestures);

} // namespace veltrix::theme
