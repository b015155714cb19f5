/*
 * Exercises the controller map, which turns an incoming control change into parameter edits by
 * several routes. Built-in map entries are filtered by the instrument's channel, set the parameter
 * from a value table and send nothing. Active controller setup rows scale each target into its
 * parameter's range and send a parameter change. The morpher takes a position only while it
 * follows its controller. PlayRig supplies the editor, the captured outgoing messages and the
 * parameter readout. The last test feeds a long burst through the incoming queues.
 */
#include <gtest/gtest.h>

#include "instrument/main_settings_store.h"
#include "instrument/messages.h"
#include "midi/incoming_queues.h"
#include "midi/scheduler.h"
#include "play_rig.h"

namespace veltrix::testing {
namespace {

TEST(ControllerMap, MappedControllersSetTheirParameterFromTheValueTableAndSendNothing) {
    struct Case {
        int controller;
        int value;
        int parameter;
        int expected;
    };
    // Values come from a per-controller table, not a plain proportion. Controller 52 at 90 gives
    // 115, where 90 × 164 / 127 would round to 116, and controller 54 at 0 already gives 99.
    const Case cases[] = {
        {52, 127, 16, 164},  {52, 82, 16, 106}, {52, 90, 16, 115},  {52, 100, 16, 129},
        {52, 0, 16, 0},      {54, 0, 17, 99},   {54, 100, 17, 199}, {54, 127, 17, 199},
        {12, 120, 103, 99},  {20, 127, 0, 127}, {28, 102, 2, 102},  {85, 60, 32, 48},
        {102, 127, 35, 150}, {102, 64, 35, 75}, {55, 115, 18, 110}, {62, 101, 60, 100},
    };
    for (const Case& c : cases) {
        PlayRig rig;
        rig.play.map.apply(0, c.controller, c.value);
        EXPECT_EQ(rig.parameter(c.parameter), c.expected) << c.controller << " at " << c.value;
        EXPECT_TRUE(rig.sent().empty());
        // The editor is told of each change with the display flag, yet its displayOnly state stays
        // false.
        EXPECT_TRUE(rig.editor.log.has(
            join({"editor.parameter", n(c.parameter), n(c.expected), "display"})));
        EXPECT_FALSE(rig.editor.state().displayOnly);
    }
    PlayRig rig;
    rig.play.map.apply(0, 1, 127); // no map entry: nothing changes
    EXPECT_TRUE(rig.editor.log.lines.empty());
}

TEST(ControllerMap, TheMainSettingsChannelFiltersTheMapButNotTheSetupRows) {
    PlayRig rig;
    // The stored setting 3 matches the map's channel index 2 below, so the setting counts from one
    // and apply counts from zero. Setup rows carry their own channel and are not filtered by it.
    rig.editor.data.mainSettings[mainsetting::kMidiChannel] = 3;
    ControllerSetupRow& row = rig.play.setup.rows[5];
    row = {52, 0, {18, 0, 0, 0}, true}; // parameter 17
    rig.play.setup.active = true;

    rig.play.map.apply(0, 52, 127);
    EXPECT_EQ(rig.parameter(16), 0) << "channel 1 is not the instrument's channel 3";
    EXPECT_EQ(rig.parameter(17), setupTargetValue(sharedCatalogue(), 17, 127));
    EXPECT_EQ(rig.sent(), std::vector<Bytes>{msg::parameterChange(17, rig.parameter(17))});

    rig.sent().clear();
    rig.play.map.apply(2, 52, 127);
    EXPECT_EQ(rig.parameter(16), 164) << "channel 3 is";
    EXPECT_TRUE(rig.sent().empty()) << "the row is for channel 1 only";
}

TEST(ControllerMap, ASetupRowSendsEachTargetScaledIntoItsRange) {
    PlayRig rig;
    // Rows act only while the setup is active.
    rig.play.setup.active = true;
    rig.play.setup.rows[0] = {1, 0, {17, 0, 129, 34}, true}; // 16, step 0, 33
    rig.play.setup.rows[1] = {1, 0, {1, 0, 0, 0}, false};    // off: never applied
    rig.play.setup.rows[2] = {1, 1, {2, 0, 0, 0}, true};     // another channel

    rig.play.map.apply(0, 1, 120);
    const int p16 = setupTargetValue(sharedCatalogue(), 16, 120);
    const int p33 = setupTargetValue(sharedCatalogue(), 33, 120);
    EXPECT_EQ(p16, 155); // 120 x 164 / 127 = 154.96
    EXPECT_EQ(rig.parameter(16), p16);
    EXPECT_EQ(rig.parameter(kFirstStepParameter), 102) << "a step takes at most 102";
    EXPECT_EQ(rig.parameter(33), p33);
    // The empty second target sends nothing, so three messages go out in target order.
    ASSERT_EQ(rig.sent().size(), 3U);
    EXPECT_EQ(rig.sent()[0], msg::parameterChange(16, p16));
    EXPECT_EQ(rig.sent()[2], msg::parameterChange(33, p33));
    // Rows 1 and 2 would move parameters 0 and 1. Being off, or on channel index 1, they leave
    // both at 0.
    EXPECT_EQ(rig.parameter(0), 0);
    EXPECT_EQ(rig.parameter(1), 0);

    // Switched off, the same controller changes nothing.
    PlayRig off;
    // The copied row is itself on. What differs is that this rig never sets setup.active, and that
    // alone stops it.
    off.play.setup.rows[0] = rig.play.setup.rows[0];
    off.play.map.apply(0, 1, 127);
    EXPECT_TRUE(off.sent().empty());
    EXPECT_EQ(off.parameter(16), 0);
}

// Scaling maps 0..127 onto the parameter's range with rounding. A step parameter is capped at 102,
// so 120 gives 102 while 90 passes unchanged. The bounds are checked either way round, so the test
// holds whichever of minimum and maximum is larger.
TEST(ControllerMap, SetupTargetValuesFollowTheParameterRange) {
    const Catalogue& cat = sharedCatalogue();
    EXPECT_EQ(setupTargetValue(cat, 16, 64), 83); // 0..164: 82.6 rounded
    EXPECT_EQ(setupTargetValue(cat, 16, 127), 164);
    EXPECT_EQ(setupTargetValue(cat, 16, 0), 0);
    EXPECT_EQ(setupTargetValue(cat, kFirstStepParameter, 120), 102);
    EXPECT_EQ(setupTargetValue(cat, kFirstStepParameter + 63, 90), 90);
    for (int p = 0; p < kProgramParameterCount; ++p) {
        for (int v : {0, 1, 63, 64, 126, 127}) {
            const int value = setupTargetValue(cat, p, v);
            EXPECT_GE(value, std::min(cat.minimum(p), cat.maximum(p))) << p << " " << v;
            EXPECT_LE(value, std::max(cat.minimum(p), cat.maximum(p))) << p << " " << v;
        }
    }
}

// A position reaches the morpher only while follows is set and both channel and controller match.
// 0..127 becomes 0..100 with rounding, so 64 gives 50, 1 gives 1 and 63 gives 50.
TEST(ControllerMap, TheMorpherFollowsItsControllerOnlyWhileItSaysSo) {
    PlayRig rig;
    FakeMorpher morpher;
    rig.editor.views.morpher = &morpher;
    morpher.channel = 2;
    morpher.controller = 30;
    rig.play.map.apply(2, 30, 64);
    EXPECT_TRUE(morpher.positions.empty()) << "not the active window";
    morpher.follows = true;
    for (int v : {64, 127, 0, 1}) {
        rig.play.map.apply(2, 30, v);
    }
    rig.play.map.apply(1, 30, 64); // another channel
    rig.play.map.apply(2, 31, 64); // another controller
    const std::vector<int> expected = {50, 100, 0, 1};
    EXPECT_EQ(morpher.positions, expected);
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_EQ(morphPositionOf(63), 50);
}

TEST(ControllerMap, InComboModeThePartBeingEditedFollows) {
    PlayRig rig;
    // In combo mode the edit lands on the part being edited, part 2, and part 0 is untouched.
    rig.editor.enterComboMode(2);
    rig.play.map.apply(0, 52, 127);
    EXPECT_EQ(rig.parameter(16, 2), 164);
    EXPECT_EQ(rig.parameter(16, 0), 0);
}

TEST(ControllerMap, ABurstOfIncomingControlChangesSendsNothingBackToTheInstrument) {
    PlayRig rig;
    ManualScheduler scheduler;
    IncomingQueues queues(rig.editor.ctx, rig.editor.stores, scheduler);
    queues.setControllerMap([&rig](int ch, int c, int v) { rig.play.map.apply(ch, c, v); });
    int expected = -1;
    // 128 is a multiple of 16, so every controller-52 message falls on channel index 4. The last
    // one, at i = 9908 with value 108, decides the final parameter.
    for (int i = 0; i < 10000; ++i) {
        const int controller = i % 128;
        const int value = (i * 7) % 128;
        queues.queueKeyboardMessage(static_cast<std::uint8_t>(0xB0 + i % 16),
                                    static_cast<std::uint8_t>(controller),
                                    static_cast<std::uint8_t>(value));
        if (controller == 52) {
            expected = rig.play.map.valueOf(52, value);
        }
    }
    scheduler.runUntilIdle();
    // Even after ten thousand changes nothing goes back to the instrument, and displayOnly stays
    // false.
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_EQ(rig.parameter(16), expected);
    EXPECT_FALSE(rig.editor.state().displayOnly);
}

} // namespace
} // namespace veltrix::testing
