/*
 * Tests the row-level sequencer edits: resetting a row, the double-click value cycle,
 * press-and-drag shift and rotate gestures, turning a pointer height into a step value, and solo
 * and mute flags that replace the stored steps. Row 0 tops out at kStepOff and the other rows at
 * kStepReset, and the expectations follow that throughout.
 */
#include "editors/sequencer_rows.h"

#include <gtest/gtest.h>

#include <numeric>

namespace veltrix {
namespace {

RowValues filled(int v) {
    RowValues r{};
    r.fill(v);
    return r;
}

RowValues counting(int first) {
    RowValues r{};
    std::iota(r.begin(), r.end(), first);
    return r;
}

TEST(SequencerRows, ResetGoesToZeroOrToTheRowMaximum) {
    RowValues oneUp = filled(0);
    oneUp[9] = 1;
    struct Case {
        RowValues row;
        int rowIndex;
        int expected;
    };
    // A row goes to its maximum only when every step is 0; anything else, even a single 1, sends
    // it to 0.
    const Case cases[] = {
        {filled(0), 1, kStepReset}, // row 2 at 0: all RST
        {filled(kStepReset), 1, 0}, // pressed again: all 0
        {filled(0), 0, kStepOff},   // row 1 has OFF
        {oneUp, 3, 0},              // one step above 0 is enough
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resetRow(c.row, c.rowIndex), filled(c.expected)) << c.rowIndex;
    }
}

TEST(SequencerRows, DoubleClickCyclesThroughMaximumAndOneBelow) {
    // Row 1: OFF -> RST -> 0 -> OFF; rows 2..4: RST -> 100 -> 0 -> RST; others -> 0.
    struct Case {
        int value, row, next;
    };
    const Case cases[] = {{kStepOff, 0, kStepReset},
                          {kStepReset, 0, 0},
                          {0, 0, kStepOff},
                          {kStepReset, 2, 100},
                          {100, 2, 0},
                          {0, 2, kStepReset},
                          {37, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(doubleClickedValue(c.value, c.row), c.next) << c.value << " row " << c.row;
    }
}

TEST(SequencerRows, ShiftWorksFromTheRowRecordedAtThePress) {
    RowGesture shift(RowGesture::Kind::Shift);
    RowValues row = filled(40);
    row[0] = 95;
    EXPECT_FALSE(shift.moveTo(60)) << "no press, nothing recorded";

    // The press records the row and the position, and each later move is applied to that recorded
    // row rather than to the previous result.
    shift.press(50, row);
    auto up = shift.moveTo(60);
    ASSERT_TRUE(up);
    EXPECT_EQ((*up)[0], kStepReset) << "95 + 10 is held at RST";
    EXPECT_EQ((*up)[1], 50);
    EXPECT_FALSE(shift.moveTo(60)) << "the same position is not handled twice";
    auto back = shift.moveTo(50);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[0], 95) << "back within the same press restores the row";
    shift.release();

    row = *up;
    shift.press(60, row); // a new press starts from what is there now
    auto down = shift.moveTo(50);
    ASSERT_TRUE(down);
    // Shift works in plain units: 101 at the new press minus 10 gives 91, and a move to 0, 60
    // below the press, takes 50 down to 0 and holds it there.
    EXPECT_EQ((*down)[0], 91);
    EXPECT_EQ((*shift.moveTo(0))[1], 0) << "held at 0";
}

TEST(SequencerRows, RotateTurnsTheRowLeft) {
    RowGesture rotate(RowGesture::Kind::Rotate);
    const RowValues row = counting(1); // 1, 2, ..., 16
    // The turn is the distance from the press, taken left modulo 16, so a move of 15 equals one
    // step right.
    rotate.press(0, row);
    RowValues byOne = counting(2);
    byOne[15] = 1;
    EXPECT_EQ(*rotate.moveTo(1), byOne);
    RowValues byFifteen = counting(0);
    byFifteen[0] = 16;
    EXPECT_EQ(*rotate.moveTo(15), byFifteen);
    EXPECT_EQ(*rotate.moveTo(0), row);

    // A press where the slider already stands turns the row by the distance moved.
    rotate.release();
    rotate.press(7, row);
    EXPECT_EQ(*rotate.moveTo(8), byOne);
}

TEST(SequencerRows, DrawnValueFollowsThePanelHeight) {
    const double height = 204;
    // A pointer above the top gives the row's maximum, and one at or below the bottom gives 0.
    const double scale = height / kStepOff; // 2 pixels a value
    struct Case {
        double y;
        int row;
        int value;
    };
    const Case cases[] = {
        {-1, 0, kStepOff},  {-1, 2, kStepReset}, {205, 1, 0},  {204, 1, 0},
        {0, 1, kStepReset}, {100, 1, 51},        {101, 1, 51}, {99, 0, 53},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawnValue(c.y, height, scale, c.row), c.value) << c.y << " row " << c.row;
    }
}

// Fills the steps with 1..90, never 0 and never a row maximum, so every value a solo or mute
// writes differs from the slider's.
StepValues sliders() {
    StepValues v{};
    for (int s = 0; s < kStepCount; ++s) {
        v[static_cast<std::size_t>(s)] = s % 90 + 1;
    }
    return v;
}

TEST(SequencerRows, SoloStoresTheRowMaximumOutsideTheSoloedColumns) {
    SoloMute flags;
    const StepValues set = sliders();
    EXPECT_EQ(flags.soloStored(set), set) << "nothing soloed: everything from the sliders";

    flags.toggleSolo(2);
    // Soloing column 2 keeps that column's slider values in every row and stores the row maximum
    // in all other steps, the steps for which overrides reports true.
    const StepValues stored = flags.soloStored(set);
    for (int s = 0; s < kStepCount; ++s) {
        const int row = s / kStepsPerSequence;
        const int expected = s % kStepsPerSequence == 2 ? set[static_cast<std::size_t>(s)]
                                                        : (row == 0 ? kStepOff : kStepReset);
        EXPECT_EQ(stored[static_cast<std::size_t>(s)], expected) << s;
        EXPECT_EQ(flags.overrides(s), s % kStepsPerSequence != 2) << s;
    }
    flags.toggleSolo(2);
    EXPECT_EQ(flags.soloStored(set), set) << "un-soloed: the sliders again";
}

TEST(SequencerRows, MuteStoresZerosUntilUnmuted) {
    SoloMute flags;
    const StepValues set = sliders();
    flags.toggleMute(1);
    // A muted row stores 16 zeros, and overrides is true only for that row's own steps.
    EXPECT_EQ(flags.muteStored(1, set), filled(0));
    EXPECT_TRUE(flags.overrides(stepOfRow(1, 5)));
    EXPECT_FALSE(flags.overrides(stepOfRow(2, 5)));
    flags.toggleMute(1);
    RowValues row{};
    std::copy_n(set.begin() + kStepsPerSequence, kStepsPerSequence, row.begin());
    EXPECT_EQ(flags.muteStored(1, set), row);
    flags.toggleMute(3);
    flags.toggleSolo(0);
    // clear drops every mute and solo at once.
    flags.clear();
    EXPECT_FALSE(flags.mute(3));
    EXPECT_FALSE(flags.anySolo());
}

} // namespace
} // namespace veltrix
