/*
 * Tests writing edit buffers into bank slots, and listing the Combo parts that play a given
 * Program. comboPlaying builds raw Combo data so the tests can set up banks directly. Each test
 * drives an Editor fixture and checks four things: the stored records, the messages on the port,
 * the log lines and the current name. In Combo mode, the part being edited is pointed at the
 * target slot before the Program dump goes out.
 */
#include "library/write_to_slot.h"

#include <gtest/gtest.h>

#include "../instrument/recording_views.h"
#include "instrument/messages.h"

namespace veltrix {
namespace {

using testing::Editor;
using testing::sampleProgram;

// A Combo whose parts play the given (bank, slot) pairs.
using Parts = std::vector<std::pair<int, int>>; // (bank, slot) of parts 1..4

// Fills a full-size, zeroed Combo record with each part's bank and slot byte plus the padded name.
// It indexes parts without checking, so parts must hold at least kPartCount pairs.
std::string comboPlaying(const Parts& parts, const std::string& name) {
    std::string data(kComboDataSize, '\0');
    for (int p = 0; p < kPartCount; ++p) {
        data[static_cast<std::size_t>(p * kComboSettingsPerPart + combo::kProgramBank)] =
            static_cast<char>(parts[static_cast<std::size_t>(p)].first);
        data[static_cast<std::size_t>(p * kComboSettingsPerPart + combo::kProgramSlot)] =
            static_cast<char>(parts[static_cast<std::size_t>(p)].second);
    }
    data.replace(kComboNameOffset, kNameLength, padName(name));
    return data;
}

TEST(CombosUsingProgram, ListsEveryPartThatPlaysTheSlotInBankOrder) {
    Editor e;
    ComboBanks& combos = e.data.comboBanks;
    const std::pair<int, int> other{0, 0};
    combos[2][127].data = comboPlaying(Parts{other, other, other, {1, 9}}, "Last");
    combos[0][2].data = comboPlaying(Parts{{1, 9}, other, other, other}, "Strings");
    // Parts 1 and 4 match, so the Combo is listed twice. Part 2 has bank and slot swapped, and
    // part 3 differs only by slot, so neither counts.
    combos[1][5].data = comboPlaying(Parts{{1, 9}, {9, 1}, {1, 8}, {1, 9}}, "Twice");
    // Each part matches bank or slot but never both, so this Combo is not listed.
    combos[1][6].data = comboPlaying(Parts{{2, 9}, {1, 10}, other, other}, "Near miss");

    // Results come in bank-then-slot order, whatever order the slots were filled in. Slots show
    // 1-based, so [0][2] is A003 and [2][127] is C128. Chn is the 1-based part number.
    EXPECT_EQ(
        combosUsingProgram(combos, 1, 9),
        (std::vector<std::string>{"A003 Strings          Chn: 1", "B006 Twice            Chn: 1",
                                  "B006 Twice            Chn: 4", "C128 Last             Chn: 4"}));
    EXPECT_TRUE(combosUsingProgram(combos, 3, 100).empty());
    // An empty slot's zero bytes would read as bank A, Program 1: it plays nothing.
    EXPECT_TRUE(combosUsingProgram(combos, 0, 1).empty());
}

TEST(WriteEditBufferToSlot, ProgramModeSendsTheDumpAndNameOfTheSlotAndNoPartSettings) {
    Editor e;
    e.data.currentBuffer() = editBufferFromData(sampleProgram(3));
    writeEditBufferToSlot(e.ctx, e.stores, "Pad", 1, 9);

    // Names are padded with spaces to 16 characters.
    const std::string padded = "Pad             ";
    const ProgramRecord& slot = e.data.programBanks[1][9];
    EXPECT_EQ(slot.data, sampleProgram(3));
    EXPECT_EQ(slot.name, padded);
    // In Program mode exactly two messages go out, the dump then the name, with no Combo part
    // change.
    EXPECT_EQ(e.port.sent, (std::vector<Bytes>{msg::programDump(1, 9, sampleProgram(3)),
                                               msg::programName(1, 9, padded)}));
    EXPECT_TRUE(e.log.has("sndb.row 1 9 [" + padded + "]"));
    EXPECT_EQ(e.stores.program.currentName(), padded);
}

TEST(WriteEditBufferToSlot, ComboModeMakesThePartBeingEditedPlayTheSlotFirst) {
    Editor e;
    e.enterComboMode(1);
    e.data.currentBuffer() = editBufferFromData(sampleProgram(5));
    // A name longer than 16 characters is cut to its first 16.
    writeEditBufferToSlot(e.ctx, e.stores, "A name much longer than sixteen", 3, 127);

    const std::string cut = "A name much long";
    // The part's bank and slot changes go out before the dump, so part 1 already plays the slot
    // when the new sound arrives.
    EXPECT_EQ(e.port.sent, (std::vector<Bytes>{msg::comboChange(1, combo::kProgramBank, 3),
                                               msg::comboChange(1, combo::kProgramSlot, 127),
                                               msg::programDump(3, 127, sampleProgram(5)),
                                               msg::programName(3, 127, cut)}));
    EXPECT_EQ(e.data.comboEditBuffer[1][combo::kProgramBank], 3);
    EXPECT_EQ(e.data.comboEditBuffer[1][combo::kProgramSlot], 127);
    EXPECT_EQ(e.data.programBanks[3][127].name, cut);
}

TEST(WriteEditBufferToSlot, OfflineEditingStoresAndShowsButSendsNothing) {
    Editor e;
    // Offline editing still stores the record and logs the row, but sends nothing to the port.
    e.state().offlineEditing = true;
    e.data.currentBuffer() = editBufferFromData(sampleProgram(1));
    writeEditBufferToSlot(e.ctx, e.stores, "Quiet", 0, 0);
    EXPECT_TRUE(e.port.sent.empty());
    EXPECT_EQ(e.data.programBanks[0][0].data, sampleProgram(1));
    EXPECT_TRUE(e.log.has("sndb.row 0 0 [Quiet           ]"));
}

TEST(WriteComboEditBufferToSlot, TheNameGoesIntoTheComboAndOneDumpGoesOut) {
    Editor e;
    e.enterComboMode(0);
    e.data.comboEditBuffer[2][combo::kVolume] = 99;
    writeComboEditBufferToSlot(e.ctx, e.stores, "Split", 2, 4);

    const std::string padded = "Split           ";
    const ComboRecord& slot = e.data.comboBanks[2][4];
    ASSERT_EQ(slot.data.size(), static_cast<std::size_t>(kComboDataSize));
    EXPECT_EQ(slot.data.substr(kComboNameOffset), padded);
    // The volume set on part 2 of the edit buffer lands at that part's offset in the stored
    // record.
    EXPECT_EQ(slot.data[2 * kComboSettingsPerPart + combo::kVolume], 99);
    EXPECT_EQ(slot.name, padded);
    // The name is also written back into the edit buffer's name section, padded the same way.
    EXPECT_EQ(e.data.comboEditBuffer[kComboNameSection][0], 'S');
    EXPECT_EQ(e.data.comboEditBuffer[kComboNameSection][15], ' ');
    EXPECT_EQ(e.port.sent, (std::vector<Bytes>{msg::comboDump(2, 4, slot.data)}));
    EXPECT_TRUE(e.log.has("cmbb.row 2 4 [" + padded + "]"));
    EXPECT_TRUE(e.log.has("combo.name [" + padded + "]"));

    e.port.sent.clear();
    // Bank index 3 is out of range for Combos, so the write sends nothing.
    writeComboEditBufferToSlot(e.ctx, e.stores, "x", 3, 0); // there is no fourth Combo bank
    EXPECT_TRUE(e.port.sent.empty());
}

} // namespace
} // namespace veltrix
