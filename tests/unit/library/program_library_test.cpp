/*
 * Tests ProgramLibrary, which works over the library records and count held in an InstrumentData
 * and keeps a category with each entry. The Library fixture fills the library through add and
 * reads names back by index with their padding trimmed. Each test checks one operation: listing
 * and counting per category, moving to another category, removing, renaming, growing up to the
 * capacity, searching names, and grouping duplicate sounds. The last test covers
 * setDefaultCategoryNames.
 */
#include <gtest/gtest.h>

#include "library/program_library.h"

namespace veltrix {
namespace {

std::string programData(char fill) {
    return std::string(kProgramDataSize, fill);
}

ProgramRecord program(const std::string& name, char fill) {
    ProgramRecord r;
    r.name = padName(name);
    r.data = programData(fill);
    return r;
}

class Library : public ::testing::Test {
protected:
    // name, data fill, category
    void fill(std::initializer_list<std::tuple<const char*, char, int>> entries) {
        for (const auto& [name, byte, category] : entries) {
            // Stops the test at the first entry that add refuses, since the indices used later
            // would then be off.
            ASSERT_TRUE(lib.add(program(name, byte), category));
        }
    }
    std::vector<std::string> names(const std::vector<int>& indices) const {
        std::vector<std::string> out;
        for (int i : indices) {
            const std::string& n = lib.entry(i).name;
            // Drops the blank padding that padName adds, so the expectations can use bare names.
            out.push_back(n.substr(0, n.find_last_not_of(' ') + 1));
        }
        return out;
    }

    InstrumentData data;
    ProgramLibrary lib{data};
};

TEST_F(Library, CategoriesListTheirEntriesInLibraryOrderAndCountThem) {
    fill({{"Warm Pad", 'a', 6}, {"Sub", 'b', 7}, {"Glass Pad", 'c', 6}, {"Keys", 'd', 1}});
    EXPECT_EQ(names(lib.entriesOf(6)), (std::vector<std::string>{"Warm Pad", "Glass Pad"}));
    EXPECT_TRUE(lib.entriesOf(31).empty());
    const CategoryCounts counts = lib.counts();
    EXPECT_EQ(counts[6], 2);
    EXPECT_EQ(counts[7], 1);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[0], 0);
}

TEST_F(Library, MovingAPadsEntryToBassPutsItAtTheEndAndChangesBothCounts) {
    fill({{"Warm Pad", 'a', 6}, {"Sub", 'b', 7}, {"Glass Pad", 'c', 6}});
    // moveToCategory returns the entry's new index. The moved entry goes after all the others, so
    // with three entries it ends at index 2 and Sub shifts to index 0.
    const int moved = lib.moveToCategory(0, 7);
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(names(lib.entriesOf(6)), (std::vector<std::string>{"Glass Pad"}));
    EXPECT_EQ(names(lib.entriesOf(7)), (std::vector<std::string>{"Sub", "Warm Pad"}));
    EXPECT_EQ(lib.entry(moved).data, programData('a'));
    EXPECT_EQ(lib.count(), 3);
}

TEST_F(Library, RemovingScatteredEntriesKeepsTheOthersInOrder) {
    fill({{"A", 'a', 6}, {"B", 'b', 7}, {"C", 'c', 6}, {"D", 'd', 7}, {"E", 'e', 6}});
    // Three entries of category 6 with entries of category 7 between them, given unordered.
    lib.remove({4, 0, 2, 2});
    EXPECT_EQ(lib.count(), 2);
    EXPECT_EQ(names({0, 1}), (std::vector<std::string>{"B", "D"}));
    // The slot that now lies past the count is reset to an empty record.
    EXPECT_EQ(data.library[2], ProgramRecord{}); // nothing left behind past the end
    EXPECT_EQ(lib.counts()[6], 0);
}

TEST_F(Library, RenameKeepsSixteenCharacters) {
    fill({{"Old", 'a', 0}});
    lib.rename(0, "A name of twenty chr");
    EXPECT_EQ(lib.entry(0).name, "A name of twenty");
}

TEST_F(Library, GrowsPastTheRoomMadeAtStartUpToItsCapacity) {
    // The capacity is raised two above kLibrarySize. add succeeds until the count reaches it and
    // then returns false.
    data.libraryCapacity = kLibrarySize + 2;
    for (int i = 0; i < kLibrarySize + 2; ++i) {
        ASSERT_TRUE(lib.add(program("x", 'x'), i % kCategoryCount));
    }
    EXPECT_FALSE(lib.add(program("one too many", 'y'), 0));
    EXPECT_EQ(lib.count(), kLibrarySize + 2);
}

TEST_F(Library, SearchFindsPartOfANameInAnyCaseOverEveryCategory) {
    fill({{"Warm PAD", 'a', 6}, {"padded bass", 'b', 7}, {"Lead", 'c', 3}, {"Spad", 'd', 20}});
    const struct {
        const char* text;
        std::vector<std::string> found;
    } cases[] = {
        {"pad", {"Warm PAD", "padded bass", "Spad"}},
        {"D B", {"padded bass"}},
        {"lead", {"Lead"}},
        {"nothing", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Search ignores case over the padded name and can match across a blank, as "D B" shows.
        // The empty text finds nothing.
        EXPECT_EQ(names(lib.search(c.text)), c.found) << c.text;
    }
}

TEST_F(Library, DuplicatesGroupIdenticalSoundsWhateverTheirNames) {
    fill({{"One", 'a', 6},
          {"Two", 'b', 7},
          {"One again", 'a', 3},
          {"Three", 'c', 0},
          {"Two again", 'b', 6},
          {"One thrice", 'a', 9}});
    ProgramRecord empty;
    empty.name = padName("Empty");
    lib.add(empty, 0);
    lib.add(empty, 0); // two entries without a Program are not a duplicate sound
    const auto groups = lib.duplicates();
    ASSERT_EQ(groups.size(), 2U);
    // Each group lists its indices in library order, and the groups are ordered by their first
    // member.
    EXPECT_EQ(groups[0], (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(groups[1], (std::vector<int>{1, 4}));
    EXPECT_EQ(lib.count(), 8); // only reported, nothing removed
}

TEST(CategoryNames, DefaultsOnlyWhenCategoryZeroHasNoName) {
    CategoryNames names;
    names[0] = "   ";
    names[20] = "Mine";
    // A category 0 holding only blanks counts as unnamed. Defaults are therefore set and the call
    // returns true, and a name with no default, such as 20, is emptied.
    EXPECT_TRUE(setDefaultCategoryNames(names));
    EXPECT_EQ(names[0], "- Not Assigned -");
    EXPECT_EQ(names[6], "Pads");
    EXPECT_EQ(names[15], "Sound FX 4");
    EXPECT_EQ(names[20], "");

    names[0] = "Kept";
    names[20] = "Mine";
    // A named category 0 leaves every name as it was, and the call returns false.
    EXPECT_FALSE(setDefaultCategoryNames(names));
    EXPECT_EQ(names[20], "Mine");
}

} // namespace
} // namespace veltrix
