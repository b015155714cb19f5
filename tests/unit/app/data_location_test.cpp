#include "app/data_location.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "tests/unit/files/test_support.h"

namespace veltrix {
namespace {

namespace fs = std::filesystem;

std::ptrdiff_t entryCount(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return 0;
    }
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

// Folders laid out as a build tree, a copied folder, a read-only folder and an installation,
// each with the program's folder and the user's data folder the toolkit names.
TEST(DataLocation, ProgramFolderOnlyForACopyTheUserCanWriteIn) {
    struct Case {
        const char* layout;
        // Makes the program's folder below the scratch folder and returns it.
        std::function<fs::path(const fs::path&)> make;
        DataFolderReason reason;
    };
    const Case cases[] = {
        {"build tree",
         [](const fs::path& root) {
             fs::create_directories(root / "build");
             return root / "build";
         },
         DataFolderReason::ProgramFolder},
        {"copied folder with its read-only files beside the program",
         [](const fs::path& root) {
             fs::create_directories(root / "Veltrix");
             std::ofstream(root / "Veltrix" / "waverom.dat") << "w";
             return root / "Veltrix";
         },
         DataFolderReason::ProgramFolder},
        // Nobody may write here; the administrator could, but should not.
        {"read-only folder",
         [](const fs::path& root) {
             fs::create_directories(root / "cdrom");
             fs::permissions(root / "cdrom",
                             fs::perms::owner_write | fs::perms::group_write |
                                 fs::perms::others_write,
                             fs::perm_options::remove);
             return root / "cdrom";
         },
         DataFolderReason::ReadOnlyFolder},
        {"missing folder", [](const fs::path& root) { return root / "gone"; },
         DataFolderReason::ReadOnlyFolder},
        {"a file, not a folder",
         [](const fs::path& root) {
             std::ofstream(root / "editor") << "x";
             return root / "editor";
         },
         DataFolderReason::ReadOnlyFolder},
        // An installation's bin folder that can be written (as the administrator can /usr/bin):
        // still no place for one user's banks.
        {"installed, bin writable",
         [](const fs::path& root) {
             fs::create_directories(root / "usr" / "bin");
             fs::create_directories(root / "usr" / "share" / "veltrix-editor");
             std::ofstream(root / "usr" / "share" / "veltrix-editor" / "waverom.dat") << "w";
             return root / "usr" / "bin";
         },
         DataFolderReason::Installed},
        {"installed under a private prefix",
         [](const fs::path& root) {
             fs::create_directories(root / "opt" / "bin");
             fs::create_directories(root / "opt" / "share" / "veltrix-editor");
             return root / "opt" / "bin";
         },
         DataFolderReason::Installed},
        // Another program's share folder beside it does not make this an installation.
        {"bin folder beside other programs' files",
         [](const fs::path& root) {
             fs::create_directories(root / "local" / "bin");
             fs::create_directories(root / "local" / "share" / "other-editor");
             return root / "local" / "bin";
         },
         DataFolderReason::ProgramFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        test::TempFolder dir;
        const fs::path program = c.make(dir.path());
        const fs::path user = dir / "home" / ".local" / "share" / "Veltrix" / "Veltrix SoundEditor";
        const auto before = entryCount(program);

        const DataFolderChoice choice = chooseEditorDataFolder(program, user);

        EXPECT_EQ(choice.reason, c.reason);
        if (c.reason == DataFolderReason::ProgramFolder) {
            EXPECT_EQ(choice.folder, program);
            EXPECT_FALSE(fs::exists(dir / "home")) << "the user's folder is left alone";
        } else {
            EXPECT_EQ(choice.folder, user);
            ASSERT_TRUE(fs::is_directory(user)) << "made on the first start";
            EXPECT_TRUE(fs::is_empty(user)) << "nothing copied that the user did not make";
        }
        if (fs::is_directory(program)) {
            EXPECT_EQ(entryCount(program), before)
                << "the check left nothing in the program's folder";
            fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
        }
    }
}

} // namespace
} // namespace veltrix
