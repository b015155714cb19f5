/*
 * Tests that the seeded random source repeats its sequence for a given seed, keeps reals in [0, 1)
 * and keeps integers within both inclusive bounds.
 */
#include "editors/random_source.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace veltrix {
namespace {

TEST(RandomSource, ASeedGivesOneSequence) {
    auto draw = [](std::uint64_t seed) {
        SeededRandomSource r(seed);
        std::vector<double> out;
        for (int i = 0; i < 8; ++i) {
            out.push_back(r.uniformReal());
            out.push_back(r.uniformInt(-3, 3));
        }
        return out;
    };
    EXPECT_EQ(draw(1), draw(1));
    EXPECT_NE(draw(1), draw(2));
}

TEST(RandomSource, ValuesStayInTheirRanges) {
    SeededRandomSource r(99);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const double real = r.uniformReal();
        ASSERT_GE(real, 0.0);
        ASSERT_LT(real, 1.0);
        const int v = r.uniformInt(5, 9);
        ASSERT_GE(v, 5);
        ASSERT_LE(v, 9);
        seen.insert(v);
    }
    // Over 2000 draws from five values each one appears, so both bounds are reachable.
    EXPECT_EQ(seen.size(), 5U) << "both ends are reached";
    EXPECT_EQ(r.uniformInt(4, 4), 4);
    // With the bounds reversed the first argument, 4, comes back.
    EXPECT_EQ(r.uniformInt(4, 2), 4);
}

} // namespace
} // namespace veltrix
