#include <gtest/gtest.h>

#include "files/file_commands.h"
#include "test_support.h"

namespace veltrix {
namespace {

using test::writeBytes;

std::string sound(int seed) {
    std::string data(kProgramDataSize, '\x05');
    data[0] = static_cast<char>(seed);
    return data;
}

Bytes programsFile(std::initializer_list<int> seeds) {
    std::string bytes;
    for (int seed : seeds) {
        bytes += padName("Sound " + std::to_string(seed)) + sound(seed);
    }
    return {bytes.begin(), bytes.end()};
}

// A library that fills up during an import: the Programs that find no room are counted and
// named in the summary, duplicates are counted before room is asked for, and nothing that was
// there is touched.
TEST(LibraryImport, AFullLibraryLeavesTheRestOutAndTheSummarySaysHowMany) {
    test::TempFolder dir;
    InstrumentData data;
    CategoryNames categories;
    data.library.resize(1);
    data.library[0].name = padName("Kept");
    data.library[0].data = sound(1);
    data.library[0].category = "3";
    data.libraryCount = 1;
    data.libraryCapacity = 3;
    FileCommands commands(data, categories, {});

    writeBytes(dir / "five.qls", programsFile({1, 2, 2, 3, 4}));
    const LibraryImportReport report = commands.importIntoLibrary({dir / "five.qls"}, 9);
    EXPECT_EQ(report.imported, 2);
    EXPECT_EQ(report.duplicates, 2); // 1 is in the library, the second 2 came a moment before
    EXPECT_EQ(report.noRoom, 1);
    ASSERT_EQ(data.libraryCount, 3);
    EXPECT_EQ(data.library[0].category, "3");
    EXPECT_EQ(data.library[1].data, sound(2));
    EXPECT_EQ(data.library[2].data, sound(3));
    EXPECT_EQ(data.library[2].category, "9");

    const std::string summary = importSummaryText(report, "Bass   ");
    EXPECT_NE(summary.find("Imported: 2 Programs into \"Bass\"."), std::string::npos) << summary;
    EXPECT_NE(summary.find("Skipped as duplicates: 2 Programs"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Left out, the library is full: 1 Program."), std::string::npos)
        << summary;
}

} // namespace
} // namespace veltrix
