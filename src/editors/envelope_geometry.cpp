/*
 * Turns an envelope's four values into its drawn outline and turns pointer positions back into
 * values. envelopePoints lays the times end to end along x; handlePoint, handleTopLeft and
 * handleAt work from that outline. dragHandle reads each time relative to the point where its
 * segment starts. groupTimeShift always works from the values captured at the slider press, so
 * successive moves never add up.
 */
#include "editors/envelope_geometry.h"

#include <algorithm>
#include <cmath>

namespace veltrix {

namespace {

// Rounds half away from zero, then pins to 0..maximum, so 109.6 gives 110 and -0.4 gives 0.
int roundedWithin(double value, int maximum) {
    return std::clamp(static_cast<int>(std::lround(value)), 0, maximum);
}

} // namespace

// Times add up along x while the levels fix y; attack 20, decay 30, sustain 60 and release 40 give
// (0,100), (20,0), (50,40), (160,40) and (200,100).
std::array<EnvelopePoint, kEnvelopePointCount> envelopePoints(const EnvelopeValues& v) {
    const double peak = v.attack;
    const double decayEnd = peak + v.decay;
    const double plateauEnd = decayEnd + kSustainPlateau;
    const double level = kEnvelopeBaseline - v.sustain;
    return {{{0, kEnvelopeBaseline},
             {peak, 0},
             {decayEnd, level},
             {plateauEnd, level},
             {plateauEnd + v.release, kEnvelopeBaseline}}};
}

EnvelopePoint handlePoint(const EnvelopeValues& v, int handle) {
    const auto points = envelopePoints(v);
    switch (handle) {
    case 0:
        return points[1];
    case 1:
        return points[2];
    // Any handle number other than 0 and 1 lands here and marks the release end.
    default:
        return points[4];
    }
}

EnvelopePoint handleTopLeft(const EnvelopeValues& v, int handle) {
    const EnvelopePoint p = handlePoint(v, handle);
    return {p.x - kHandleOffsetX, p.y - kHandleOffsetY};
}

std::optional<int> handleAt(const EnvelopeValues& v, double x, double y) {
    // Searching from the last handle downwards is what lets later handles win where their squares
    // overlap.
    for (int handle = kEnvelopeHandleCount - 1; handle >= 0; --handle) {
        const EnvelopePoint corner = handleTopLeft(v, handle);
        if (x >= corner.x && x <= corner.x + kHandleUnitsWide && y >= corner.y &&
            y <= corner.y + kHandleUnitsHigh) {
            return handle;
        }
    }
    return std::nullopt;
}

namespace {

// Horizontal drag measured from origin: inside (origin + 1, origin + 109) the time follows the
// pointer, beyond the segment it is pinned to the range end, and the thin bands in between
// leave it as it is so that a handle resting at an end does not jitter.
int timeFromDrag(int current, double x, double origin) {
    const double t = x - origin;
    if (t > 1 && t < kEnvelopeTimeMaximum - 1) {
        return roundedWithin(t, kEnvelopeTimeMaximum);
    }
    if (t < 0) {
        return 0;
    }
    if (t > kEnvelopeTimeMaximum) {
        return kEnvelopeTimeMaximum;
    }
    return current;
}

} // namespace

EnvelopeValues dragHandle(const EnvelopeValues& v, int handle, double x, double y) {
    EnvelopeValues out = v;
    switch (handle) {
    case 0:
        // The start point sits at x 0, so the attack is read straight from x.
        if (x > kEnvelopeTimeMaximum) {
            out.attack = kEnvelopeTimeMaximum;
        } else if (x > 0 && x < kEnvelopeTimeMaximum) {
            out.attack = roundedWithin(x, kEnvelopeTimeMaximum);
        } else if (x < 0) {
            out.attack = 0;
        }
        // The peak has no level of its own: its height is taken as the decay time.
        if (y > kEnvelopeBaseline) {
            out.decay = 0;
        } else if (y > 0) {
            out.decay = roundedWithin(kEnvelopeBaseline - y, kEnvelopeTimeMaximum);
        } else if (y < 0) {
            out.decay = kEnvelopeLevelMaximum;
        }
        break;
    case 1:
        if (y > kEnvelopeBaseline) {
            out.sustain = 0;
        } else if (y > 0) {
            out.sustain = roundedWithin(kEnvelopeBaseline + 1 - y, kEnvelopeLevelMaximum);
        } else if (y < 0) {
            out.sustain = kEnvelopeLevelMaximum;
        }
        // Decay is measured from the peak's x, which equals the attack time.
        out.decay = timeFromDrag(v.decay, x, v.attack);
        break;
    case 2:
        // Release is measured from the plateau's end: with attack 20 and decay 30 that end is at x
        // 160, so a pointer at x 200 gives release 40.
        out.release = timeFromDrag(v.release, x, v.attack + v.decay + kSustainPlateau);
        break;
    default:
        break;
    }
    return out;
}

EnvelopeValues groupTimeShift(const EnvelopeValues& atPress, int startPosition, int position) {
    // Every time moves by the same amount from its value at the press, clamped to
    // 0..kEnvelopeTimeMaximum; attack 100 moved by +20 gives 110, and returning to the start
    // position gives 100 again.
    const int shift = position - startPosition;
    const auto moved = [shift](int value) {
        return std::clamp(value + shift, 0, kEnvelopeTimeMaximum);
    };
    return {moved(atPress.attack), moved(atPress.decay), atPress.sustain, moved(atPress.release)};
}

} // namespace veltrix
