/*
 * Tests the 7-bit codec for records of 80, 192 and 256 bytes. pack splits data into groups of 7
 * bytes, each written as one flag byte with bit k set when byte k had its top bit, followed by the
 * seven low 7-bit values. A last partial group has as many data bytes as remain. So 80 bytes pack
 * to 11 × 8 + 1 + 3 = 92, 192 to 220, and 256 to 293. Any other length gives an empty result.
 */
#include "instrument/codec.h"

#include <gtest/gtest.h>

#include <random>

namespace veltrix {
namespace {

TEST(Codec, RoundTripsRandomDataOfEveryRecordLength) {
    std::mt19937 rng(7);
    for (std::size_t len : {80U, 192U, 256U}) {
        for (int round = 0; round < 200; ++round) {
            Bytes data(len);
            for (auto& b : data) {
                b = static_cast<std::uint8_t>(rng() & 0xFF);
            }
            const Bytes packed = pack(data);
            // Every packed byte must be below 128, so the packed data can travel inside SysEx.
            ASSERT_EQ(packed.size(), packedSize(len));
            for (auto b : packed) {
                ASSERT_LT(b, 128) << "packed bytes must be 7-bit";
            }
            ASSERT_EQ(unpack(packed), data);
        }
    }
}

TEST(Codec, RefusesEveryOtherLength) {
    // pack accepts only the three record lengths, and the last two cases are packed sizes; unpack
    // accepts only the packed sizes 92, 220 and 293.
    for (std::size_t len : {0U, 1U, 7U, 79U, 81U, 191U, 193U, 255U, 257U, 92U, 220U}) {
        EXPECT_TRUE(pack(Bytes(len, 1)).empty()) << len;
    }
    for (std::size_t len : {0U, 80U, 91U, 93U, 192U, 219U, 221U, 256U, 292U, 294U}) {
        EXPECT_TRUE(unpack(Bytes(len, 1)).empty()) << len;
    }
}

TEST(Codec, HighBitInEveryGroupPositionIncludingTheLastPartialGroup) {
    for (std::size_t len : {80U, 192U, 256U}) {
        for (std::size_t pos = 0; pos < len; ++pos) {
            Bytes data(len, 5);
            data[pos] = 255;
            const Bytes packed = pack(data);
            const std::size_t group = pos / 7;
            const std::size_t k = pos % 7;
            // A byte of 255 at position pos sets bit pos % 7 in its group's flag, and leaves 127
            // as its low seven bits.
            ASSERT_EQ(packed[group * 8], 1U << k) << "len " << len << " pos " << pos;
            ASSERT_EQ(packed[group * 8 + 1 + k], 127);
            ASSERT_EQ(unpack(packed), data);
        }
    }
}

TEST(Codec, ComboTailTakesItsTopBitsFromTheLastFlagByte) {
    Bytes data(80, 0);
    data[77] = 128;
    data[78] = 129;
    data[79] = 200;
    const Bytes packed = pack(data);
    EXPECT_EQ(packed[80], 0); // flag of the group before (bytes 70..76)
    // The tail of 3 bytes (77..79) has its own flag, with all three bits set; the low bits are 128
    // → 0, 129 → 1 and 200 → 72.
    EXPECT_EQ(packed[88], 0b111);
    EXPECT_EQ((Bytes{packed.begin() + 89, packed.end()}), (Bytes{0, 1, 72}));
}

TEST(Codec, ExampleFirstGroupAndSevenBitData) {
    Bytes data(192, 0);
    data[0] = 200;
    const Bytes packed = pack(data);
    // 200 is 128 + 72, so the flag is 1 and the first data byte is 72.
    EXPECT_EQ((Bytes{packed.begin(), packed.begin() + 8}), (Bytes{1, 72, 0, 0, 0, 0, 0, 0}));

    Bytes plain(192);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<std::uint8_t>(i % 128);
    }
    const Bytes p2 = pack(plain);
    // Data already below 128 leaves every flag byte at zero.
    for (std::size_t g = 0; g * 8 < p2.size(); ++g) {
        EXPECT_EQ(p2[g * 8], 0);
    }
}

} // namespace
} // namespace veltrix
