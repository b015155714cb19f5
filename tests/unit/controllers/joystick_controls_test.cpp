/*
 * Tests the joystick controls. The controller list holds 100 built-in names, extended by lines
 * read from a file. Scales and a per-button mapping turn a joystick reading into two pad values.
 * The CC slider rows must agree with the default controller map.
 */
#include <gtest/gtest.h>

#include "controllers/cc_sliders.h"
#include "controllers/controller_map.h"
#include "controllers/joystick_controls.h"
#include "tests/unit/instrument/recording_views.h"

namespace veltrix::testing {
namespace {

TEST(JoystickList, BuiltInEntriesNameEachControllerByItsPosition) {
    const auto list = builtInJoystickControllers();
    ASSERT_EQ(list.size(), 100U);
    EXPECT_EQ(list[0], "0:Bank Change");
    EXPECT_EQ(list[1], "1:Modulation Wh\"");
    EXPECT_EQ(list[9], "9: CC");
    EXPECT_EQ(list[32], "32: BankSelLSB");
    EXPECT_EQ(list[64], "64:Sustain Ped\"");
    EXPECT_EQ(list[99], "99: CC");
    const std::string text = joycntFileText();
    EXPECT_EQ(text.substr(0, 15), "0:Bank Change\r\n");
    EXPECT_EQ(text.substr(text.size() - 8), "99: CC\r\n");
}

TEST(JoystickList, TheFileAddsItsLinesAfterTheBuiltInEntries) {
    // An empty file adds nothing to the built-in entries.
    EXPECT_EQ(joystickControllerList("").size(), 100U);
    const auto three = joystickControllerList("Cutoff\r\nResonance\r\nDecay");
    ASSERT_EQ(three.size(), 103U);
    EXPECT_EQ(three[99], "99: CC");
    EXPECT_EQ(three[100], "Cutoff");
    EXPECT_EQ(three[101], "Resonance");
    EXPECT_EQ(three[102], "Decay");
    // The file as the editor creates it repeats the built-in list: nothing is added twice.
    EXPECT_EQ(joystickControllerList(joycntFileText()).size(), 100U);
    // No entry selects a controller number above 127, and only 2000 characters are read.
    std::string many;
    // Sixty lines would make 160 entries, but the list stops at 128, one per controller number.
    for (int i = 0; i < 60; ++i) {
        many += "Name " + std::to_string(i) + "\r\n";
    }
    EXPECT_EQ(joystickControllerList(many).size(), 128U);
    // A single 2500-character line is cut to its first 2000 characters and becomes one entry.
    const std::string longLine(2500, 'x');
    const auto cut = joystickControllerList(longLine);
    ASSERT_EQ(cut.size(), 101U);
    EXPECT_EQ(cut[100].size(), 2000U);
}

TEST(JoystickPosition, ScalesComeFromTheRangeAndEachButtonMapsItsTravel) {
    const JoystickRange range{0, 65535, 0, 65535};
    // Each scale is the axis span over 127: 65535 / 127 is about 516.
    const JoystickScales scales = joystickScales(range);
    EXPECT_EQ(scales.x, 516);
    EXPECT_EQ(scales.y, 516);
    struct Case {
        int button;
        int x;
        int y;
        std::optional<PadValues> expected;
    };
    // Button 1 covers the whole travel with y inverted, so the top-right corner gives 127, 127 and
    // the centre gives 32767 / 516, truncated to 63. Button 2 uses only the quarter left of and
    // below the centre, measured outward from it. Points outside that quarter, and button 3, give
    // nothing.
    const Case cases[] = {
        {1, 0, 65535, PadValues{0, 0}},
        {1, 65535, 0, PadValues{127, 127}},
        {1, 32767, 32767, PadValues{63, 63}},
        {2, 0, 65535, PadValues{127, 127}}, // the far corner of the lower-left quarter
        {2, 32766, 32768, PadValues{0, 0}}, // next to the centre
        {2, 40000, 40000, std::nullopt},    // right of the centre
        {2, 1000, 1000, std::nullopt},      // above the centre
        {3, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = joystickPosition(c.button, c.x, c.y, range, scales);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.button << " " << c.x;
        if (got) {
            EXPECT_EQ(got->h, c.expected->h) << c.button << " " << c.x << " " << c.y;
            EXPECT_EQ(got->v, c.expected->v) << c.button << " " << c.x << " " << c.y;
        }
    }
    // A zero span still gives a scale of 1, and the reading still yields a position.
    const JoystickScales flat = joystickScales({5, 5, 0, 0});
    EXPECT_EQ(flat.x, 1);
    EXPECT_TRUE(joystickPosition(1, 5, 0, {5, 5, 0, 0}, flat).has_value());
}

TEST(CcSliderRows, EachRowIsAPairOfTheDefaultControllerMap) {
    Editor e;
    ControllerSetup setup;
    ControllerMap map(e.ctx, e.stores, setup);
    // Each slider row's controller must map to that row's parameter in a freshly built map.
    for (const CcSliderRow& row : kCcSliderRows) {
        EXPECT_EQ(map.parameterOf(row.controller), row.parameter) << row.controller;
    }
    EXPECT_EQ(ccSliderRowCaption(sharedCatalogue(), 19), "20. " + sharedCatalogue().name(16));
    EXPECT_EQ(ccSliderControllerText(19), "CC# 52");
}

} // namespace
} // namespace veltrix::testing
