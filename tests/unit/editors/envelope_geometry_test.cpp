/*
 * Tests how four envelope values, here attack, decay, sustain and release, become five drawn
 * points, how the three handles are found and dragged, and how the group slider shifts all times
 * at once. Each expectation pins a worked number, so a change to the geometry shows up as a named
 * failing case.
 */
#include "editors/envelope_geometry.h"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

TEST(EnvelopeGeometry, FourSegmentsWithFixedPlateau) {
    // Traced: x runs 0, attack 40, plus decay 55 gives 95, plus a fixed plateau of 110 gives 205,
    // plus release 45 gives 250; y is 100 on the baseline, 0 at the peak and 100 minus sustain 70,
    // so 30, on the plateau. The longest envelope below is 110 + 110 + 110 + 110 = 440.
    const auto p = envelopePoints({40, 55, 70, 45});
    const std::array<EnvelopePoint, kEnvelopePointCount> expected{
        {{0, 100}, {40, 0}, {95, 30}, {205, 30}, {250, 100}}};
    EXPECT_EQ(p, expected);
    // The longest envelope ends beyond the drawing width.
    EXPECT_EQ(envelopePoints({110, 110, 0, 110})[4].x, 440);
}

TEST(EnvelopeGeometry, HandlesSitAroundTheirPoints) {
    const EnvelopeValues v{40, 55, 70, 45};
    // Each top-left is its point moved 4 left and 2 up: the peak (40, 0) gives (36, -2), the decay
    // end (95, 30) gives (91, 28), the release end (250, 100) gives (246, 98).
    EXPECT_EQ(handleTopLeft(v, 0), (EnvelopePoint{36, -2}));
    EXPECT_EQ(handleTopLeft(v, 1), (EnvelopePoint{91, 28}));
    EXPECT_EQ(handleTopLeft(v, 2), (EnvelopePoint{246, 98}));
    EXPECT_EQ(handleAt(v, 40, 0), 0);
    EXPECT_EQ(handleAt(v, 97, 31), 1);
    EXPECT_EQ(handleAt(v, 253, 101), 2);
    // The point (150, 30) lies on the plateau between handles, so no handle is found.
    EXPECT_EQ(handleAt(v, 150, 30), std::nullopt);
    // With every time at 0 the handles overlap; the release handle stays reachable.
    EXPECT_EQ(handleAt({0, 0, 0, 0}, 110, 100), 2);
}

// One drag: a label, the values before, the handle index 0 to 2, the pointer position and the
// values expected after.
struct DragCase {
    const char* what;
    EnvelopeValues before;
    int handle;
    double x;
    double y;
    EnvelopeValues after;
};

class HandleDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(HandleDrag, SetsValuesByTheRules) {
    const DragCase& c = GetParam();
    // Traced from the cases: the attack takes x rounded and clamped to 0..110; the peak's y sets
    // the second value to 100 minus y, clamped to 0..100; the decay end's x minus the attack gives
    // the decay, clamped to 0..110, and the expected sustain comes to 101 minus y, so y 31 gives
    // 70; the release is x minus the plateau end, attack plus decay plus 110, so 250 minus 205
    // gives 45.
    EXPECT_EQ(dragHandle(c.before, c.handle, c.x, c.y), c.after) << c.what;
}

// The peak's height (y) drives the decay; y = 0 leaves it, so these cases keep it at 0 when
// they test the attack alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandleDrag,
    ::testing::Values(
        DragCase{"attack beyond the range", {40, 20, 50, 30}, 0, 150, 0, {110, 20, 50, 30}},
        DragCase{"attack before the start", {40, 20, 50, 30}, 0, -5, 0, {0, 20, 50, 30}},
        DragCase{"attack follows", {40, 20, 50, 30}, 0, 63.4, 0, {63, 20, 50, 30}},
        DragCase{"attack rounds up", {40, 20, 50, 30}, 0, 63.5, 0, {64, 20, 50, 30}},
        DragCase{"attack at exactly 0 is kept", {40, 20, 50, 30}, 0, 0, 0, {40, 20, 50, 30}},
        DragCase{"attack at exactly 110 is kept", {40, 20, 50, 30}, 0, 110, 0, {40, 20, 50, 30}},
        DragCase{"peak height sets the decay", {40, 20, 50, 30}, 0, 40, 30, {40, 70, 50, 30}},
        DragCase{"peak below the baseline", {40, 20, 50, 30}, 0, 40, 120, {40, 0, 50, 30}},
        DragCase{"peak above the top", {40, 20, 50, 30}, 0, 40, -3, {40, 100, 50, 30}},
        DragCase{"decay end", {40, 20, 50, 30}, 1, 95, 31, {40, 55, 70, 30}},
        DragCase{"decay end before the peak", {40, 20, 50, 30}, 1, 30, 50, {40, 0, 51, 30}},
        DragCase{"decay end far right", {40, 20, 50, 30}, 1, 151, 50, {40, 110, 51, 30}},
        DragCase{
            "decay end in the band by the peak", {40, 20, 50, 30}, 1, 40.5, 50, {40, 20, 51, 30}},
        DragCase{
            "decay end in the band at the end", {40, 20, 50, 30}, 1, 149.5, 50, {40, 20, 51, 30}},
        DragCase{"sustain at the top", {40, 20, 50, 30}, 1, 60, -1, {40, 20, 100, 30}},
        DragCase{"sustain below the baseline", {40, 20, 50, 30}, 1, 60, 104, {40, 20, 0, 30}},
        DragCase{"sustain at y = 0 is kept", {40, 20, 50, 30}, 1, 60, 0, {40, 20, 50, 30}},
        DragCase{"release", {40, 55, 50, 30}, 2, 250, 100, {40, 55, 50, 45}},
        DragCase{"release beyond the range", {40, 55, 50, 30}, 2, 400, 100, {40, 55, 50, 110}},
        DragCase{"release before the plateau end", {40, 55, 50, 30}, 2, 150, 100, {40, 55, 50, 0}},
        DragCase{"release handle ignores height", {40, 55, 50, 30}, 2, 250, 10, {40, 55, 50, 45}}));

TEST(EnvelopeGeometry, GroupTimeSliderShiftsTimesWithinRange) {
    const EnvelopeValues atPress{100, 20, 64, 5};
    // The three times move by the pointer's distance from the press, here +20 or -10, clamped to
    // 0..110, while the sustain stays put: 5 minus 10 gives 0, and 0 plus 127 gives 110.
    EXPECT_EQ(groupTimeShift(atPress, 10, 30), (EnvelopeValues{110, 40, 64, 25}));
    EXPECT_EQ(groupTimeShift(atPress, 10, 0), (EnvelopeValues{90, 10, 64, 0}));
    EXPECT_EQ(groupTimeShift(atPress, 10, 10), atPress);
    EXPECT_EQ(groupTimeShift({0, 0, 0, 0}, 0, 127), (EnvelopeValues{110, 110, 0, 110}));
}

} // namespace
} // namespace veltrix
