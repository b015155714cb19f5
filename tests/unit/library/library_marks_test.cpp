/*
 * Tests LibraryMarks, which keeps the favourite, hidden and moved-by-hand flags of a sound under
 * the contentKey of its data, so the flags follow the sound and not its name or category. The file
 * tests build records with sound(), save the marks to a file in a fresh temporary folder through
 * setFile and save, and read them back into a second LibraryMarks with load. Other tests run
 * ProgramLibrary and the library file round trip to check that marks survive a reload, a rename
 * and a reimport. The last test runs BankUndo with setLibrarySideState to check that a mark change
 * is undone and redone together with the BankCommand that wraps it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/library_files.h"
#include "library/library_marks.h"
#include "library/program_library.h"

namespace veltrix {
namespace {

// Builds a record whose sound is kProgramDataSize copies of fill, so records built with different
// fill bytes hold different sounds whatever their names.
ProgramRecord sound(const char* name, char fill) {
    ProgramRecord r;
    r.name = padName(name);
    r.data = std::string(kProgramDataSize, fill);
    return r;
}

// Removes any folder of that name before creating it, so each test starts with no marks file and
// load cannot read lines left behind by an earlier run.
std::filesystem::path freshFolder(const char* name) {
    const auto folder = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(LibraryMarks, TheKeyIsTheSoundNotItsNameOrCategory) {
    ProgramRecord a = sound("Warm Pad", 'a');
    ProgramRecord renamed = a;
    renamed.name = padName("Renamed");
    renamed.category = "7";
    ProgramRecord otherSound = a;
    // Changing a single byte of the data is enough to give another key.
    otherSound.data[100] = 'b';
    // The name and the category both differ here, yet the key stays the same.
    EXPECT_EQ(contentKey(a), contentKey(renamed));
    EXPECT_NE(contentKey(a), contentKey(otherSound));
}

TEST(LibraryMarks, MarksSurviveTheFileAndBadLinesAreLeftOut) {
    const auto folder = freshFolder("library_marks_file");
    LibraryMarks marks;
    marks.setFile(folder / std::string(kLibraryMarksFileName));
    const ProgramRecord star = sound("Star", 's');
    const ProgramRecord hidden = sound("Hidden", 'h');
    const ProgramRecord moved = sound("Moved", 'm');
    // The brace order is favourite, hidden, movedByHand. Each record has its own fill, so the
    // three records get three different keys.
    marks.set(star, {true, false, false});
    marks.set(hidden, {false, true, false});
    marks.set(moved, {true, false, true});
    // save returns nullopt when it succeeds and a message otherwise, and load below reports the
    // same way.
    ASSERT_EQ(marks.save(), std::nullopt);

    LibraryMarks back;
    back.setFile(marks.file());
    EXPECT_EQ(back.load(), std::nullopt);
    EXPECT_EQ(back.of(star), (EntryMarks{true, false, false}));
    EXPECT_EQ(back.of(hidden), (EntryMarks{false, true, false}));
    EXPECT_EQ(back.of(moved), (EntryMarks{true, false, true}));
    // A sound that was never marked reads back as the default EntryMarks, with every flag false.
    EXPECT_EQ(back.of(sound("Other", 'o')), EntryMarks{});
    // The hidden record was stored with its hidden flag set, so anyHidden holds after the load.
    EXPECT_TRUE(back.anyHidden());

    // A line damaged by hand costs that line only.
    {
        // Appending keeps the three good lines already saved and adds three lines that load must
        // reject.
        std::ofstream out(marks.file(), std::ios::app);
        out << "not a key F\n0123 F\n00000000000000ab Q\n";
    }
    const auto problem = back.load();
    ASSERT_TRUE(problem.has_value());
    // load still returns a message, which names how many lines it left out, here 3.
    EXPECT_NE(problem->find("3 lines"), std::string::npos) << *problem;
    EXPECT_EQ(back.of(hidden), (EntryMarks{false, true, false}));
    // size counts only the three sounds that carry marks, so the bad lines added nothing.
    EXPECT_EQ(back.size(), 3U);
}

TEST(LibraryMarks, ClearingEveryMarkForgetsTheSoundAndTheCounts) {
    LibraryMarks marks;
    const ProgramRecord a = sound("A", 'a');
    marks.set(a, {false, true, false});
    EXPECT_TRUE(marks.anyHidden());
    // Setting every flag false drops the sound entirely instead of storing an empty entry, so size
    // falls to 0 and anyHidden turns false.
    marks.set(a, {});
    EXPECT_FALSE(marks.anyHidden());
    EXPECT_EQ(marks.size(), 0U);
}

// Marks after a library file is saved and read back, after an entry is renamed, and after the
// sound is deleted and imported again: the same sound, the same marks.
TEST(LibraryMarks, MarksFollowTheSoundThroughReloadRenameAndReimport) {
    const auto folder = freshFolder("library_marks_reload");
    InstrumentData data;
    ProgramLibrary lib(data);
    // Warm Pad goes into category 6 and Deep Bass into 7.
    ASSERT_TRUE(lib.add(sound("Warm Pad", 'a'), 6));
    ASSERT_TRUE(lib.add(sound("Deep Bass", 'b'), 7));
    LibraryMarks marks;
    marks.setFile(folder / std::string(kLibraryMarksFileName));
    marks.set(lib.entry(0), {true, false, false});
    marks.set(lib.entry(1), {false, true, true});
    ASSERT_EQ(marks.save(), std::nullopt);

    // Writes the records and count from data as a library file and parses it back into a separate
    // InstrumentData. The marks below therefore meet new records that carry the same sound bytes.
    const Bytes file = buildLibraryFile(defaultCategoryNames(), data.library,
                                        static_cast<std::size_t>(data.libraryCount));
    lib.clear();
    auto parsed = parseLibraryFile(file, 10);
    ASSERT_TRUE(parsed.ok());
    InstrumentData reloaded;
    reloaded.library = parsed->records;
    reloaded.libraryCount = static_cast<int>(parsed->records.size());
    // A second LibraryMarks reads the file that the first one saved, so the lookups below go
    // through the file and not through memory.
    LibraryMarks again;
    again.setFile(marks.file());
    ASSERT_EQ(again.load(), std::nullopt);
    ProgramLibrary back(reloaded);
    ASSERT_EQ(back.count(), 2);
    EXPECT_TRUE(again.of(back.entry(0)).favourite);
    EXPECT_EQ(again.of(back.entry(1)), (EntryMarks{false, true, true}));

    // A rename changes only the name, which plays no part in the key.
    back.rename(0, "Another Name");
    EXPECT_TRUE(again.of(back.entry(0)).favourite);

    // The record is copied out before remove and added back in category 0. Only one entry is left
    // after the removal, so the re-added record lands at index 1 with its sound, and so its marks,
    // unchanged.
    const ProgramRecord taken = back.entry(1);
    back.remove({1});
    ASSERT_TRUE(back.add(taken, 0));
    EXPECT_TRUE(again.of(back.entry(1)).hidden);
}

TEST(LibraryMarks, AMarkIsOneUndoStepWithTheLibraryCommandThatMadeIt) {
    InstrumentData data;
    ProgramLibrary lib(data);
    ASSERT_TRUE(lib.add(sound("Warm Pad", 'a'), 6));
    ASSERT_TRUE(lib.add(sound("Deep Bass", 'b'), 7));
    LibraryMarks marks;
    BankHistory history;
    BankUndo undo(data, history);
    // Links the marks to the undo, so undo and redo below restore the marks together with the
    // library records.
    undo.setLibrarySideState(&marks);
    const BankContainer library{BankContainerKind::Library, 0};

    {
        // A BankCommand lasts for its scope. Every change made while it lives, records or marks,
        // becomes one undo step, and the closing brace ends that step.
        BankCommand c(&undo, BankWindow::Library, library, "Mark as favourite in");
        marks.set(lib.entry(0), {true, false, false});
    }
    {
        // A move by hand changes the records and the marks together.
        BankCommand c(&undo, BankWindow::Library, library, "Move in");
        marks.set(lib.entry(1), {false, false, true});
        lib.moveToCategory(1, 3);
    }
    ASSERT_EQ(history.undoCount(), 2U);
    // The step name is the command text with "the library" added, so "Move in" becomes "Move in
    // the library".
    EXPECT_EQ(history.nextUndo(BankWindow::Library)->name, "Move in the library");

    // Undoing the move puts the entry back in category 7, where the add placed it, and clears
    // movedByHand in the same step. The earlier favourite step is left in place.
    ASSERT_TRUE(undo.undo(BankWindow::Library).has_value());
    EXPECT_EQ(lib.categoryOf(1), 7);
    EXPECT_FALSE(marks.of(lib.entry(1)).movedByHand);
    EXPECT_TRUE(marks.of(lib.entry(0)).favourite);

    // The second undo takes back the favourite step.
    ASSERT_TRUE(undo.undo(BankWindow::Library).has_value());
    EXPECT_FALSE(marks.of(lib.entry(0)).favourite);

    // Redo replays the steps in their first order, so the favourite comes back before the move.
    ASSERT_TRUE(undo.redo(BankWindow::Library).has_value());
    EXPECT_TRUE(marks.of(lib.entry(0)).favourite);
    ASSERT_TRUE(undo.redo(BankWindow::Library).has_value());
    EXPECT_TRUE(marks.of(lib.entry(1)).movedByHand);
    EXPECT_EQ(lib.categoryOf(1), 3);

    // A command that changes nothing leaves no step.
    { BankCommand c(&undo, BankWindow::Library, library, "Nothing in"); }
    // The empty command above added nothing, so the count stays at the two steps made before.
    EXPECT_EQ(history.undoCount(), 2U);
}

} // namespace
} // namespace veltrix
