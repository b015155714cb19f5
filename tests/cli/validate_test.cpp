/*
 * Exercises the command-line validate command. Clean files exit with status 0 and print one
 * summary line per file, in argument order, saying what was checked. Damaged files exit with
 * status 1 and print one line per problem, prefixed by the file name. Each test builds or corrupts
 * file bytes from the fixture's data, writes them, runs the command, and compares the printed
 * lines. The --json output is checked for where each problem is and its damage flag.
 */
#include <nlohmann/json.hpp>

#include "syx_support.h"

namespace veltrix::test {
namespace {

class ValidateTest : public SyxTest {};

// A bank file holds one such pair per slot, so slot n's dump starts at n * 252.
constexpr std::size_t kSlotPair = 228 + 24; // a Program dump and its name message

TEST_F(ValidateTest, CleanFilesPassAndSayWhatWasChecked) {
    const SyxRun run = syx({"validate", "bank.qbp", "all.qvl", "lib.qlr", "seqs.qsq"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(lines(run.out),
              (std::vector<std::string>{
                  "bank.qbp: no problems (256 messages, 128 Programs checked)",
                  "all.qvl: no problems (512 Programs, 384 Combos, 32 Wave Shapes checked)",
                  "lib.qlr: no problems (3 Programs checked)",
                  "seqs.qsq: no problems (2 sequence templates checked)"}));
}

// Names and data are both checked here. Slot indices print one-based, so bank[4] is reported as
// B005.
TEST_F(ValidateTest, OutOfRangeValueAndHighBitByteAreReportedWithTheirPlaces) {
    ProgramBank bank = data->programBanks[1];
    bank[4].data[66] = 12; // "Program Tempo" starts at 30
    Bytes file = buildProgramBankFile(bank, 1);
    // This is the offset of slot 9's name message: nine whole pairs plus slot 9's own dump, 9 *
    // 252 + 228 = 2496.
    const std::size_t nameMessage = 9 * kSlotPair + 228;
    // 0x85 is 133, which has the high bit set. This one byte therefore yields two problems: a
    // SysEx framing report at the message's offset, and a name-character report.
    file[nameMessage + 9] = 0x85; // third name character of B010
    write("bad.qbp", file);

    const SyxRun run = syx({"validate", "bad.qbp"});
    EXPECT_EQ(run.status, 1);
    // Framing problems come first, then per-slot problems in slot order.
    EXPECT_EQ(lines(run.out),
              (std::vector<std::string>{
                  "bad.qbp: offset " + std::to_string(nameMessage) + ": byte 85 at offset " +
                      std::to_string(nameMessage + 9) + " breaks the 7-bit rule of SysEx",
                  "bad.qbp: B005: \"Program Tempo\" is 12, outside 30..250",
                  "bad.qbp: B010: name has character code 133 at position 3 (names take "
                  "32..127)"}));

    const auto doc = nlohmann::json::parse(syx({"validate", "--json", "bad.qbp"}).out);
    ASSERT_EQ(doc[0]["problems"].size(), 3U);
    // Only the 7-bit framing problem is flagged as damage; out-of-range values are not.
    EXPECT_EQ(doc[0]["problems"][0]["damage"], true);
    EXPECT_EQ(doc[0]["problems"][1]["where"], "B005");
    EXPECT_EQ(doc[0]["problems"][1]["damage"], false);
}

TEST_F(ValidateTest, EveryKindOfProblem) {
    const auto& programs = data->programBanks;
    std::string stepOff = programs[0][0].data;
    stepOff[128 + 16] = 102; // OFF is for sequence 1 only
    std::string lfo = programs[0][0].data;
    // Byte 42 is set to 150, which is valid on the Poly-Veltrix and too high on the Veltrix. That
    // is why this case passes --model veltrix.
    lfo[42] = static_cast<char>(150); // s50 on the Poly-Veltrix, too high on the Veltrix
    lfo[46] = lfo[106] = lfo[110] = 50;
    auto combos = data->comboBanks;
    combos[0][1].data[2 * 16 + 6] = 5; // part 3 tempo
    CategoryNames categories;
    std::vector<ProgramRecord> records{programs[0][0]};
    records[0].category = "40";
    Bytes shortDump = msg::programDump(0, 0, programs[0][0].data);
    // 100 bytes plus the end byte pushed next make the 101 bytes named in the expected line.
    shortDump.resize(100);
    shortDump.push_back(kSysExEnd);

    struct Case {
        std::string file;
        Bytes bytes;
        std::vector<std::string> options;
        std::string line;
    };
    const std::vector<Case> cases{
        {"step.qvp", toBytes(stepOff), {}, "Program: \"Seq 2 Step 1\" is 102, outside 0..101"},
        {"lfo.qvp",
         toBytes(lfo),
         {"--model", "veltrix"},
         "Program: \"LFO 1 Amt\" is 150, outside 0..100"},
        {"combo.qbc",
         buildComboBankFile(combos[0], 0),
         {},
         "Combo A002 part 3: \"Tempo\" is 5, outside 30..250"},
        {"cat.qlr",
         buildLibraryFile(categories, records, 1),
         {},
         "entry 1: \"category\" is 40, outside 0..31"},
        {"op.syx", Bytes{0xF0, 0x01, 0x20, 0x01, 0x07, 0xF7}, {}, "offset 0: unknown opcode 7"},
        {"len.syx", shortDump, {}, "offset 0: Program dump of 101 bytes; it must have 228"},
        {"other.syx",
         joined({Bytes{0xF0, 0x43, 0x10, 0x4C, 0x00, 0xF7}, msg::sequencerReset()}),
         {},
         "offset 0: not a Veltrix message (instrument byte 10)"},
        {"stray.syx",
         joined({Bytes{1, 2, 3}, msg::sequencerReset()}),
         {},
         "offset 0: 3 bytes outside any message"},
        {"tempo.syx",
         msg::parameterChange(66, 10),
         {},
         "offset 0: \"Program Tempo\" is 10, outside 30..250"},
        {"wave.syx",
         msg::waveDump(5, data->waveShapes[100]),
         {},
         "offset 0: \"wave number\" is 5, outside 96..127"},
    };
    // Each case is written and validated on its own. It must give exit status 1 and exactly one
    // problem line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file, c.bytes);
        std::vector<std::string> args{"validate", c.file};
        // Options are appended after the file name.
        args.insert(args.end(), c.options.begin(), c.options.end());
        const SyxRun run = syx(args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(lines(run.out), std::vector<std::string>{c.file + ": " + c.line});
    }
    // The same LFO amount is in range for the Poly-Veltrix, the model a file tells by default.
    EXPECT_EQ(syx({"validate", "lfo.qvp"}).status, 0);
}

} // namespace
} // namespace veltrix::test
