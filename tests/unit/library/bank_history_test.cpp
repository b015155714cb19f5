/*
 * Tests bank undo at two levels. The splice functions find the changed run between two record
 * vectors and apply it in either direction, refusing when the container no longer matches.
 * BankUndo is fed by scoped BankCommand objects and records those steps per window in a
 * BankHistory. It then undoes or redoes them on the InstrumentData. A command's changes are made
 * inside its scope, a command opened inside another is folded into the outer step, and the history
 * keeps its byte total under a bound.
 */
#include "library/bank_history.h"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

// The name goes through padName and the data is one repeated byte, so records differ in both name
// and data.
ProgramRecord program(const std::string& name, char fill) {
    ProgramRecord r;
    r.name = padName(name);
    r.data = std::string(kProgramDataSize, fill);
    return r;
}

// One record per character, e.g. "ab" gives records named a and b, filled with those bytes.
std::vector<ProgramRecord> records(const std::string& names) {
    std::vector<ProgramRecord> out;
    for (char c : names) {
        out.push_back(program(std::string(1, c), c));
    }
    return out;
}

TEST(BankHistorySplice, UndoAndRedoTurnEachSideIntoTheOther) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;
        std::size_t at;
        std::size_t stored; // records held, both sides together
    };
    // The splice covers what lies between the shared prefix and the shared suffix. For example,
    // "abcdef" to "abdefc" shares only "ab", so it stores cdef and defc, 8 records. "abc" to
    // "abcde" stores nothing before and de after, 2 records.
    const Case cases[] = {
        {"replace in the middle", "abcdef", "abXYef", 2, 4},
        {"append at the end", "abc", "abcde", 3, 2},
        {"delete in the middle", "abcdef", "abef", 2, 2},
        {"move to the end", "abcdef", "abdefc", 2, 8},
        {"empty to full", "", "abc", 0, 3},
        {"full to empty", "abc", "", 0, 3},
    };
    for (const Case& c : cases) {
        const auto before = records(c.before);
        const auto after = records(c.after);
        const auto splice = spliceBetween(before, after);
        ASSERT_TRUE(splice) << c.what;
        EXPECT_EQ(splice->at, c.at) << c.what;
        EXPECT_EQ(splice->before.size() + splice->after.size(), c.stored) << c.what;
        auto now = after;
        ASSERT_TRUE(undoSplice(now, *splice)) << c.what;
        EXPECT_EQ(now, before) << c.what;
        ASSERT_TRUE(redoSplice(now, *splice)) << c.what;
        EXPECT_EQ(now, after) << c.what;
    }
    // Equal vectors give no splice at all.
    EXPECT_FALSE(spliceBetween(records("abc"), records("abc")));
}

TEST(BankHistorySplice, AContainerChangedSinceIsNeverOverwritten) {
    const auto splice = spliceBetween(records("abcd"), records("abXd"));
    ASSERT_TRUE(splice);
    // A different value in the spliced slot, a longer container and a shorter one each make undo
    // refuse and leave the records untouched.
    for (const char* since : {"abYd", "abXdz", "abX"}) {
        auto now = records(since);
        EXPECT_FALSE(undoSplice(now, *splice)) << since;
        EXPECT_EQ(now, records(since)) << since;
    }
    auto undone = records("abcd");
    EXPECT_FALSE(undoSplice(undone, *splice)); // nothing to take back: it is as it was
    auto elsewhere = records("zbXd");          // a change outside the step's slots stays
    ASSERT_TRUE(undoSplice(elsewhere, *splice));
    EXPECT_EQ(elsewhere, records("zbcd"));
}

TEST(BankHistoryRanges, NamesTheSlotsAsTheWindowsShowThem) {
    using K = BankContainerKind;
    // Bank index 0 prints as A, and slots print 1-based with three digits; a count of one prints a
    // single slot.
    EXPECT_EQ(describeRange({K::ProgramBank, 0}, 0, 4), "A001...A004");
    EXPECT_EQ(describeRange({K::ProgramBank, 2}, 6, 1), "C007");
    EXPECT_EQ(describeRange({K::ComboBank, 1}, 127, 1), "B128");
    // Phantom banks print slots with S and give the bank number 1-based; the library is named as a
    // whole whatever the range.
    EXPECT_EQ(describeRange({K::PhantomBank, 1}, 4, 2), "S005...S006 of phantom bank 2");
    EXPECT_EQ(describeRange({K::Library, 0}, 3, 9), "the library");
}

class BankUndoTest : public ::testing::Test {
protected:
    // Sized here so that phantom bank 3 can be indexed below.
    BankUndoTest() { data.phantomBanks.resize(kPhantomBankCount); }

    InstrumentData data;
    BankHistory history;
    // undo writes into data and records into history, so the fixture keeps all three alive
    // together.
    BankUndo undo{data, history};
};

TEST_F(BankUndoTest, EachWindowUndoesItsOwnStepsAndACommandInsideAnotherIsPartOfIt) {
    const BankContainer bankA{BankContainerKind::ProgramBank, 0};
    const BankContainer phantom{BankContainerKind::PhantomBank, 3};
    {
        // Its one step covers both slots, because the Library command opened inside it adds to it
        // instead of making a step of its own.
        BankCommand outer(&undo, BankWindow::ProgramBank, bankA, "Paste into");
        data.programBanks[0][0] = program("One", '1');
        {
            BankCommand inner(&undo, BankWindow::Library, bankA, "Write");
            data.programBanks[0][1] = program("Two", '2');
            // Marking the inner command sent marks the merged step sent, as checked below.
            inner.markSent();
        }
    }
    {
        BankCommand c(&undo, BankWindow::PhantomBanks, phantom, "Paste into");
        data.phantomBanks[3][4] = program("Ph", 'p');
    }
    { BankCommand nothing(&undo, BankWindow::Library, bankA, "Rename"); }
    ASSERT_EQ(history.undoCount(), 2U);
    ASSERT_EQ(history.nextUndo(BankWindow::ProgramBank)->name, "Paste into A001...A002");
    EXPECT_TRUE(history.nextUndo(BankWindow::ProgramBank)->sent);
    EXPECT_EQ(history.nextUndo(BankWindow::Library), nullptr);

    // The bank window's undo leaves the phantom bank alone.
    const auto step = undo.undo(BankWindow::ProgramBank);
    ASSERT_TRUE(step);
    EXPECT_TRUE(data.programBanks[0][0].isEmpty());
    EXPECT_TRUE(data.programBanks[0][1].isEmpty());
    EXPECT_EQ(data.phantomBanks[3][4].name, padName("Ph"));
    ASSERT_TRUE(undo.redo(BankWindow::ProgramBank));
    EXPECT_EQ(data.programBanks[0][1].name, padName("Two"));
    // Redo refuses once nothing is left to redo.
    EXPECT_FALSE(undo.redo(BankWindow::ProgramBank));

    // A bank received since the step: the step is refused and dropped, the bank stays.
    data.programBanks[0][0] = program("Received", 'r');
    bool refused = false;
    // The refused flag tells a refusal apart from an empty history.
    EXPECT_FALSE(undo.undo(BankWindow::ProgramBank, &refused));
    EXPECT_TRUE(refused);
    EXPECT_EQ(data.programBanks[0][0].name, padName("Received"));
    EXPECT_EQ(history.nextUndo(BankWindow::ProgramBank), nullptr);
}

TEST_F(BankUndoTest, TheLibraryGrowsAndShrinksBackWhole) {
    const BankContainer library{BankContainerKind::Library, 0};
    data.library = records("abc");
    data.libraryCount = 3;
    const auto start = programRecordsOf(data, library);
    {
        BankCommand c(&undo, BankWindow::Library, library, "Cut from");
        // Cuts b: c moves up, the old last slot is cleared and the count drops to 2.
        data.library[1] = data.library[2];
        data.library[2] = ProgramRecord{};
        data.libraryCount = 2;
    }
    {
        BankCommand c(&undo, BankWindow::Library, library, "Import into");
        // Appends x, y and z, then shifts them down over the cleared slot, so the library reads a,
        // c, x, y, z with a count of 5.
        for (char ch : std::string("xyz")) {
            data.library.push_back(program(std::string(1, ch), ch));
        }
        data.library[2] = data.library[3];
        data.library[3] = data.library[4];
        data.library[4] = data.library[5];
        data.library.pop_back();
        data.libraryCount = 5;
    }
    const auto end = programRecordsOf(data, library);
    // Two undos, newest first, bring back the three-record start.
    ASSERT_TRUE(undo.undo(BankWindow::Library));
    ASSERT_TRUE(undo.undo(BankWindow::Library));
    EXPECT_EQ(programRecordsOf(data, library), start);
    ASSERT_TRUE(undo.redo(BankWindow::Library));
    ASSERT_TRUE(undo.redo(BankWindow::Library));
    EXPECT_EQ(programRecordsOf(data, library), end);
}

TEST(BankHistoryBounds, KeepsAHundredStepsAndStaysWithinItsBytes) {
    InstrumentData data;
    const BankContainer bankA{BankContainerKind::ProgramBank, 0};

    // 150 single-slot pastes: the newest 100 or more undo in order, the oldest are gone.
    BankHistory roomy;
    // roomy uses BankHistory's default limits.
    BankUndo undo(data, roomy);
    for (int i = 0; i < 150; ++i) {
        BankCommand c(&undo, BankWindow::ProgramBank, bankA, "Paste into");
        data.programBanks[0][static_cast<std::size_t>(i % kSlotsPerBank)] =
            program("P" + std::to_string(i), static_cast<char>(i));
    }
    EXPECT_GE(roomy.undoCount(), 100U);
    // Undoes 100 steps, newest first. Undoing paste i restores what its slot held before: paste i
    // - kSlotsPerBank, or an empty slot on the first pass through the bank.
    for (int i = 149; i >= 50; --i) {
        ASSERT_TRUE(undo.undo(BankWindow::ProgramBank)) << i;
        const ProgramRecord& slot =
            data.programBanks[0][static_cast<std::size_t>(i % kSlotsPerBank)];
        if (i >= kSlotsPerBank) {
            EXPECT_EQ(slot.name, padName("P" + std::to_string(i - kSlotsPerBank))) << i;
        } else {
            EXPECT_TRUE(slot.isEmpty()) << i;
        }
    }

    // Whole banks written many times: the bytes stay under the bound, the newest step stays.
    constexpr std::size_t kBound = std::size_t{1} << 20;
    // kBound, 1 << 20 bytes, is the bound that bytes() is checked against; whole-bank steps force
    // the oldest ones out, so fewer than 200 remain.
    BankHistory tight(1000, kBound);
    BankUndo bounded(data, tight);
    for (int round = 0; round < 200; ++round) {
        BankCommand c(&bounded, BankWindow::ProgramBank, bankA, "Initialize");
        for (auto& slot : data.programBanks[0]) {
            slot = program("R" + std::to_string(round), static_cast<char>(round));
        }
        EXPECT_LE(tight.bytes(), kBound) << round;
    }
    EXPECT_GT(tight.undoCount(), 1U);
    EXPECT_LT(tight.undoCount(), 200U);
    ASSERT_TRUE(bounded.undo(BankWindow::ProgramBank));
    // Undoing round 199 puts back the bank that round 198 wrote.
    EXPECT_EQ(data.programBanks[0][0].name, padName("R198"));
}

} // namespace
} // namespace veltrix
