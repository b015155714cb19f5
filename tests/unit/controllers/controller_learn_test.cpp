// Learning a controller for a parameter: where in the setup's rows it lands, and the learner
// that hands the next controller to whoever asked, once.

#include <gtest/gtest.h>

#include "controllers/controller_setup.h"

namespace veltrix {
namespace {

constexpr int kCutoff = 16;
constexpr int kResonance = 17;

// Builds a row in the setup's field order: controller, channel, four targets, on flag.
ControllerSetupRow rowOf(int controller, int channel, std::array<int, kSetupTargetCount> targets,
                         bool on) {
    return ControllerSetupRow{controller, channel, targets, on};
}

// A target holds a parameter number plus one, so 0 marks an empty slot and kCutoff is stored as
// 17. learnParameter returns the row it used, or -1 when no row is free.
TEST(ControllerLearn, ALearnedParameterJoinsItsControllersRowOrTakesTheFirstUnusedOne) {
    struct Case {
        const char* what;
        ControllerSetupRows rows;
        int channel;
        int controller;
        int parameter;
        int row; // -1: no room
        ControllerSetupRow expected;
    };
    ControllerSetupRows withRow{};
    withRow[0] = rowOf(7, 0, {1, 0, 0, 0}, true); // volume moves parameter 0
    // Row 3 already belongs to controller 74 on channel 2 but is off. Learning cutoff there puts
    // kCutoff + 1 into its first empty target and switches the row on.
    withRow[3] = rowOf(74, 2, {kResonance + 1, 0, 0, 0}, false);
    ControllerSetupRows full{};
    for (auto& r : full) {
        r = rowOf(1, 0, {1, 2, 3, 4}, true);
    }
    ControllerSetupRows fullBut74 = full;
    // Every other row is taken, so row 9 is the only match. It already targets cutoff, so only its
    // on flag changes.
    fullBut74[9] = rowOf(74, 2, {kResonance + 1, kCutoff + 1, 0, 0}, false);
    const Case cases[] = {
        {"an empty setup: the first row",
         {},
         2,
         74,
         kCutoff,
         0,
         rowOf(74, 2, {kCutoff + 1, 0, 0, 0}, true)},
        {"a row used by another controller is left alone", withRow, 2, 74, kCutoff, 3,
         rowOf(74, 2, {kResonance + 1, kCutoff + 1, 0, 0}, true)},
        {"the same controller on another channel is another row", withRow, 5, 74, kCutoff, 1,
         rowOf(74, 5, {kCutoff + 1, 0, 0, 0}, true)},
        {"already a target: the row is switched on, nothing doubled", fullBut74, 2, 74, kCutoff, 9,
         rowOf(74, 2, {kResonance + 1, kCutoff + 1, 0, 0}, true)},
        {"no row free", full, 2, 74, kCutoff, -1, {}},
    };
    for (const Case& c : cases) {
        ControllerSetupRows rows = c.rows;
        const int row = learnParameter(rows, c.channel, c.controller, c.parameter);
        EXPECT_EQ(row, c.row) << c.what;
        if (row >= 0) {
            EXPECT_EQ(rows[static_cast<std::size_t>(row)], c.expected) << c.what;
            // Afterwards exactly one row moves the parameter: the learned one.
            EXPECT_EQ(rowsMoving(rows, c.parameter), std::vector<int>{row}) << c.what;
        } else {
            // A refused learn leaves every row as it was.
            EXPECT_EQ(rows, c.rows) << c.what;
        }
    }
}

// offer reports whether a pending request took the controller. The first offer after learn passes
// the controller to the callback and ends the request. cancel calls the cancel callback once,
// however often it is called, and leaves nothing for a later offer.
TEST(ControllerLearn, TheLearnerTakesOneControllerAndCancelTellsTheAsker) {
    ControllerLearner learner;
    EXPECT_FALSE(learner.offer(0, 1)) << "nothing asked";
    int learned = -1;
    int cancelled = 0;
    learner.learn([&](int, int controller) { learned = controller; }, [&] { ++cancelled; });
    EXPECT_TRUE(learner.offer(3, 74));
    EXPECT_EQ(learned, 74);
    EXPECT_FALSE(learner.offer(3, 75)) << "once";
    learner.learn([&](int, int controller) { learned = controller; }, [&] { ++cancelled; });
    learner.cancel();
    learner.cancel();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(learner.offer(3, 76));
    EXPECT_EQ(learned, 74);
}

} // namespace
} // namespace veltrix
