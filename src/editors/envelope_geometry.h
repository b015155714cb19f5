#pragma once

// Envelope drawing and handle maths shared by the Program editor's thumbnails and the
// envelope editors. Coordinates are drawing units: x is time, y grows downwards with 0 at
// full level and 100 on the baseline.

#include <array>
#include <optional>

namespace veltrix {

inline constexpr int kEnvelopeTimeMaximum = 110;
inline constexpr int kEnvelopeLevelMaximum = 100;
inline constexpr int kEnvelopeBaseline = 100;
inline constexpr int kSustainPlateau = 110; // the plateau is drawn with a fixed length
inline constexpr int kEnvelopePointCount = 5;
inline constexpr int kEnvelopeHandleCount = 3;
// Drawing areas: the Program editor's thumbnails and the envelope editors' drawing.
inline constexpr int kThumbnailUnitsWide = 435;
inline constexpr int kThumbnailUnitsHigh = 106;
inline constexpr int kEditorUnitsWide = 432;
inline constexpr int kEditorUnitsHigh = 109;
// A handle's top-left corner sits this far left of and above the point it marks.
inline constexpr int kHandleOffsetX = 4;
inline constexpr int kHandleOffsetY = 2;
inline constexpr int kHandleUnitsWide = 2 * kHandleOffsetX;
inline constexpr int kHandleUnitsHigh = 2 * kHandleOffsetY;

struct EnvelopeValues {
    int attack = 0;
    int decay = 0;
    int sustain = 0;
    int release = 0;
    bool operator==(const EnvelopeValues&) const = default;
};

struct EnvelopePoint {
    double x = 0;
    double y = 0;
    bool operator==(const EnvelopePoint&) const = default;
};

// Start, attack peak, decay end, plateau end, release end: four segments between them.
std::array<EnvelopePoint, kEnvelopePointCount> envelopePoints(const EnvelopeValues& v);

// The point each handle marks: 0 the attack peak, 1 the decay end, 2 the release end.
EnvelopePoint handlePoint(const EnvelopeValues& v, int handle);
EnvelopePoint handleTopLeft(const EnvelopeValues& v, int handle);
// The handle whose square contains (x, y), or nothing. Later handles win where they overlap,
// so the release handle stays reachable when every time is 0.
std::optional<int> handleAt(const EnvelopeValues& v, double x, double y);

// The values after dragging handle 0..2 to (x, y). Positions on the rule's boundaries leave a
// value unchanged; results are rounded to the nearest integer and held within range.
EnvelopeValues dragHandle(const EnvelopeValues& v, int handle, double x, double y);

// The group time slider moves attack, decay and release together by (position - start),
// from the values they had when the slider was pressed. Sustain is left alone.
EnvelopeValues groupTimeShift(const EnvelopeValues& atPress, int startPosition, int position);

} // namespace veltrix
