/*
 * Checks the diff command. It prints one line per differing name, parameter value or missing slot,
 * labelled by slot and parameter number and shown as the instrument's value text. Its status is 1
 * when anything differs and 0 when nothing does. Inputs are changed copies of the demo data
 * written by the editor's writers, so only the changed values can differ.
 */
#include <nlohmann/json.hpp>

#include "instrument/catalogue.h"
#include "syx_support.h"

namespace veltrix::test {
namespace {

class DiffTest : public SyxTest {};

TEST_F(DiffTest, OneChangedParameterIsExactlyOneLine) {
    ProgramBank bank = data->programBanks[1];
    // The assertion below makes sure 121 really is a change, because an equal value would print no
    // line.
    bank[4].data[66] = 121;
    const int before = static_cast<std::uint8_t>(data->programBanks[1][4].data[66]);
    ASSERT_NE(before, 121);
    write("changed.qbp", buildProgramBankFile(bank, 1));

    const SyxRun run = syx({"diff", "bank.qbp", "changed.qbp"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "B005 Program Tempo (66): " + std::to_string(before) + " BPM -> 121 BPM\n");

    // The --json form must carry the same single difference, with the parameter number and the
    // second file's value text.
    const auto doc = nlohmann::json::parse(syx({"diff", "--json", "bank.qbp", "changed.qbp"}).out);
    ASSERT_EQ(doc["differences"].size(), 1U);
    EXPECT_EQ(doc["differences"][0]["parameter"], 66);
    EXPECT_EQ(doc["differences"][0]["bText"], "121 BPM");
}

TEST_F(DiffTest, IdenticalInputsPrintNothing) {
    ASSERT_EQ(syx({"convert", "bank.qbp", "bank.syx"}).status, 0);
    for (const auto& pair : std::vector<std::pair<std::string, std::string>>{
             {"bank.qbp", "bank.qbp"}, {"bank.syx", "bank.qbp"}, {"all.qvl", "veltr.dat"}}) {
        SCOPED_TRACE(pair.first + " " + pair.second);
        const SyxRun run = syx({"diff", pair.first, pair.second});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(DiffTest, NamesValueTextsAndMissingSlots) {
    auto other = demoData();
    auto& a = other->programBanks[0][0];
    a.name = padName("Brass & Co");
    a.data[10] = 96;              // OSC3 Shape: a user wave
    // Offset 128 starts Seq 1, so 128 + 3 is its fourth step: parameter 131 in the expected line.
    a.data[128 + 3] = kStepReset; // Seq 1 Step 4
    write("other.qvl", buildAllDataFile(*other));
    const int before10 = static_cast<std::uint8_t>(data->programBanks[0][0].data[10]);
    const int beforeStep = static_cast<std::uint8_t>(data->programBanks[0][0].data[131]);
    const Catalogue catalogue;

    const SyxRun run = syx({"diff", "all.qvl", "other.qvl"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(
        lines(run.out),
        (std::vector<std::string>{
            "A001 name: \"Sim Program A001\" -> \"Brass & Co\"",
            "A001 OSC3 Shape (10): " + *catalogue.textOfValue(10, before10) + " -> U-01",
            "A001 Seq 1 Step 4 (131): " + *catalogue.textOfValue(131, beforeStep) + " -> RST"}));

    // A SysEx file that lacks a slot.
    Bytes someSlots;
    // Writes slots 0 to 126 of bank B, each as a dump and a name, so only B128 is absent.
    for (int s = 0; s < kSlotsPerBank - 1; ++s) {
        const auto& r = data->programBanks[1][s];
        someSlots =
            joined({someSlots, msg::programDump(1, s, r.data), msg::programName(1, s, r.name)});
    }
    write("some.syx", someSlots);
    EXPECT_EQ(syx({"diff", "bank.qbp", "some.syx"}).out, "B128: only in bank.qbp\n");
    // The missing slot is reported against bank.qbp on either side of the comparison.
    EXPECT_EQ(syx({"diff", "some.syx", "bank.qbp"}).out, "B128: only in bank.qbp\n");

    // A bank file against an all-data file compares the bank of the same letter.
    ASSERT_EQ(syx({"diff", "bank.qbp", "all.qvl"}).status, 0);
    // bank.qbp holds bank B, so without --bank it matches bank B of the all-data file. Naming A
    // compares it with bank A, whose Programs differ.
    EXPECT_EQ(syx({"diff", "bank.qbp", "all.qvl", "--bank", "A"}).status, 1);
}

TEST_F(DiffTest, FilesWithoutProgramsAreRefused) {
    // A Wave Shape bank holds no Programs, so diff stops with status 2 and names the file's kind.
    const SyxRun run = syx({"diff", "waves.qwb", "bank.qbp"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "veltrix-syx: waves.qwb: holds no Programs to compare (it is a Wave Shape "
                       "bank file)\n");
}

} // namespace
} // namespace veltrix::test
