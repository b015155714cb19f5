/*
 * Checks atomicWrite and AtomicFile. A finished write replaces the target and leaves no temporary
 * file. A write abandoned before commit keeps the previous file and removes its temporary file. A
 * failed write returns false without changing the folder.
 */
#include "files/atomic_write.h"

#include <gtest/gtest.h>

#include "files/all_data_file.h"
#include "test_support.h"

namespace veltrix {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

TEST(AtomicWrite, ReplacesTheFileAndLeavesNothingBehind) {
    TempFolder dir;
    const auto file = dir / "bank.qbp";
    writeBytes(file, Bytes(5000, 1));
    // The three bytes replace the 5000-byte file entirely, so no old tail remains.
    ASSERT_TRUE(atomicWrite(file, Bytes{1, 2, 3}));
    EXPECT_EQ(readBytes(file), (Bytes{1, 2, 3}));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"bank.qbp"});
}

TEST(AtomicWrite, SaveCutShortInTheMiddleKeepsThePreviousFile) {
    TempFolder dir;
    InstrumentData before;
    test::fillRandom(before, 1);
    const auto file = dir / "all.qvl";
    ASSERT_TRUE(atomicWrite(file, buildAllDataFile(before)));

    InstrumentData after;
    test::fillRandom(after, 2);
    const Bytes next = buildAllDataFile(after);
    {
        // Leaving this scope destroys the AtomicFile without commit. Half the new file has gone to
        // its temporary path, yet the target must still hold the earlier bytes and the temporary
        // file must be gone.
        AtomicFile save(file);
        ASSERT_TRUE(save.isOpen());
        ASSERT_TRUE(save.write(
            std::string_view(reinterpret_cast<const char*>(next.data()), next.size() / 2)));
        EXPECT_TRUE(std::filesystem::exists(save.temporaryPath()));
        // The save ends here without commit, as a crash or a failing disk would end it.
    }
    EXPECT_EQ(readBytes(file), buildAllDataFile(before));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"all.qvl"});

    InstrumentData loaded;
    ASSERT_TRUE(applyAllDataFile(readBytes(file), loaded));
    EXPECT_EQ(loaded.programBanks, before.programBanks);
}

TEST(AtomicWrite, FailuresReportFalseAndTouchNothing) {
    TempFolder dir;
    // A folder in the way of the target cannot be replaced by a file.
    const auto occupied = dir / "occupied.qvl";
    std::filesystem::create_directories(occupied / "inside");
    // The folder and its contents survive the failed write, and no temporary file is left beside
    // it.
    EXPECT_FALSE(atomicWrite(occupied, Bytes{1}));
    EXPECT_TRUE(std::filesystem::is_directory(occupied / "inside"));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"occupied.qvl"});

    // A missing parent folder is not created by the write.
    EXPECT_FALSE(atomicWrite(dir / "missing-folder" / "x.qvl", Bytes{1}));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"occupied.qvl"});
}

} // namespace
} // namespace veltrix
