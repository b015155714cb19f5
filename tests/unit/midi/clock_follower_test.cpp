#include "midi/clock_follower.h"

#include <gtest/gtest.h>
#include <map>

namespace veltrix {
namespace {

TEST(ClockFollower, StepAtGivenClocks) {
    struct Case {
        int divide;
        int sequenceLength;
        std::map<int, int> stepAtClock; // 1-based clock number -> step shown
    };
    const Case cases[] = {
        // 48 clocks a step; the wrap at 768 comes before step 16 could be reached.
        {0, 16, {{1, 0}, {48, 0}, {49, 1}, {768, 15}, {769, 0}, {817, 1}}},
        // An RST in step 5 of sequence 1: step 4 shows for one clock, then the count restarts.
        {0, 4, {{192, 3}, {193, 4}, {194, 0}, {241, 0}, {242, 1}}},
        {5, 16, {{8, 0}, {9, 1}, {128, 15}, {129, 16}, {130, 0}, {137, 0}, {138, 1}}},
        {12, 16, {{1, 0}, {2, 1}, {16, 15}, {17, 16}, {18, 0}, {19, 1}}},
        {12, 1, {{1, 0}, {2, 1}, {3, 0}, {4, 1}}},
        // Past the table both counts are 8: the wrap comes with the first step change.
        {13, 16, {{1, 0}, {8, 0}, {9, 0}, {16, 0}}},
        {-1, 16, {{8, 0}, {9, 0}}},
    };
    for (const auto& c : cases) {
        ClockFollower follower;
        const int last = c.stepAtClock.rbegin()->first;
        for (int clock = 1; clock <= last; ++clock) {
            const int step = follower.clock(c.divide, c.sequenceLength);
            if (auto it = c.stepAtClock.find(clock); it != c.stepAtClock.end()) {
                EXPECT_EQ(step, it->second) << "divide " << c.divide << " length "
                                            << c.sequenceLength << " clock " << clock;
            }
        }
    }
}

} // namespace
} // namespace veltrix
