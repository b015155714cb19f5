/*
 * Checks the initial Program and Combo records, the table sizes InstrumentData holds, and the free
 * conversions between stored strings, edit buffers, wave samples and slot labels. Each conversion
 * is run in both directions, so bytes read from the instrument come back unchanged when written
 * out.
 */
#include "instrument/instrument_data.h"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

TEST(InstrumentData, InitialRecordsAndTableSizes) {
    const ComboRecord c = initialCombo();
    // Combo data is four 16-byte part blocks followed by the name at byte 64, so each part's
    // settings sit at 16 * part plus a combo offset.
    ASSERT_EQ(c.data.size(), 80U);
    EXPECT_EQ(c.data.substr(64), c.name);
    EXPECT_EQ(static_cast<int>(c.data[0]), 4); // part 1 plays MONO
    for (int part = 1; part < 4; ++part) {
        EXPECT_EQ(static_cast<int>(c.data[16 * part]), 0);
    }
    for (int part = 0; part < 4; ++part) {
        EXPECT_EQ(static_cast<int>(c.data[16 * part + combo::kTempo]), 120);
        EXPECT_EQ(static_cast<int>(c.data[16 * part + combo::kHighVelocity]), 127);
    }
    EXPECT_FALSE(initialProgram().isEmpty());
    EXPECT_TRUE(ProgramRecord{}.isEmpty());
    ProgramRecord shortData;
    shortData.data.assign(191, 'a');
    // Anything shorter than the 192 bytes a program holds counts as empty, so 191 bytes still
    // reads as an empty slot.
    EXPECT_TRUE(shortData.isEmpty());

    const auto data = std::make_unique<InstrumentData>();
    EXPECT_EQ(data->library.size(), 10001U);
    EXPECT_EQ(data->phantomBanks.size(), 15U);
    EXPECT_EQ(data->mainSettingsCount(), 18);
    data->state.instrumentModel = InstrumentModel::Veltrix;
    EXPECT_EQ(data->mainSettingsCount(), 16);
}

TEST(InstrumentData, ConversionsRoundTrip) {
    std::string program(192, '\0');
    for (int i = 0; i < 192; ++i) {
        program[i] = static_cast<char>(i + 50);
    }
    EXPECT_EQ(dataFromEditBuffer(editBufferFromData(program)), program);
    // Byte 150 was set to 150 + 50 = 200, and reading 200 back shows that buffer cells hold the
    // byte unsigned.
    EXPECT_EQ(editBufferFromData(program)[150], 200);

    const std::string combo = initialCombo().data;
    const ComboEditBuffer ceb = comboEditBufferFromData(combo);
    EXPECT_EQ(ceb[4][0], ' ');
    EXPECT_EQ(dataFromComboEditBuffer(ceb), combo);

    EXPECT_EQ(waveSamples(""), (std::array<std::int16_t, kWavePointCount>{}));
    std::array<std::int16_t, kWavePointCount> s{};
    s[0] = -32768;
    s[1] = 32767;
    s[2] = -1;
    const std::string w = waveFromSamples(s);
    // Each sample takes two bytes, so sample 2 starts at byte 4, and -1 has every bit set in both
    // of its bytes.
    EXPECT_EQ(static_cast<unsigned char>(w[4]), 0xFF);
    EXPECT_EQ(waveSamples(w), s);

    EXPECT_EQ(slotLabel(0, 0), "A001");
    EXPECT_EQ(slotLabel(3, 127), "D128");
    EXPECT_EQ(stepMaximum(15), 102);
    // Index 15 is the last step of sequence 1 and may reach 102, while index 16 opens sequence 2,
    // whose limit is 101.
    EXPECT_EQ(stepMaximum(16), 101);
    EXPECT_EQ(stepIndex(2, 1), 16);
}

} // namespace
} // namespace veltrix
