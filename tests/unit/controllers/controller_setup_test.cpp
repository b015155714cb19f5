/*
 * Tests the controller setup file: 128 rows of seven bytes each make exactly 896 bytes. Each row
 * holds controller, channel, four targets and an on flag, and the rows are written and read back
 * unchanged. Any other length is refused as WrongSize, and an out-of-range byte is refused with
 * its offset. The grid's cell text and the file dialog strings are checked as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "controllers/controller_setup.h"
#include "instrument/catalogue.h"

namespace veltrix::testing {
namespace {

// Each test gets its own temporary folder, named from the run's random seed and the test name.
// TearDown removes the folder with everything written there.
class SetupFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("veltrix_setup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path write(const std::string& name, const Bytes& bytes) {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path folder;
};

ControllerSetupRows sampleRows() {
    ControllerSetupRows rows{};
    rows[0] = {1, 0, {17, 0, 0, 0}, true};
    rows[1] = {74, 15, {1, 192, 129, 64}, false};
    rows[127] = {127, 3, {0, 0, 0, 192}, true};
    return rows;
}

TEST_F(SetupFile, RowsAreSevenBytesEachInRowOrderAndReadBack) {
    const ControllerSetupRows rows = sampleRows();
    const Bytes bytes = controllerSetupBytes(rows);
    ASSERT_EQ(bytes.size(), 896U);
    // Row 0 then row 1, with the on flag written as 1 or 0.
    const Bytes first = {1, 0, 17, 0, 0, 0, 1, 74, 15, 1, 192, 129, 64, 0};
    EXPECT_TRUE(std::equal(first.begin(), first.end(), bytes.begin()));
    EXPECT_EQ(Bytes(bytes.end() - 7, bytes.end()), (Bytes{127, 3, 0, 0, 0, 192, 1}));

    const auto path = folder / "mine._cc";
    ASSERT_TRUE(writeControllerSetupFile(path, rows));
    EXPECT_EQ(std::filesystem::file_size(path), 896U);
    const auto read = readControllerSetupFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, rows);
}

TEST_F(SetupFile, AnyOtherLengthOrAnOutOfRangeFieldIsRefused) {
    Bytes good = controllerSetupBytes(sampleRows());
    // Empty, one row, one byte short, one byte over and twice the size are all refused.
    for (std::size_t size :
         {std::size_t{0}, std::size_t{7}, std::size_t{895}, std::size_t{897}, std::size_t{1792}}) {
        Bytes bytes = good;
        bytes.resize(size, 0);
        const auto read = readControllerSetupFile(write("size._cc", bytes));
        ASSERT_FALSE(read.ok()) << size;
        EXPECT_EQ(read.refusal().reason, FileRefusal::Reason::WrongSize) << size;
    }
    struct Bad {
        std::size_t at;
        std::uint8_t value;
    };
    // Offset 0 is row 0's controller (128 is past 127) and offset 8 is row 1's channel (16 is past
    // 15). Offsets 2 and 5 are targets: 192 appears in sampleRows, but 193 and 255 are refused.
    // Offset 895 is the last on flag, where 2 is refused.
    for (const Bad& b : {Bad{0, 128}, Bad{8, 16}, Bad{2, 193}, Bad{5, 255}, Bad{895, 2}}) {
        Bytes bytes = good;
        bytes[b.at] = b.value;
        const auto read = parseControllerSetup(bytes);
        ASSERT_FALSE(read.ok()) << b.at;
        EXPECT_EQ(read.refusal().at, b.at);
    }
    EXPECT_FALSE(readControllerSetupFile(folder / "missing._cc").ok());
}

TEST(SetupText, CellsAndListsReadAsTheGridShowsThem) {
    // Row numbers and channels show one higher than stored. A target shows its stored value less
    // one in three digits, or dashes for 0.
    EXPECT_EQ(setuptext::rowNumber(0), "001");
    EXPECT_EQ(setuptext::rowNumber(127), "128");
    EXPECT_EQ(setuptext::controller(1), "001 Modulation Wh");
    EXPECT_EQ(setuptext::channel(15), "16");
    EXPECT_EQ(setuptext::channelItem(0), "Chn. 1");
    EXPECT_EQ(setuptext::target("any", 0), "     -");
    EXPECT_EQ(setuptext::target("Cutoff", 17), "016 Cutoff");
    EXPECT_EQ(setuptext::onOff(true), "ON");
    EXPECT_EQ(setuptext::onOff(false), "-");
    EXPECT_EQ(filedialog::loadControllerSetup().title, "Load Continuous Controller Setup");
    EXPECT_EQ(filedialog::saveControllerSetup().filter, "Save CC Setup (*._cc)|*._cc|");
}

} // namespace
} // namespace veltrix::testing
