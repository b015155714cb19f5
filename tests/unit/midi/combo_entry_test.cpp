// Entering Combo mode with the instrument behind its cable. The editor starts on the initial
// Combo, which belongs to no slot: until the instrument's own Combo has crossed the cable (or
// for good, OFF-LINE) the Combo editor says so and no slot is labelled or marked. On-line the
// editor asks which Combo the instrument plays and then for that Combo.

#include <gtest/gtest.h>

#include <algorithm>

#include "bulk_test_rig.h"
#include "instrument/combo_store.h"

namespace veltrix::testing {
namespace {

struct OriginEditor : FakeComboEditor {
    using FakeComboEditor::FakeComboEditor;
    std::string slot = "(never shown)";
    std::string notice = "(never shown)";
    void showSlotAndName(const std::string& s, const std::string& nm) override {
        FakeComboEditor::showSlotAndName(s, nm);
        slot = s;
    }
    void showOrigin(const std::string& n) override { notice = n; }
};

struct MarkingBank : FakeComboBank {
    using FakeComboBank::FakeComboBank;
    std::pair<int, int> marked{-2, -2};
    void markShownSlot(int bank, int slot) override { marked = {bank, slot}; }
};

// A Combo unlike the initial one in every part's volume and in its name.
std::string storedCombo() {
    std::string data = initialCombo().data;
    for (int part = 0; part < kPartCount; ++part) {
        data[static_cast<std::size_t>(part * kComboSettingsPerPart + combo::kVolume)] =
            static_cast<char>(60 + part);
    }
    data.replace(kComboNameOffset, kNameLength, padName("Layered Keys"));
    return data;
}

struct ComboEntryRig : BulkRig {
    ComboEntryRig() : BulkRig(InstrumentModel::PolyVeltrix, false, SimTiming{}) {
        views.comboEditor = &origin;
        views.comboBank = &bank;
        // The instrument plays Combo B010, chosen on its panel before the editor started.
        sim.receive(msg::comboDump(1, 9, storedCombo()));
        sim.receive(msg::mainSettingsChange(mainsetting::kComboBank, 1));
        sim.receive(msg::mainSettingsChange(mainsetting::kComboSlot, 9));
    }
    [[nodiscard]] bool asked(std::uint8_t op) const { return !sentWith(op).empty(); }

    OriginEditor origin{log};
    MarkingBank bank{log};
};

TEST(ComboEntry, OnLineTheInstrumentsComboReplacesTheInitialOneOnceItHasCrossedTheCable) {
    ComboEntryRig rig;
    EXPECT_EQ(rig.stores.combo.comboEditBufferData(), initialCombo().data);

    rig.stores.combo.switchMode(1);
    // Nothing has come back yet: the initial Combo is shown as what it is.
    EXPECT_EQ(rig.origin.notice, kComboNotFromInstrument);
    EXPECT_EQ(rig.origin.slot, "");
    EXPECT_EQ(rig.bank.marked, std::make_pair(-1, -1));
    EXPECT_FALSE(rig.stores.combo.shownSlot());

    // The Main Settings have answered and the Combo is asked for: still not here.
    while (!rig.asked(opcode::kRequestCombo) && !rig.link->idle()) {
        rig.scheduler.advance(1);
    }
    ASSERT_EQ(rig.sentWith(opcode::kRequestCombo).size(), 1U);
    EXPECT_EQ(rig.sentWith(opcode::kRequestCombo)[0].bytes, msg::requestCombo(1, 9));
    EXPECT_EQ(rig.origin.notice, kComboNotFromInstrument);
    EXPECT_EQ(rig.stores.combo.comboEditBufferData(), initialCombo().data);

    rig.scheduler.runUntilIdle();
    ASSERT_TRUE(rig.link->idle());
    EXPECT_EQ(rig.stores.combo.comboEditBufferData(), storedCombo());
    EXPECT_EQ(rig.origin.slot, "  B010");
    EXPECT_EQ(rig.origin.notice, "");
    EXPECT_EQ(rig.bank.marked, std::make_pair(1, 9));
    EXPECT_EQ(rig.stores.combo.shownSlot(), (ComboSlotRef{1, 9}));

    // Combo mode set again (the Edit button) asks nothing more.
    const std::size_t before = rig.wire.size();
    rig.stores.combo.switchMode(1);
    rig.scheduler.runUntilIdle();
    EXPECT_FALSE(std::any_of(
        rig.wire.begin() + static_cast<std::ptrdiff_t>(before), rig.wire.end(), [](const Sent& s) {
            return s.bytes.size() > 4 && (s.bytes[4] == opcode::kRequestMainSettings ||
                                          s.bytes[4] == opcode::kRequestCombo);
        }));
}

TEST(ComboEntry, OffLineTheInitialComboIsShownWithoutASlotAndNothingIsAsked) {
    ComboEntryRig rig;
    rig.data.state.offlineEditing = true;
    rig.stores.combo.switchMode(1);
    rig.scheduler.runUntilIdle();
    EXPECT_FALSE(rig.asked(opcode::kRequestMainSettings));
    EXPECT_FALSE(rig.asked(opcode::kRequestCombo));
    EXPECT_EQ(rig.origin.notice, kComboNotFromInstrument);
    EXPECT_EQ(rig.origin.slot, "");
    EXPECT_EQ(rig.bank.marked, std::make_pair(-1, -1));
    EXPECT_EQ(rig.stores.combo.comboEditBufferData(), initialCombo().data);
}

// A Combo the editor already holds (edited and sent, loaded, or received) is what the
// instrument plays too: entering Combo mode keeps it and asks for nothing.
TEST(ComboEntry, AComboTheEditorAlreadyHoldsIsKept) {
    ComboEntryRig rig;
    rig.stores.combo.applyComboValue(2, combo::kVolume, 33);
    rig.scheduler.runUntilIdle();
    rig.stores.combo.switchMode(1);
    rig.scheduler.runUntilIdle();
    EXPECT_FALSE(rig.asked(opcode::kRequestMainSettings));
    EXPECT_FALSE(rig.asked(opcode::kRequestCombo));
    EXPECT_EQ(rig.data.comboEditBuffer[2][combo::kVolume], 33);
    EXPECT_EQ(rig.sim.comboEditBuffer()[2][combo::kVolume], 33);
}

// A Main Settings dump that arrives for another reason (the Main Settings window asks on every
// activation) fetches no Combo.
TEST(ComboEntry, MainSettingsOutsideComboEntryFetchNoCombo) {
    ComboEntryRig rig;
    rig.stores.mainSettings.requestMainSettings();
    rig.scheduler.runUntilIdle();
    EXPECT_TRUE(rig.asked(opcode::kRequestMainSettings));
    EXPECT_FALSE(rig.asked(opcode::kRequestCombo));
}

} // namespace
} // namespace veltrix::testing
