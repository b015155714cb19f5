#include "editors/combo_zones.h"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

TEST(ComboZones, KeyUnderThePointerCoversTheKeyboardAndBeyond) {
    constexpr double kLeft = 40;
    constexpr double kWidth = 6;
    struct Case {
        double x;
        int key;
    };
    const Case cases[] = {
        {-100, 0},                     // far left of the keyboard
        {kLeft - 0.5, 0},              // just left of key 0
        {kLeft, 0},                    // key 0's left edge
        {kLeft + kWidth - 0.01, 0},    // still key 0
        {kLeft + kWidth, 1},           // key 1's left edge
        {kLeft + 60 * kWidth + 3, 60}, // the middle of key 60
        {kLeft + 127 * kWidth + 5, 127},
        {kLeft + 128 * kWidth + 200, 127}, // right of the last key
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyAt(c.x, kLeft, kWidth), c.key) << c.x;
    }
}

TEST(ComboZones, VelocityFollowsThePointerWithinOneTo127) {
    const double k = velocityScale(60 + 256); // 2 units a step
    EXPECT_DOUBLE_EQ(k, 2.0);
    EXPECT_EQ(velocityAt(-50, k), 127); // above the scale: the very top
    EXPECT_EQ(velocityAt(0, k), 127);
    EXPECT_EQ(velocityAt(2, k), 126);
    EXPECT_EQ(velocityAt(2.9, k), 126); // rounded, not cut
    EXPECT_EQ(velocityAt(3.1, k), 125);
    EXPECT_EQ(velocityAt(254, k), 1);
    EXPECT_EQ(velocityAt(1000, k), 1); // the very bottom gives 1, never 0
    // A handle drawn for a velocity is found again at that velocity.
    for (int v = 1; v <= 127; ++v) {
        EXPECT_EQ(velocityAt(velocityOffset(v, k), k), v);
    }
}

TEST(ComboZones, HandlesNeverCrossTheOtherEndOfTheirZone) {
    // Low key dragged right towards a high key of 60.
    EXPECT_EQ(zoneDragValue(ZoneHandle::Low, 59, 40, 60), 59);
    EXPECT_EQ(zoneDragValue(ZoneHandle::Low, 60, 40, 60), 60);
    EXPECT_EQ(zoneDragValue(ZoneHandle::Low, 61, 40, 60), std::nullopt);
    // High end dragged down past the low end.
    EXPECT_EQ(zoneDragValue(ZoneHandle::High, 40, 40, 60), 40);
    EXPECT_EQ(zoneDragValue(ZoneHandle::High, 39, 40, 60), std::nullopt);
    EXPECT_EQ(zoneDragValue(ZoneHandle::High, 127, 40, 60), 127);
}

TEST(ComboZones, MarkerDragMovesOnePartAtATimeWithinTheFourParts) {
    // Marker from 100 to 120 (one row).
    struct Case {
        int part;
        double y;
        std::optional<int> target;
    };
    const Case cases[] = {
        {0, 125, std::nullopt}, // part 1 needs more than the slack below it
        {0, 136, 1},
        {1, 121, 2}, // other parts move on as soon as the pointer leaves the marker
        {1, 90, std::nullopt},
        {1, 84, 0},
        {0, 0, std::nullopt},   // part 1 cannot move up
        {3, 500, std::nullopt}, // part 4 cannot move down
        {3, 84, 2},
        {2, 110, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(markerDragTarget(c.part, c.y, 100, 120), c.target) << c.part << " " << c.y;
    }
}

} // namespace
} // namespace veltrix
