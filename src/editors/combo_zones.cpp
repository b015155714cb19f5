/*
 * Converts between screen and data for a key-by-velocity zone editor. It turns pointer x into a
 * key and pointer y into a velocity. It also decides whether a drag of a zone edge or of a part
 * marker is allowed.
 */
#include "editors/combo_zones.h"

#include <algorithm>
#include <cmath>

#include "instrument/instrument_data.h"

namespace veltrix {

int keyAt(double x, double keyboardLeft, double keyWidth) {
    if (keyWidth <= 0 || x < keyboardLeft) {
        return 0;
    }
    // Example: 25 px right of the keyboard with 10 px keys gives key 2, and points past the last
    // key clamp to it.
    const int key = static_cast<int>(std::floor((x - keyboardLeft) / keyWidth));
    return std::min(key, kZoneKeyCount - 1);
}

double velocityScale(double panelHeight) {
    // kVelocityTop + 1 rows share the panel height less its margin, and a panel shorter than the
    // margin gives 0.
    return std::max(0.0, panelHeight - kVelocityPanelMargin) / (kVelocityTop + 1);
}

double velocityOffset(int velocity, double scale) {
    // kVelocityTop sits at offset 0, and lower velocities lie further down.
    return scale * (kVelocityTop - velocity);
}

int velocityAt(double y, double scale) {
    // A zero scale reads as the top velocity instead of dividing by zero.
    if (scale <= 0) {
        return kVelocityTop;
    }
    const double v =
        std::clamp(kVelocityTop - y / scale, double{kVelocityBottom}, double{kVelocityTop});
    return static_cast<int>(std::lround(v));
}

std::optional<int> zoneDragValue(ZoneHandle handle, int value, int low, int high) {
    // nullopt refuses a low edge dragged above the high one, or a high edge dragged below the low
    // one, while equal values are allowed.
    if (handle == ZoneHandle::Low) {
        return value <= high ? std::optional<int>(value) : std::nullopt;
    }
    return value >= low ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> markerDragTarget(int part, double pointerY, double markerTop,
                                    double markerBottom) {
    // The first part needs the pointer kMarkerDragSlack further below its marker before the drag
    // moves down.
    const double below = part == 0 ? markerBottom + kMarkerDragSlack : markerBottom;
    if (pointerY > below && part < kPartCount - 1) {
        return part + 1;
    }
    if (pointerY < markerTop - kMarkerDragSlack && part > 0) {
        return part - 1;
    }
    return std::nullopt;
}

} // namespace veltrix
