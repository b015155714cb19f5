/*
 * Checks the drawing rules for a wave of sample points: how pointer pixels map to a sample index
 * and a vertical unit, freehand painting, strokes that join distant pointer positions, straight
 * lines, presets and wave number labels. Tests draw onto waves built by flat, so any sample the
 * call leaves alone keeps a known value to compare against. Freehand strokes and straight lines
 * round differently, and the stroke and line tests pin that down with exact numbers.
 */
#include "editors/wave_drawing.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltrix {
namespace {

// Returns a wave with every point set to v, the baseline that the tests draw onto.
WavePoints flat(double v) {
    WavePoints w{};
    w.fill(v);
    return w;
}

TEST(WaveDrawing, PointerPositionsBecomeWaveUnits) {
    // An area of 260 x 696.6 pixels: two pixels a sample, a tenth of a pixel per 10 units.
    struct Case {
        double px, py;
        WaveSpot spot;
    };
    // Positions past an edge are clamped: x -30 gives sample 0, x 1000 gives 127, y -5 gives 0 and
    // y 696.5 gives 65535. x 21.9 falls in sample 10, and y 0.05 is 5 units.
    const Case cases[] = {
        {0, 0, {0, 0}},        {-30, 10, {0, 1000}},
        {21.9, 0.05, {10, 5}}, {259, 696.5, {127, 65535}},
        {1000, -5, {127, 0}},  {100, 327.675, {50, 32767}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(waveSpot(c.px, c.py, 260, 696.6), c.spot) << c.px << "," << c.py;
    }
}

TEST(WaveDrawing, FreeHandSetsTheSampleUnderThePointer) {
    // The sample value is 65535 minus the vertical unit, so the top edge gives 65535, y 1000 gives
    // 64535 and kWaveTop gives 0. Only the sample under the pointer changes.
    WavePoints w = flat(kWaveCentre);
    drawFreeHand(w, {3, 0});
    drawFreeHand(w, {4, kWaveTop});
    drawFreeHand(w, {0, 1000});
    EXPECT_EQ(w[3], 65535);
    EXPECT_EQ(w[4], 0);
    EXPECT_EQ(w[0], 64535);
    EXPECT_EQ(w[5], kWaveCentre);
}

TEST(WaveDrawing, AFreeHandStrokeJoinsItsPointerPositions) {
    // A fast mouse reports positions far apart: the samples between take the straight line
    // from one to the next, whichever way the stroke goes; nothing outside it changes.
    struct Case {
        WaveSpot from, to;
        int firstChanged, lastChanged;
        std::vector<std::pair<int, double>> samples;
    };
    // Going from y 65535 to y 0 across samples 10 to 20, sample 11 gets a tenth of 65535 rounded,
    // 6554, and sample 15 gets half, 32768. Swapping the ends gives the same samples. When both
    // ends share one sample, that sample takes the end point's value, 65335.
    const std::vector<Case> cases = {
        {{10, 65535},
         {20, 0},
         10,
         20,
         {{10, 0}, {11, 6554}, {15, 32768}, {19, 58982}, {20, 65535}}},
        {{20, 0},
         {10, 65535},
         10,
         20,
         {{10, 0}, {11, 6554}, {15, 32768}, {19, 58982}, {20, 65535}}},
        {{0, 0}, {127, 0}, 0, 127, {{0, 65535}, {64, 65535}, {127, 65535}}},
        {{40, 1000}, {41, 3000}, 40, 41, {{40, 64535}, {41, 62535}}},
        {{50, 100}, {50, 200}, 50, 50, {{50, 65335}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.x) + " -> " + std::to_string(c.to.x));
        // Any sample outside the stroke must still hold this baseline afterwards.
        WavePoints w = flat(kWaveCentre - 1);
        drawFreeHandStroke(w, c.from, c.to);
        for (const auto& [i, v] : c.samples) {
            EXPECT_EQ(w[static_cast<std::size_t>(i)], v) << "sample " << i;
        }
        for (int i = 0; i < kWavePointCount; ++i) {
            const bool inside = i >= c.firstChanged && i <= c.lastChanged;
            if (!inside) {
                EXPECT_EQ(w[static_cast<std::size_t>(i)], kWaveCentre - 1) << "sample " << i;
            } else if (i > c.firstChanged && i < c.lastChanged) {
                // Strictly between the ends: between their values, so no sample is left out.
                const double a = w[static_cast<std::size_t>(c.firstChanged)];
                const double b = w[static_cast<std::size_t>(c.lastChanged)];
                EXPECT_GE(w[static_cast<std::size_t>(i)], std::min(a, b)) << "sample " << i;
                EXPECT_LE(w[static_cast<std::size_t>(i)], std::max(a, b)) << "sample " << i;
            }
        }
    }
}

TEST(WaveDrawing, LinesFollowTheIntegerSlope) {
    // Unlike a stroke, a line steps by the truncated slope 65535 / 10 = 6553 from a start of
    // 65536, which is held to 65535. Sample 20 therefore ends at 65536 - 65530 = 6 rather than 0,
    // and the same list is expected whichever end is given first.
    std::vector<double> expected;
    for (int i = 10; i <= 20; ++i) {
        expected.push_back(i == 10 ? 65535 : 65536 - 6553 * (i - 10));
    }
    for (const auto& [start, end] : std::vector<std::pair<WaveSpot, WaveSpot>>{
             {{10, 0}, {20, 65535}}, {{20, 65535}, {10, 0}}}) {
        WavePoints w = flat(kWaveCentre);
        drawLine(w, start, end);
        EXPECT_EQ(std::vector<double>(w.begin() + 10, w.begin() + 21), expected);
        EXPECT_EQ(w[20], 6);
        EXPECT_EQ(w[9], kWaveCentre);
        EXPECT_EQ(w[21], kWaveCentre);
    }

    WavePoints w = flat(kWaveCentre);
    // A line whose two ends share a sample leaves the wave as it was, whereas a freehand stroke
    // would set that sample.
    drawLine(w, {40, 100}, {40, 60000});
    EXPECT_EQ(w, flat(kWaveCentre)) << "both ends on one sample: nothing changes";

    drawLine(w, {0, 65535}, {3, 65535}); // at the bottom the start is 1
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[3], 1);
    drawLine(w, {5, 65535}, {6, 0}); // rising from the bottom
    EXPECT_EQ(w[5], 1);
    EXPECT_EQ(w[6], 65535) << "65536 held";
}

TEST(WaveDrawing, Presets) {
    WavePoints w{};
    // Each sample holds its index times 500, so a reversal shows at both ends: sample 0 becomes
    // 63500 and sample 127 becomes 0.
    for (int i = 0; i < kWavePointCount; ++i) {
        w[static_cast<std::size_t>(i)] = i * 500;
    }
    const WavePoints original = w;
    applyPreset(w, WavePreset::Reverse);
    EXPECT_EQ(w[0], 127 * 500);
    EXPECT_EQ(w[127], 0);
    applyPreset(w, WavePreset::Reverse);
    EXPECT_EQ(w, original) << "REVERSE twice restores the wave";

    WavePoints centre = flat(kWaveCentre);
    applyPreset(centre, WavePreset::Invert);
    EXPECT_EQ(centre[17], 32768);
    applyPreset(w, WavePreset::Reset);
    EXPECT_EQ(std::vector<double>(w.begin(), w.begin() + kWavePointCount),
              std::vector<double>(kWavePointCount, kWaveCentre));
    EXPECT_EQ(presetName(WavePreset::Invert), "INVERT");
}

TEST(WaveDrawing, WaveNumbers) {
    // Labels are one-based with three digits. Indexes from 96 up carry U and lower ones carry R,
    // which agrees with isUserWave at 95 and 127.
    EXPECT_EQ(waveNumberText(100), "101U");
    EXPECT_EQ(waveNumberText(5), "006R");
    EXPECT_EQ(waveNumberText(95), "096R");
    EXPECT_EQ(waveNumberText(96), "097U");
    EXPECT_FALSE(isUserWave(95));
    EXPECT_TRUE(isUserWave(127));
}

} // namespace
} // namespace veltrix
