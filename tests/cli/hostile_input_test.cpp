/*
 * Feeds truncated, random, empty, undersized and absent files to every command that reads files.
 * Each command must stop with status 2 and an error that starts with the file's name, and must
 * never leave an output file. The tests also check help and version output and mistaken command
 * lines. A write to standard output that fails must end in an error.
 */
#include <random>

#include "syx_support.h"
#include "veltrix_version.h"

namespace veltrix::test {
namespace {

class HostileInputTest : public SyxTest {};

// The fixed seed gives the same bytes on every run, so a failure can be repeated. The first byte
// is overwritten afterwards to set how the file starts, for example kSysExStart for random.syx.
Bytes randomBytes(std::size_t n, unsigned seed, std::uint8_t first) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) {
        x = static_cast<std::uint8_t>(rng() & 0xFF);
    }
    b[0] = first;
    return b;
}

TEST_F(HostileInputTest, TruncatedAndRandomFilesAreRefusedByEveryCommand) {
    const Bytes all = bytesOf("all.qvl");
    const Bytes bank = bytesOf("bank.qbp");
    // 100000 bytes fits neither allowed all-data size, and 10000 bytes ends the bank file partway
    // through a message.
    write("cut.qvl", Bytes(all.begin(), all.begin() + 100000));
    write("cut.qbp", Bytes(bank.begin(), bank.begin() + 10000));
    write("random.syx", randomBytes(4000, 7, kSysExStart));
    write("random.bin", randomBytes(4000, 8, 0x00));
    write("empty.qbp", Bytes{});
    write("short.qvp", Bytes(100, 0));
    struct Case {
        std::string file;
        std::string reason;
    };
    // 9828 is 39 whole slots of 252 bytes, so the message that starts there is the one the file
    // cuts short. For random.syx the reason is left empty because random bytes can fail in more
    // than one way, so only the prefix is checked.
    const std::vector<Case> cases{
        {"cut.qvl", "wrong size: 100000 bytes, the file must have 114688 or 145408 bytes"},
        {"cut.qbp", "bad message at offset 9828 (cut short: the file ends before its F7)"},
        {"random.syx", ""},
        {"random.bin", "not a file of the Veltrix editor (4000 bytes, and no ending such as "
                       ".qvl, .qbp, .syx or .qlr that tells its kind)"},
        {"empty.qbp", "no Program dumps or names in the file"},
        {"short.qvp", "wrong size: 100 bytes, the file must have 192, 226, 228 or 252 bytes"},
        {"missing.qbp", "the file does not exist"},
    };
    for (const auto& c : cases) {
        // diff gets the bad file first so that its error names that file. convert would create
        // out.syx, which no case may leave behind.
        const std::vector<std::vector<std::string>> commands{
            {"info", c.file},
            {"info", "--json", c.file},
            {"validate", c.file},
            {"convert", c.file, "out.syx"},
            {"diff", c.file, "bank.qbp"},
            {"names", c.file, "--format", "midnam"},
        };
        for (const auto& command : commands) {
            SCOPED_TRACE(command[0] + " " + c.file);
            const SyxRun run = syx(command);
            EXPECT_EQ(run.status, 2);
            const std::string prefix = "veltrix-syx: " + c.file + ": ";
            // The prefix must always match; the full message is compared only where the case gives
            // a reason.
            ASSERT_EQ(run.err.substr(0, prefix.size()), prefix) << run.err;
            if (!c.reason.empty()) {
                EXPECT_EQ(run.err, prefix + c.reason + "\n");
            }
            EXPECT_FALSE(std::filesystem::exists(dir / "out.syx"));
        }
    }
}

TEST_F(HostileInputTest, HelpVersionAndMistakenCommandLines) {
    const SyxRun help = syx({"--help"});
    EXPECT_EQ(help.status, 0);
    // Each subcommand must be listed in the general help, indented two spaces, and must answer its
    // own --help with a usage line.
    for (const std::string sub : {"info", "validate", "convert", "diff", "names"}) {
        SCOPED_TRACE(sub);
        EXPECT_NE(help.out.find("  " + sub + " "), std::string::npos);
        const SyxRun own = syx({sub, "--help"});
        EXPECT_EQ(own.status, 0);
        EXPECT_NE(own.out.find("Usage: veltrix-syx " + sub), std::string::npos) << own.out;
    }
    EXPECT_EQ(syx({"--version"}).out,
              std::string("veltrix-syx ") + buildinfo::kVersion + " (Veltrix SoundEditor)\n");
    // No arguments, an unknown command, names without --format, an unknown format, a bank letter
    // beyond D and an unknown model option must each give status 2 and some error text.
    for (const auto& wrong :
         std::vector<std::vector<std::string>>{{},
                                               {"play", "bank.qbp"},
                                               {"names", "bank.qbp"},
                                               {"names", "bank.qbp", "--format", "sonar"},
                                               {"convert", "bank.qbp", "x.syx", "--bank", "E"},
                                               {"validate", "bank.qbp", "--model", "mono"}}) {
        const SyxRun run = syx(wrong);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_FALSE(run.err.empty());
    }
}

TEST_F(HostileInputTest, OutputThatCannotBeWrittenIsAFailureWithAMessage) {
    // /dev/full accepts no data, so anything printed to it fails for lack of space. Systems
    // without it skip the test.
    const std::filesystem::path full("/dev/full");
    if (!std::filesystem::exists(full)) {
        GTEST_SKIP() << "no /dev/full on this system";
    }
    const std::vector<std::vector<std::string>> commands{
        {"info", "bank.qbp"},
        {"info", "--json", "all.qvl"},
        {"validate", "bank.qbp"},
        {"diff", "bank.qbp", "raw.qbp"},
        {"names", "all.qvl", "--format", "cubase"},
        {"convert", "bank.qbp", "out.syx"},
        {"--version"},
        {"--help"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0] + " " + command.back());
        // Every command here, --help and --version included, must notice the failed write to
        // standard output and end with status 2 and this message.
        const SyxRun run = syx(command, full);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "veltrix-syx: standard output: No space left on device\n");
    }
}

} // namespace
} // namespace veltrix::test
