/*
 * Tests reading and writing the sequence and wave template files. Sequence templates are taken
 * from a Program's data and stored as 86-byte records: a 16-byte name, 64 steps, 4 destinations,
 * tempo and clock divide. Wave templates are 272-byte records: a 16-byte name and a 256-byte wave.
 * The wave parser also reads whole wave banks, both as SysEx and raw. Both parsers drop a trailing
 * part record, and they refuse a file that holds no whole record.
 */
#include "files/template_files.h"

#include <gtest/gtest.h>

#include "files/bank_files.h"
#include "test_support.h"

namespace veltrix {
namespace {

// Builds a template from 192 random Program bytes under the given name.
SequenceTemplate sequence(test::RandomBytes& rnd, const std::string& name) {
    return sequenceTemplateFromProgram(name, rnd.text(192));
}

// Three records of 86 bytes make 258, and the second record starts at byte 86: name 86..101, steps
// 102..165, destinations from 166, tempo at 170 and clock divide at 171.
TEST(SequenceTemplateFile, ThreeTemplatesRoundTripIn258Bytes) {
    test::RandomBytes rnd(1);
    const std::vector<SequenceTemplate> list = {sequence(rnd, "Arp Up"), sequence(rnd, "Bass Walk"),
                                                sequence(rnd, "Gate 16ths")};
    const Bytes file = buildSequenceTemplateFile(list);
    ASSERT_EQ(file.size(), 258U);
    EXPECT_EQ(toString(file).substr(86, 16), "Bass Walk       ");
    EXPECT_EQ(file[86 + 16 + 63], list[1].steps[63]);
    EXPECT_EQ(file[86 + 80], list[1].destinations[0]);
    EXPECT_EQ(file[86 + 84], list[1].tempo);
    EXPECT_EQ(file[86 + 85], list[1].clockDivide);
    EXPECT_EQ(*parseSequenceTemplateFile(file), list);

    // Adding 85 zero bytes, one short of a record, leaves the parsed list unchanged.
    Bytes tail = file;
    tail.resize(258 + 85, 0);
    EXPECT_EQ(*parseSequenceTemplateFile(tail), list);
}

// A template file without one whole template would empty the list: it is refused instead.
TEST(TemplateFiles, AFileWithoutOneWholeTemplateIsRefused) {
    struct Case {
        const char* what;
        FileRefusal why;
        FileRefusal expected;
    };
    // A blank file of wave bank size has the size of a bank but no dump header at byte 0.
    Bytes blankBank(kWaveBankFileSize, ' ');
    const std::vector<Case> cases = {
        {"85 bytes of sequence", parseSequenceTemplateFile(Bytes(85, 1)).refusal(),
         refusal::tooShort(85, 86)},
        {"empty sequence file", parseSequenceTemplateFile({}).refusal(), refusal::tooShort(0, 86)},
        {"271 bytes of wave", parseWaveTemplateFile(Bytes(271, 1)).refusal(),
         refusal::tooShort(271, 272)},
        {"9600 blanks are no SysEx wave bank", parseWaveTemplateFile(blankBank).refusal(),
         refusal::noDumpHeader(0, "a Wave Shape dump")},
    };
    // Each refusal names the size found and the size of one whole record, for example 85 of 86
    // bytes.
    for (const auto& c : cases) {
        EXPECT_EQ(c.why, c.expected) << c.what;
    }
}

// With each data byte equal to its index, every field shows which Program byte it came from: steps
// 128..191, destinations 56..59, tempo 66 and clock divide 67.
TEST(SequenceTemplate, TakesStepsDestinationsTempoAndClockDivideFromTheProgram) {
    std::string data(192, '\0');
    for (int i = 0; i < 192; ++i) {
        data[i] = static_cast<char>(i);
    }
    const auto t = sequenceTemplateFromProgram("Seq", data);
    EXPECT_EQ(t.name, "Seq             ");
    EXPECT_EQ(t.steps[0], 128);
    EXPECT_EQ(t.steps[63], 191);
    EXPECT_EQ(t.destinations, (std::array<std::uint8_t, 4>{56, 57, 58, 59}));
    EXPECT_EQ(t.tempo, 66);
    EXPECT_EQ(t.clockDivide, 67);
}

// Each record is 16 name bytes plus 256 wave bytes, so three records make 816 bytes.
TEST(WaveTemplateFile, RecordsAndBothWaveBankForms) {
    test::RandomBytes rnd(2);
    std::vector<WaveTemplate> list;
    for (int i = 0; i < 3; ++i) {
        list.push_back({rnd.name(), rnd.text(256)});
    }
    const Bytes file = buildWaveTemplateFile(list);
    ASSERT_EQ(file.size(), 3U * 272U);
    EXPECT_EQ(*parseWaveTemplateFile(file), list);

    WaveShapes waves;
    for (auto& w : waves) {
        w = rnd.text(256);
    }
    // The same 32 user shapes are read in two forms: the SysEx wave bank and a raw run of 32 × 256
    // = 8192 bytes.
    const Bytes syxBank = buildWaveBankFile(waves);
    Bytes raw;
    for (int k = kFirstUserWave; k < kWaveCount; ++k) {
        raw.insert(raw.end(), waves[k].begin(), waves[k].end());
    }
    // 8192 = 30 records and a tail, but it is read as a raw bank of 32 shapes.
    for (const Bytes& bank : {syxBank, raw}) {
        const auto fromBank = *parseWaveTemplateFile(bank);
        ASSERT_EQ(fromBank.size(), 32U);
        for (int k = 0; k < 32; ++k) {
            ASSERT_EQ(fromBank[k].name, std::string(16, ' '));
            ASSERT_EQ(fromBank[k].wave, waves[kFirstUserWave + k]);
        }
    }
    // Adding 271 bytes, one short of a 272-byte record, leaves the parsed list unchanged.
    Bytes tail = file;
    tail.resize(file.size() + 271, 9);
    EXPECT_EQ(*parseWaveTemplateFile(tail), list);
}

} // namespace
} // namespace veltrix
