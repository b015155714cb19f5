/*
 * Tests the files kept between sessions: the phantom banks file, writing a set of kept files into
 * a folder, and the library's unsaved-changes check. The phantom-banks test builds a fixed-size
 * file, applies it over banks that already hold other content, and shows that a file of the wrong
 * size changes nothing. The writing test shows that each file that cannot be written gives one
 * failure with its path and a reason. The unsaved-changes test drives FileCommands through a queue
 * of dialog answers, so each save that opens a dialog uses up exactly one queued answer.
 */
#include "files/kept_files.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "files/file_commands.h"
#include "test_support.h"

namespace veltrix {
namespace {

using test::readBytes;
using test::writeBytes;

// Slots left default are empty records, and they must come back empty in the same slot rather than
// being closed up.
TEST(KeptFiles, PhantomBanksComeBackSlotForSlotWithTheirGaps) {
    test::RandomBytes rnd(41);
    std::vector<ProgramBank> banks(kPhantomBankCount);
    banks[0][0] = rnd.program();
    banks[0][2] = rnd.program(); // slot 1 stays empty between them
    banks[14][127] = rnd.program();
    banks[14][127].name = std::string(kNameLength, '\0'); // a name of zero bytes is a name
    banks[3][9].data = "short";                           // not a Program: not kept

    const Bytes file = buildPhantomBanksFile(banks);
    // The size does not depend on which slots are filled, because every slot, empty or not, takes
    // kPhantomSlotSize bytes.
    EXPECT_EQ(file.size(), kPhantomBankCount * kSlotsPerBank * kPhantomSlotSize);

    std::vector<ProgramBank> read(kPhantomBankCount);
    // This slot is empty in the file, so the comparison below shows that applying writes every
    // slot, including empty ones.
    read[5][5] = rnd.program(); // whatever was there is replaced
    ASSERT_TRUE(applyPhantomBanksFile(file, read));
    // The record whose data is too short was not written, so it is cleared in the expected banks
    // before they are compared.
    banks[3][9] = ProgramRecord{};
    EXPECT_EQ(read, banks);

    std::vector<ProgramBank> untouched(kPhantomBankCount);
    untouched[1][1] = rnd.program();
    const auto before = untouched;
    // The sizes are empty, one byte short and 209 bytes over; each apply is refused, and the
    // comparison shows that a refused apply writes nothing.
    for (const std::size_t size : {std::size_t{0}, file.size() - 1, file.size() + 209}) {
        EXPECT_FALSE(applyPhantomBanksFile(Bytes(size, 1), untouched)) << size;
        EXPECT_EQ(untouched, before) << size;
    }
}

TEST(KeptFiles, WritingTellsWhichFilesFailedAndWhy) {
    test::TempFolder dir;
    // The existing regular file is overwritten, as the read-back of three bytes shows, while the
    // folder with a kept file's name gives the only failure.
    writeBytes(dir / "veltph.dat", Bytes{7});
    std::filesystem::create_directory(dir / "veltsnap.qls"); // a folder cannot be replaced
    const std::vector<KeptFile> files{{"veltph.dat", Bytes(3, 1)}, {"veltsnap.qls", Bytes(2, 2)}};
    const auto failures = writeKeptFiles(dir.path(), files);
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(failures[0].file, dir / "veltsnap.qls");
    EXPECT_FALSE(failures[0].reason.empty());
    EXPECT_EQ(readBytes(dir / "veltph.dat"), Bytes(3, 1));

    writeBytes(dir / "plain", Bytes{1});
    // When the target is a regular file, both writes fail, and the reason is the system's text for
    // ENOTDIR.
    const auto all = writeKeptFiles(dir / "plain", files);
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[1].reason, "Not a directory");
}

// The library changes without anybody saying so (windows, undo); exit compares instead.
TEST(KeptFiles, TheLibraryHasUnsavedChangesUntilItIsSavedOrLoaded) {
    test::TempFolder dir;
    InstrumentData data;
    CategoryNames categories;
    std::deque<std::optional<std::filesystem::path>> answers;
    FileCommandHooks hooks;
    // Each dialog pops the front answer, so the test queues one answer before every saveLibrary
    // call.
    hooks.chooseFile = [&](const FileDialogRequest&) -> std::optional<std::filesystem::path> {
        auto a = answers.front();
        answers.pop_front();
        return a;
    };
    FileCommands commands(data, categories, hooks);
    test::RandomBytes rnd(42);
    EXPECT_FALSE(commands.libraryHasUnsavedChanges()); // empty at the start

    struct Change {
        const char* what;
        std::function<void()> change;
    };
    // Each change touches one thing that a save stores, and the loop checks that each is noticed
    // on its own.
    const std::vector<Change> changes{
        {"a record added",
         [&] {
             // The record is written to the next free index before libraryCount is raised, so it
             // lands at index 1.
             data.library[data.libraryCount] = rnd.program();
             data.library[data.libraryCount++].category = "3";
         }},
        {"a name", [&] { data.library[0].name[4] ^= 1; }},
        {"a value", [&] { data.library[0].data[100] ^= 1; }},
        {"a category", [&] { data.library[0].category = "4"; }},
        {"a category name", [&] { categories[31] = "Pads"; }},
        {"a record removed", [&] { --data.libraryCount; }},
    };
    // One record stays in the library throughout, so there is always something to save.
    data.library[0] = rnd.program();
    data.library[0].category = "0";
    data.libraryCount = 1;
    EXPECT_TRUE(commands.libraryHasUnsavedChanges());
    answers.emplace_back(dir / "lib.qlr");
    ASSERT_TRUE(commands.saveLibrary());
    // For each change: the library is clean after the previous save, dirty after the change, and
    // saved again so the next change starts clean.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(commands.libraryHasUnsavedChanges());
        c.change();
        EXPECT_TRUE(commands.libraryHasUnsavedChanges());
        answers.emplace_back(dir / "lib.qlr");
        ASSERT_TRUE(commands.saveLibrary());
    }

    // After loading, the loaded file is the new point of comparison, so the flipped byte made
    // before the load no longer counts.
    data.library[0].name[0] ^= 1;
    ASSERT_TRUE(commands.loadLibraryFromPath(dir / "lib.qlr"));
    EXPECT_FALSE(commands.libraryHasUnsavedChanges());
    // The cancelled dialog makes saveLibrary return false and leaves the point of comparison as it
    // was, so the byte flipped back after the load still counts as a change.
    answers.emplace_back(std::nullopt); // cancelled: still unsaved
    data.library[0].name[0] ^= 1;
    EXPECT_FALSE(commands.saveLibrary());
    EXPECT_TRUE(commands.libraryHasUnsavedChanges());
    // With no records, the library reports no unsaved changes even though its names differ from
    // the last save.
    data.libraryCount = 0; // nothing left to save
    EXPECT_FALSE(commands.libraryHasUnsavedChanges());
}

} // namespace
} // namespace veltrix
