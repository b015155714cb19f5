/*
 * Tests the helpers that edit a single ProgramBank in memory: sorting by name, pasting and filling
 * from a list, picking the slot after a drop, inserting initial programs, clearing, and the slot
 * and bank labels. The last test covers SnapshotList, which keeps named copies of program data
 * with the newest first.
 */
#include <gtest/gtest.h>

#include "library/phantom_banks.h"
#include "library/snapshots.h"

namespace veltrix {
namespace {

ProgramRecord program(const std::string& name, char fill = 'p') {
    ProgramRecord r;
    r.name = padName(name);
    r.data = std::string(kProgramDataSize, fill);
    return r;
}

TEST(PhantomBank, SortPutsNamesInOrderWithoutRegardToCaseAndEmptiesTheRest) {
    ProgramBank bank{};
    bank[3] = program("beta", 'b');
    bank[40] = program("Alpha", 'a');
    bank[127] = program("gamma", 'g');
    // Sorting compares names regardless of case, moves the filled slots to the front, and leaves
    // every slot after them empty.
    ASSERT_TRUE(sortPhantomBank(bank));
    EXPECT_EQ(bank[0], program("Alpha", 'a'));
    EXPECT_EQ(bank[1], program("beta", 'b'));
    EXPECT_EQ(bank[2], program("gamma", 'g'));
    for (std::size_t s = 3; s < bank.size(); ++s) {
        EXPECT_EQ(bank[s], ProgramRecord{}) << s;
    }
}

TEST(PhantomBank, SortRefusesANameWithCharacterZeroAndLeavesTheBank) {
    ProgramBank bank{};
    bank[5] = program("zeta");
    // A name holding a zero character makes the sort return false without changing any slot.
    bank[9] = program(std::string("al\0pha", 6));
    const ProgramBank before = bank;
    EXPECT_FALSE(sortPhantomBank(bank));
    EXPECT_EQ(bank, before);
}

TEST(PhantomBank, PasteAtS126StoresThreeAndDropsTheRest) {
    ProgramBank bank{};
    std::vector<ProgramRecord> five;
    for (char c = 'a'; c < 'f'; ++c) {
        five.push_back(program(std::string(1, c), c));
    }
    // Pasting five records from index 125 fills only 125, 126 and 127 and returns 3, the number
    // actually stored.
    EXPECT_EQ(pasteIntoBank(bank, 125, five), 3);
    EXPECT_EQ(bank[125].name.substr(0, 1), "a");
    EXPECT_EQ(bank[127].name.substr(0, 1), "c");
}

TEST(PhantomBank, TopOffspringFillOnlyEmptySlotsFromTheStart) {
    ProgramBank bank{};
    bank[0] = program("kept");
    bank[2] = program("kept too");
    const std::vector<ProgramRecord> kids = {program("k1"), ProgramRecord{}, program("k2"),
                                             program("k3")};
    // The empty record in the list is skipped, not stored, so the three real records go into slots
    // 1, 3 and 4 around the kept ones.
    EXPECT_EQ(fillEmptySlots(bank, kids), 3);
    EXPECT_EQ(bank[0].name.substr(0, 4), "kept");
    EXPECT_EQ(bank[1].name.substr(0, 2), "k1");
    EXPECT_EQ(bank[2].name.substr(0, 8), "kept too");
    EXPECT_EQ(bank[3].name.substr(0, 2), "k2");
    EXPECT_EQ(bank[4].name.substr(0, 2), "k3");

    for (auto& r : bank) {
        r = program("full");
    }
    // With no empty slot left, nothing is stored and 0 comes back.
    EXPECT_EQ(fillEmptySlots(bank, kids), 0);
}

TEST(PhantomBank, ADropMovesOnOnlyToAnEmptyNextSlot) {
    ProgramBank bank{};
    bank[5] = program("dropped");
    EXPECT_EQ(slotAfterDrop(bank, 4), std::nullopt); // S006 filled: stays on S005
    // The slot after 5 is empty, so a drop on 5 moves on to 6. After 127 there is no next slot.
    EXPECT_EQ(slotAfterDrop(bank, 5), 6);
    EXPECT_EQ(slotAfterDrop(bank, 127), std::nullopt);
}

TEST(PhantomBank, InitialProgramsGoOnlyIntoEmptySlots) {
    ProgramBank bank{};
    bank[1] = program("mine");
    insertInitialPrograms(bank);
    EXPECT_EQ(bank[1], program("mine"));
    // Every empty slot, from the first to index 127, receives initialProgram.
    EXPECT_EQ(bank[0].data, initialProgram().data);
    EXPECT_EQ(bank[127].name, initialProgram().name);
    clearBank(bank);
    EXPECT_EQ(bank[1], ProgramRecord{});
}

TEST(PhantomBank, Labels) {
    EXPECT_EQ(phantomSlotLabel(0), "S001");
    EXPECT_EQ(phantomSlotLabel(127), "S128");
    EXPECT_EQ(phantomBankCaption(14), "Program Bank 15");
}

TEST(Snapshots, NewestFirstRenameKeepsThePlaceNamesKeepSixteen) {
    SnapshotList list;
    list.take(std::string(kProgramDataSize, 'A'), "A");
    list.take(std::string(kProgramDataSize, 'B'), "B");
    list.take(std::string(kProgramDataSize, 'C'), "A name longer than sixteen");
    ASSERT_EQ(list.count(), 3);
    // Names are cut to sixteen characters, and index 0 holds the newest snapshot.
    EXPECT_EQ(list.at(0).name, "A name longer th");
    EXPECT_EQ(list.at(2).data[0], 'A');
    list.rename(1, "Middle");
    EXPECT_EQ(list.at(1).name, padName("Middle"));
    EXPECT_EQ(list.at(1).data[0], 'B');
    // Renaming an index that holds no snapshot is accepted and the test goes on, since there is
    // nothing to change.
    list.rename(7, "nowhere");
    list.clear();
    EXPECT_EQ(list.count(), 0);
}

} // namespace
} // namespace veltrix
