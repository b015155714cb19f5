#include "files/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_support.h"

namespace veltrix {
namespace {

TEST(DataFolder, ProgramFolderWhenWritableElseTheUsersFolder) {
    test::TempFolder dir;
    const auto program = dir / "program";
    const auto user = dir / "user" / "Veltrix";
    std::filesystem::create_directories(program);
    EXPECT_EQ(chooseDataFolder(program, user), program);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"program"}); // the probe left nothing

    // A program folder that cannot hold files (here: one that is not a folder at all).
    const auto notAFolder = dir / "editor.exe";
    std::ofstream(notAFolder) << "x";
    EXPECT_EQ(chooseDataFolder(notAFolder, user), user);
    EXPECT_TRUE(std::filesystem::is_directory(user));
    EXPECT_EQ(chooseDataFolder(dir / "missing", user), user);
}

TEST(DataFolder, ShippedFilesAreFoundInTheFirstFolderHoldingThem) {
    test::TempFolder dir;
    for (const char* f : {"a", "b", "c"}) {
        std::filesystem::create_directories(dir / f);
    }
    std::ofstream(dir / "b" / "waverom.dat") << "b";
    std::ofstream(dir / "c" / "waverom.dat") << "c";
    std::filesystem::create_directories(dir / "a" / "help.hlp"); // a folder is not a file
    EXPECT_EQ(findShippedFile("waverom.dat", {dir / "a", dir / "b", dir / "c"}),
              dir / "b" / "waverom.dat");
    EXPECT_FALSE(findShippedFile("help.hlp", {dir / "a"}));
    EXPECT_FALSE(findShippedFile("none", {}));
}

} // namespace
} // namespace veltrix
