/*
 * Unit tests for Morpher, which blends a base program toward a target and exposes the result as
 * entries indexed by percent 0 to 100. The fixture makes the base from the bottom of every
 * catalogue range and the target from the top, so each index has room to move. Each test changes
 * the base, target or options and calls recompute before reading entries. The tests cover the two
 * ends, floored stepping, clamping into range, each preserve option and how they switch one
 * another off, the controller option, a refused empty target, and controller setting round trips.
 */
#include "tools/morpher.h"

#include <gtest/gtest.h>

#include <set>

#include "tools_fixture.h"

namespace veltrix::testing {
namespace {

struct Morphing : ::testing::Test {
    Catalogue catalogue;
    // These initializers read `catalogue`, which works only because it is declared, and so built,
    // before `low` and `high`.
    ProgramRecord low = programAt(catalogue, false, "Low Base Program");
    ProgramRecord high = programAt(catalogue, true, "High Target Tone");
    Morpher morpher;

    void SetUp() override {
        morpher.setBase(low.data, low.name);
        // If the target is refused, the ASSERT stops this test before any morph is computed.
        ASSERT_TRUE(morpher.setTarget(high));
        morpher.recompute(catalogue);
    }
    // The indices where entry `percent` still holds the base's value.
    std::set<int> keptAt(int percent) const {
        std::set<int> kept;
        const GeneVector base = genesOf(low);
        const GeneVector e = genesOf(morpher.entry(percent));
        // A gene counts as kept whenever it equals the base's value, so an index where base and
        // target already agree would also appear here.
        for (int j = 0; j < kGeneCount; ++j) {
            if (e[static_cast<std::size_t>(j)] == base[static_cast<std::size_t>(j)]) {
                kept.insert(j);
            }
        }
        return kept;
    }
};

TEST_F(Morphing, EndsAreTheBaseAndTheTargetNameIncluded) {
    EXPECT_EQ(morpher.entry(0), morpher.base());
    EXPECT_EQ(morpher.entry(0).name, padName("Low Base Program"));
    EXPECT_EQ(morpher.entry(100).data, high.data);
    EXPECT_EQ(morpher.entry(100).name, padName("High Target Tone"));
    // Between the ends the name blends code by code and every value stays in its range.
    for (int p = 0; p <= 100; ++p) {
        const GeneVector e = genesOf(morpher.entry(p));
        for (int j = 0; j < kGeneCount; ++j) {
            ASSERT_GE(e[static_cast<std::size_t>(j)], catalogue.minimum(j)) << p << " " << j;
            ASSERT_LE(e[static_cast<std::size_t>(j)], catalogue.maximum(j)) << p << " " << j;
        }
    }
}

TEST_F(Morphing, StepsAreFlooredInDoublePrecisionBothWays) {
    struct Case {
        int base, target, percent, expected;
    };
    // Each case sets one gene in base and target, then reads it at `percent`. For example, 20 to
    // 10 at 1 gives 20 - 0.1 = 19.9, which floors to 19, and 10 to 20 at 99 gives 19.9, which also
    // floors to 19.
    const Case cases[] = {
        {0, 100, 29, 28}, // 100 x 0.29 is just below 29
        {100, 0, 29, 71}, {0, 100, 50, 50}, {10, 20, 99, 19}, {20, 10, 1, 19}, {7, 7, 63, 7},
    };
    constexpr int kLevel = 3; // OSC1 Level, 0..100
    for (const Case& c : cases) {
        // Fresh copies for each case, so only index kLevel differs from the fixture programs.
        ProgramRecord a = low;
        ProgramRecord b = high;
        a.data[kLevel] = static_cast<char>(c.base);
        b.data[kLevel] = static_cast<char>(c.target);
        morpher.setBase(a.data, a.name);
        morpher.setTarget(b);
        morpher.recompute(catalogue);
        EXPECT_EQ(valueAt(morpher.entry(c.percent), kLevel), c.expected)
            << c.base << " -> " << c.target << " at " << c.percent;
    }
}

TEST_F(Morphing, ValuesOutsideTheirRangeAreHeldInIt) {
    ProgramRecord wild = high;
    wild.data[66] = static_cast<char>(10);  // tempo below its minimum of 30
    wild.data[34] = static_cast<char>(200); // Grunge is 0..1
    // Only the base is replaced; the SetUp target stays in place. Entry 0 is the clamped base, so
    // 10 becomes 30 and 200 becomes 1.
    morpher.setBase(wild.data, wild.name);
    morpher.recompute(catalogue);
    EXPECT_EQ(valueAt(morpher.entry(0), 66), 30);
    EXPECT_EQ(valueAt(morpher.entry(0), 34), 1);
}

TEST_F(Morphing, EachPreserveOptionKeepsExactlyItsSet) {
    const int options[] = {kPreserveSequencer,       kPreserveModSources,
                           kPreserveModDestinations, kPreserveAnalogOscillators,
                           kPreserveControls,        kPreserveFreqTune};
    // Each option is switched on alone and off again at the end of the pass. At 100 the entry
    // equals the target except where preserved, so the kept set must be exactly that option's
    // indices.
    for (int option : options) {
        ASSERT_TRUE(morpher.setOption(option, true));
        morpher.recompute(catalogue);
        const std::vector<int> set = morphOptionIndices(option);
        EXPECT_EQ(keptAt(100), std::set<int>(set.begin(), set.end()))
            << morphOptionCaptions()[static_cast<std::size_t>(option)];
        morpher.setOption(option, false);
    }
    // The sequencer set is the sequence destinations, tempo, clock divide and every step.
    const std::vector<int> sequencer = morphOptionIndices(kPreserveSequencer);
    EXPECT_EQ(sequencer.size(), 6U + kStepCount);
}

TEST_F(Morphing, AnalogOscillatorsOnlyAndTheOptionsItSwitchesOff) {
    // This loop relies on the option constants from kPreserveModSources to kPreserveControls being
    // consecutive.
    for (int o = kPreserveModSources; o <= kPreserveControls; ++o) {
        morpher.setOption(o, true);
    }
    morpher.setOption(kMorphAnalogOscillatorsOnly, true);
    for (int o = kPreserveModSources; o <= kPreserveControls; ++o) {
        EXPECT_FALSE(morpher.option(o)) << o;
    }
    morpher.recompute(catalogue);
    // Entry 50 differs from the base only in oscillators 1 and 2, their glide and the name
    // characters after the first.
    std::set<int> moved;
    for (int j = 0; j < kGeneCount; ++j) {
        if (!keptAt(50).contains(j)) {
            moved.insert(j);
        }
    }
    std::set<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 64, 68};
    for (int c = kFirstNameGene + 1; c < kGeneCount; ++c) {
        expected.insert(c);
    }
    EXPECT_EQ(moved, expected);

    // With analog-only still on, FreqTune holds indices 0, 1, 4 and 5, but index 2 still moves.
    morpher.setOption(kPreserveFreqTune, true);
    morpher.recompute(catalogue);
    for (int j : {0, 1, 4, 5}) {
        EXPECT_TRUE(keptAt(50).contains(j)) << j;
    }
    EXPECT_FALSE(keptAt(50).contains(2));

    // Any of options 1..4 switches it off again.
    morpher.setOption(kPreserveModDestinations, true);
    EXPECT_FALSE(morpher.option(kMorphAnalogOscillatorsOnly));
    EXPECT_TRUE(morpher.option(kPreserveModDestinations));
}

TEST_F(Morphing, UseControllerLeavesTheFilterAlone) {
    morpher.setOption(kPreserveModSources, true);
    const MorphFilter before = morpher.filter();
    // This call returns false, yet option() reads back true and the filter is unchanged.
    EXPECT_FALSE(morpher.setOption(kUseController, true));
    EXPECT_TRUE(morpher.option(kUseController));
    EXPECT_EQ(morpher.filter(), before);
}

TEST_F(Morphing, AnEmptyTargetIsRefusedAndTheMorphStays) {
    // A value-initialized record is rejected, so entry 100 must still be the SetUp target.
    EXPECT_FALSE(morpher.setTarget(ProgramRecord{}));
    morpher.recompute(catalogue);
    EXPECT_EQ(morpher.entry(100).data, high.data);
}

TEST(MorphControllerSetting, EveryControllerRoundTripsAndNoneChosenIsThirty) {
    for (int controller : {0, 1, 30, 64, 127}) {
        EXPECT_EQ(morphControllerFromSetting(morphControllerSetting(controller)), controller)
            << controller;
    }
    // A setting of 0 means none was chosen, so controller 0 must encode to something else. Both 0
    // and out-of-range settings fall back to the default.
    EXPECT_NE(morphControllerSetting(0), 0) << "0 on the line means none was chosen";
    EXPECT_EQ(morphControllerFromSetting(0), kDefaultMorphController);
    EXPECT_EQ(morphControllerFromSetting(-5), kDefaultMorphController);
    EXPECT_EQ(morphControllerFromSetting(500), kDefaultMorphController);
}

} // namespace
} // namespace veltrix::testing
