#pragma once

// The Combo editor's gestures turned into values: the key under the pointer on the 128-key
// picture, the velocity under the pointer on a velocity scale, which setting a dragged zone
// handle may change, and where a dragged part marker lands. Every result lies within its
// setting's range, so nothing out of range reaches the Combo store.

#include <optional>

namespace veltrix {

inline constexpr int kZoneKeyCount = 128;
inline constexpr int kVelocityTop = 127;
inline constexpr int kVelocityBottom = 1; // a zone never starts at velocity 0
// The velocity scale leaves this much of the panel's height for its captions.
inline constexpr double kVelocityPanelMargin = 60.0;
// How far past its row the part marker must be dragged before it moves on.
inline constexpr double kMarkerDragSlack = 15.0;

enum class ZoneHandle { Low, High };

// The key whose picture lies under x, with key n's picture starting at
// keyboardLeft + n * keyWidth. Left of the keyboard is key 0, right of it key 127.
int keyAt(double x, double keyboardLeft, double keyWidth);

// Units per velocity step on a scale drawn in a panel of that height.
double velocityScale(double panelHeight);
// Distance of a velocity's handle from the top of its scale.
double velocityOffset(int velocity, double scale);
// The velocity under y (from the top of the scale), limited to 1..127 and rounded.
int velocityAt(double y, double scale);

// The value a dragged handle applies to its end of a key or velocity zone, or nothing when it
// would cross the zone's other end: a low end never rises above the high end and a high end
// never falls below the low end.
std::optional<int> zoneDragValue(ZoneHandle handle, int value, int low, int high);

// The part a marker drag reaches: the next part once the pointer is below the marker (for
// part 0 by more than the slack), the previous one once it is above by more than the slack.
std::optional<int> markerDragTarget(int part, double pointerY, double markerTop,
                                    double markerBottom);

} // namespace veltrix
