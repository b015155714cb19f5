/*
 * Table-driven checks of the rules an editor control uses to apply typed text, to cycle a value
 * with a click or double-click, to word the note about a cycle stop, and to accept a stepped
 * position. Each case carries its own range, so every rule is tried on wide and tight ranges,
 * including one whose middle is its minimum and one holding a single value.
 */
#include "editors/value_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrix {
namespace {

TEST(TypedValue, EachKeystrokeAppliesTheClampedLeadingNumber) {
    struct Case {
        std::vector<std::string> texts;
        int minimum;
        int maximum;
        std::vector<int> applied;
    };
    // Each text is one keystroke after the one before it, and the entry at the same index in
    // applied is the value set by that keystroke. "127" in 0..120 gives 120, and "4a" in 30..250
    // raises its leading 4 to 30. "2.5" and "2.4" round to 3 and 2, and a twenty-digit number
    // still lands on the maximum 164.
    const std::vector<Case> cases{
        {{"1", "12", "127"}, 0, 120, {1, 12, 120}},   // digit by digit into 0..120
        {{"1", "12", "120"}, 30, 250, {30, 30, 120}}, // tempo: below the minimum
        {{"5", "50"}, 0, 100, {5, 50}},               // the raw number, not the shown text
        {{"", "x", "-7", " 9"}, 0, 100, {0, 0, 0, 9}},
        {{"", "4a"}, 30, 250, {30, 30}},
        {{"2.5", "2.4", "99."}, 0, 100, {3, 2, 99}},
        {{"99999999999999999999"}, 0, 164, {164}},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(typedValue(c.texts[i], c.minimum, c.maximum), c.applied[i])
                << '"' << c.texts[i] << "\" in " << c.minimum << ".." << c.maximum;
        }
    }
}

TEST(CycledValue, MinimumMiddleMaximum) {
    struct Case {
        int value, minimum, maximum, next;
    };
    // The minimum goes to the middle, the middle to the maximum, and the maximum back to the
    // minimum; any other value goes to the minimum. The middle is the sum halved and rounded down,
    // so 30..250 gives 140.
    const std::vector<Case> cases{
        {0, 0, 120, 60},    {60, 0, 120, 120},   {120, 0, 120, 0},   {17, 0, 120, 0},
        {30, 30, 250, 140}, {140, 30, 250, 250}, {250, 30, 250, 30}, {31, 30, 250, 30},
        {0, 0, 1, 1},       {1, 0, 1, 0}, // the middle of 0..1 is the minimum itself
        {0, 0, 6, 3},       {3, 0, 6, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cycledValue(c.value, c.minimum, c.maximum), c.next)
            << c.value << " in " << c.minimum << ".." << c.maximum;
    }
}

TEST(CycleNote, SaysWhereTheCycleLandedAndWhereItGoesNext) {
    struct Case {
        const char* name;
        const char* text;
        int value, minimum, maximum;
        const char* gesture;
        const char* note;
    };
    // Only a value on one of the three stops gets a note. The note starts with a space and names
    // the gesture passed in, so one wording serves both click and double-click controls.
    const Case cases[] = {
        {"Resonance", "0", 0, 0, 127, "double-click",
         " Resonance set to its minimum 0, double-click again for the middle"},
        {"Resonance", "63", 63, 0, 127, "double-click",
         " Resonance set to its middle 63, double-click again for the maximum"},
        {"Resonance", "127", 127, 0, 127, "double-click",
         " Resonance set to its maximum 127, double-click again for the minimum"},
        // The text shown, not the raw number; a range whose middle is its minimum skips it.
        {"Osc 1 Fine Tune", "-50", 0, 0, 100, "double-click",
         " Osc 1 Fine Tune set to its minimum -50, double-click again for the middle"},
        {"Grunge", "OFF", 0, 0, 1, "double-click",
         " Grunge set to its minimum OFF, double-click again for the maximum"},
        {"Tempo", "140", 140, 30, 250, "click",
         " Tempo set to its middle 140, click again for the maximum"},
        // Not a stop of the cycle, or a range of one value: nothing to tell.
        {"Resonance", "47", 47, 0, 127, "double-click", ""},
        {"Fixed", "5", 5, 5, 5, "double-click", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cycleNote(c.name, c.text, c.value, c.minimum, c.maximum, c.gesture), c.note)
            << c.name << " at " << c.value;
    }
}

// Both ends of the range are accepted, and one step past either end gives nullopt rather than a
// clamped value.
TEST(SteppedValue, PositionsOutsideTheRangeAreIgnored) {
    EXPECT_EQ(steppedValue(30, 30, 250), 30);
    EXPECT_EQ(steppedValue(29, 30, 250), std::nullopt);
    EXPECT_EQ(steppedValue(100, 0, 100), 100);
    EXPECT_EQ(steppedValue(101, 0, 100), std::nullopt);
    EXPECT_EQ(steppedValue(-1, 0, 100), std::nullopt);
}

} // namespace
} // namespace veltrix
