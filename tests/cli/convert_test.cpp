/*
 * Drives the convert command of the built veltrix-syx. SyxTest writes every kind of file into a
 * scratch folder with the editor's own writers, and each test checks the exit status, the exact
 * error text and the bytes written. Round trips must return the same bytes. Input that holds too
 * few Programs, is damaged, is of the wrong kind or would replace an existing file must leave no
 * output file.
 */
#include "syx_support.h"

namespace veltrix::test {
namespace {

class ConvertTest : public SyxTest {};

TEST_F(ConvertTest, RoundTripsAreByteIdentical) {
    struct Case {
        std::string original;
        std::string through; // the other form
        std::string back;
        std::size_t throughSize;
    };
    // The expected SysEx sizes add up the other fixtures: the all-data file becomes four Program
    // bank files of 32256 bytes, one Wave Shape bank of 9600 and three Combo banks of 12800.
    const std::vector<Case> cases{
        {"bank.qbp", "bank.syx", "bank2.qbp", 32256},
        {"all.qvl", "all.syx", "all2.qvl", 4 * 32256 + 9600 + 3 * 12800},
        {"lead.qvp", "lead.syx", "lead2.qvp", 226},
        {"combos.qbc", "combos.syx", "combos2.qbc", 12800},
        {"waves.qwb", "waves.syx", "waves2.qwb", 9600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.original);
        const SyxRun there = syx({"convert", c.original, c.through});
        ASSERT_EQ(there.status, 0) << there.err;
        EXPECT_EQ(bytesOf(c.through).size(), c.throughSize);
        const SyxRun back = syx({"convert", c.through, c.back});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(bytesOf(c.back), bytesOf(c.original));
    }
    // The bank's own dumps say B; --bank writes another bank into them.
    ASSERT_EQ(syx({"convert", "bank.qbp", "asD.syx", "--bank", "D"}).status, 0);
    // bank.qbp was written from bank B, index 1. With --bank D the same Programs must match what
    // the writer builds for bank index 3.
    EXPECT_EQ(bytesOf("asD.syx"), buildProgramBankFile(data->programBanks[1], 3));
}

TEST_F(ConvertTest, TakesOneBankOfSeveralOnlyWhenTold) {
    const SyxRun refused = syx({"convert", "all.qvl", "c.qbp"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "veltrix-syx: all.qvl: holds Programs of banks A, B, C, D; choose one "
                           "with --bank\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "c.qbp"));

    // The bank letter is taken in lower case too, and c selects index 2.
    ASSERT_EQ(syx({"convert", "all.qvl", "c.qbp", "--bank", "c"}).status, 0);
    EXPECT_EQ(bytesOf("c.qbp"), buildProgramBankFile(data->programBanks[2], 2));
}

TEST_F(ConvertTest, RefusesToOverwriteWithoutForce) {
    write("taken.syx", Bytes{1, 2, 3});
    const SyxRun run = syx({"convert", "bank.qbp", "taken.syx"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "veltrix-syx: taken.syx: exists already; --force replaces it\n");
    EXPECT_EQ(bytesOf("taken.syx"), (Bytes{1, 2, 3}));

    ASSERT_EQ(syx({"convert", "bank.qbp", "taken.syx", "--force"}).status, 0);
    // bank.qbp is already in SysEx form, so the forced .syx holds the same bytes.
    EXPECT_EQ(bytesOf("taken.syx"), bytesOf("bank.qbp"));
}

TEST_F(ConvertTest, IncompleteOrDamagedInputWritesNothing) {
    const auto& bank = data->programBanks[0];
    Bytes damaged = buildProgramBankFile(bank, 0);
    // Each slot of the bank file takes 252 bytes, so A006 (slot index 5) starts at offset 1260 and
    // this byte sits at 1360. The top bit of 0x90 is set, which is the error reported below.
    damaged[5 * 252 + 100] = 0x90; // inside the packed data of A006
    write("damaged.qbp", damaged);
    write("two.syx",
          joined({msg::programDump(0, 0, bank[0].data), msg::programDump(0, 1, bank[1].data)}));
    struct Case {
        std::string in;
        std::string out;
        int status;
        std::string error;
    };
    // mix.syx holds only the dump of D005. That is too little for a bank file, and it holds none
    // of bank A for an all-data file. Readable input that holds too little gives status 1; damaged
    // or unconvertible input and an unknown ending give 2.
    const std::vector<Case> cases{
        {"mix.syx", "mix.qbp", 1,
         "mix.syx: holds 1 of the 128 Programs of a bank; a Program bank file needs all of them"},
        {"mix.syx", "mix.qvl", 1,
         "mix.syx: holds 0 of the 128 Programs of bank A; an all-data file needs all of them"},
        {"two.syx", "one.qvp", 1, "two.syx: holds 2 Programs; a single file holds exactly one"},
        {"damaged.qbp", "damaged.syx", 2,
         "damaged.qbp: not converted: offset 1260: byte 90 at offset 1360 breaks the 7-bit "
         "rule of SysEx (veltrix-syx validate lists every problem)"},
        {"lib.qlr", "lib.syx", 2, "lib.qlr: a library file cannot be converted to a SysEx file"},
        {"bank.qbp", "bank.txt", 2,
         "bank.txt: the ending does not say what to write (.syx, .qbp, .qbc, .qwb, .qvl, .qvp "
         "or .qvc)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in + " -> " + c.out);
        const SyxRun run = syx({"convert", c.in, c.out});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, "veltrix-syx: " + c.error + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir / c.out));
    }
}

} // namespace
} // namespace veltrix::test
