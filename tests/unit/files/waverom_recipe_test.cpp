/*
 * Tests the factory Wave Shape table. The committed data file must match, byte for byte, the image
 * the recipe computes. The 96 computed shapes must differ from each other and reach full scale,
 * and each checked shape must hold its expected samples at the points tested below.
 */
#include "files/waverom_recipe.h"

#include <gtest/gtest.h>

#include <set>

#include "files/bank_files.h"
#include "test_support.h"

namespace veltrix {
namespace {

// The source folder comes from the build through VELTRIX_SOURCE_DIR.
const std::filesystem::path kCommittedFile =
    std::filesystem::path(VELTRIX_SOURCE_DIR) / "data/waverom.dat";

TEST(FactoryWaves, CommittedFileIsWhatTheRecipeComputes) {
    const Bytes committed = test::readBytes(kCommittedFile);
    // On a mismatch, the message names the script that rebuilds the committed file.
    ASSERT_EQ(committed.size(), kFactoryWaveFileSize) << "run scripts/make-waverom";
    EXPECT_EQ(committed, factoryWaveRomImage()) << "run scripts/make-waverom";

    WaveShapes waves;
    readFactoryWaveShapes(kCommittedFile, waves);
    // Sample 32 is a quarter of the period of 128 samples, so a sine peaks there.
    EXPECT_EQ(waveSamples(waves[0])[32], 32767); // shape 1 is a sine
}

TEST(FactoryWaves, ShapesAreDistinctFullScaleAndLookAsNamed) {
    const auto shapes = factoryWaveSamples();
    std::set<WaveSamples> distinct(shapes.begin(), shapes.end());
    // The set drops duplicates, so a size of 96 means no two shapes are equal.
    EXPECT_EQ(distinct.size(), 96U);
    for (int k = 0; k < kFactoryWaveCount; ++k) {
        int peak = 0;
        for (auto v : shapes[k]) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        EXPECT_EQ(peak, 32767) << "shape " << k + 1;
    }
    const auto& sine = shapes[0];
    EXPECT_EQ(sine[0], 0);
    EXPECT_EQ(sine[32], 32767);
    EXPECT_EQ(sine[96], -32767);
    const auto& square = shapes[4];
    EXPECT_EQ(square[63], 32767);
    EXPECT_EQ(square[64], -32767);
    // Samples 0 to 3 are high: 4 of 128 samples, which is 1/32 of the period.
    const auto& narrowestPulse = shapes[8]; // 1/32 of the period high
    EXPECT_EQ(narrowestPulse[3], 32767);
    EXPECT_EQ(narrowestPulse[4], -32767);
    const auto& secondHarmonic = shapes[16];
    // Two periods in 128 samples put the peaks at 16 and 48.
    EXPECT_EQ(secondHarmonic[16], 32767);
    EXPECT_EQ(secondHarmonic[48], -32767);
}

} // namespace
} // namespace veltrix
