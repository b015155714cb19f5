/*
 * Tests ComboStore against a test Editor whose recording views log each refresh and whose port
 * records each sent message. A Combo value set by the user is stored in the Combo edit buffer,
 * refreshed by kind and sent as one change. Values received from the instrument are marked by
 * displayOnly and are not sent back. Mode switches, part selection, received dumps, bulk receives,
 * sending a whole Combo, renaming and offline writes are each checked through the log, the data
 * and the port.
 */
#include "instrument/combo_store.h"

#include <gtest/gtest.h>

#include "instrument/codec.h"
#include "instrument/messages.h"
#include "recording_views.h"

namespace veltrix {
namespace {

using testing::Editor;

// Keeps only the Combo editor's log lines.
std::vector<std::string> comboLines(const testing::Log& log) {
    return log.with("combo.");
}

// Parts count from 0, while labels show "Chn:" plus one. Each setting refreshes its grid cell,
// zone or velocity line and the label. Poly Voices 4 reads MONO. Program slot 5 reads 006 and also
// shows that slot's name from bank 0.
TEST(ComboStore, SettingRefreshesByKind) {
    struct Case {
        int part;
        int setting;
        int value;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {2, combo::kTranspose, 36, {"combo.cell 2 21 --", "combo.label Chn: 3 - Transpose -> --"}},
        {0,
         combo::kPolyVoices,
         4,
         {"combo.cell 0 7 MONO", "combo.label Chn: 1 - No. of Poly Voices -> MONO"}},
        {1,
         combo::kProgramSlot,
         5,
         {"combo.cell 1 2 006", "combo.cell 1 3 Slot A006 name",
          "combo.label Chn: 2 - Program -> 006"}},
        {3, combo::kLowKey, 60, {"combo.zone 0 3 60", "combo.label Chn: 4 - Low Key -> C3"}},
        {3, combo::kHighKey, 72, {"combo.zone 1 3 72", "combo.label Chn: 4 - High Key -> C4"}},
        {0,
         combo::kLowVelocity,
         10,
         {"combo.vel 0 0 10", "combo.label Chn: 1 - Low Velocity -> 10"}},
        {0,
         combo::kHighVelocity,
         99,
         {"combo.vel 1 0 99", "combo.label Chn: 1 - High Velocity -> 99"}},
    };
    for (const Case& c : cases) {
        Editor e;
        e.data.programBanks[0][5].name = "Slot A006 name";
        e.stores.combo.applyComboValue(c.part, c.setting, c.value);
        EXPECT_EQ(comboLines(e.log), c.expected) << "setting " << c.setting;
        EXPECT_EQ(e.data.comboEditBuffer[c.part][c.setting], c.value);
        // Each value is sent as exactly one Combo change.
        EXPECT_EQ(e.port.sent, std::vector<Bytes>{msg::comboChange(c.part, c.setting, c.value)});
    }
}

TEST(ComboStore, TransposeOfPartThreeCarriesFortyOne) {
    Editor e;
    e.stores.combo.applyComboValue(2, combo::kTranspose, 36);
    // The setting byte 41 is 16 × part 2 + Transpose 9. The value 36 goes as the nibbles 4 and 2,
    // since 36 = 4 + 2 × 16.
    EXPECT_EQ(e.port.sent, (std::vector<Bytes>{Bytes{0xF0, 1, 0x20, 1, 0x2A, 41, 4, 2, 0xF7}}));
}

// Only the selected setting logs its value. Its slider moves only when the value came from the
// instrument (displayOnly); otherwise both changes are sent and nothing moves the slider.
TEST(ComboStore, SelectedSettingMovesTheSliderOnlyForReceivedValues) {
    for (const bool displayOnly : {false, true}) {
        Editor e;
        e.comboEditor.selected = combo::kVolume;
        e.state().displayOnly = displayOnly;
        e.stores.combo.applyComboValue(1, combo::kVolume, 80);
        e.stores.combo.applyComboValue(1, combo::kTempo, 120); // not the selected one
        EXPECT_TRUE(e.log.has("combo.value 1 80"));
        EXPECT_EQ(e.log.has("combo.slider 1 80"), displayOnly);
        EXPECT_EQ(e.log.with("combo.value").size(), 1U);
        EXPECT_EQ(e.port.sent.size(), displayOnly ? 0U : 2U);
    }
}

// Name characters live in row 4 of the Combo edit buffer, after the four parts.
TEST(ComboStore, NameCharactersAreStoredAndSentWithoutGridRefresh) {
    Editor e;
    e.stores.combo.applyComboValue(kComboNameSection, 3, 'Q');
    EXPECT_EQ(e.data.comboEditBuffer[4][3], 'Q');
    EXPECT_TRUE(comboLines(e.log).empty());
    ASSERT_EQ(e.port.sent.size(), 1U);
    // Index 67 is 16 × 4 + 3, the name row followed by character 3.
    EXPECT_EQ(e.port.sent[0][5], 67); // 16 x 4 + 3
}

// Selecting a part as the user sends the part selection and moves the marker. It then redraws
// every parameter and step window from that part's edit buffer, and shows the name of the Program
// its bank and slot point to. displayOnly ends up cleared.
TEST(ComboStore, SelectPartByUserSendsAndRefillsTheEditingWindows) {
    Editor e;
    e.enterComboMode(0);
    e.data.editBuffers[2] = editBufferFromData(testing::sampleProgram(5));
    e.data.comboEditBuffer[2][combo::kProgramBank] = 1;
    e.data.comboEditBuffer[2][combo::kProgramSlot] = 9;
    e.data.programBanks[1][9].name = "Part Three Prog ";
    e.stores.combo.selectPart(2);

    EXPECT_EQ(e.state().currentPart, 2);
    EXPECT_EQ(e.port.sent, std::vector<Bytes>{msg::selectComboPart(2)});
    EXPECT_TRUE(e.log.has("combo.marker 2"));
    EXPECT_EQ(e.log.with("editor.parameter").size(),
              static_cast<std::size_t>(kProgramParameterCount));
    EXPECT_EQ(e.log.with("editor.step").size(), static_cast<std::size_t>(kStepCount));
    EXPECT_TRUE(e.log.has("editor.parameter 1 12 display"));
    EXPECT_TRUE(e.log.has("editor.name [Part Three Prog ]"));
    EXPECT_FALSE(e.state().displayOnly);
}

// With displayOnly set, a mode switch sends nothing and resets the current part to 0.
TEST(ComboStore, ModeAndPartChangesFromTheInstrumentSendNothing) {
    Editor e;
    e.enterComboMode(3);
    e.state().displayOnly = true;
    e.stores.combo.switchMode(0);
    EXPECT_EQ(e.state().comboMode, 0);
    EXPECT_EQ(e.state().currentPart, 0);
    EXPECT_TRUE(e.port.sent.empty());
    EXPECT_TRUE(e.log.has("main.mode 0"));
    EXPECT_TRUE(e.state().displayOnly); // left as the caller set it
}

// Leaving Combo mode sends the part 0 selection first, then the mode message.
TEST(ComboStore, UserModeSwitchSendsPartThenMode) {
    Editor e;
    e.enterComboMode(1);
    e.stores.combo.switchMode(0);
    EXPECT_EQ(e.port.sent,
              (std::vector<Bytes>{msg::selectComboPart(0), Bytes{0xF0, 1, 0x20, 1, 0x30, 0xF7}}));
    e.port.sent.clear();
    e.stores.combo.switchMode(1);
    // Entering Combo mode then asks which Combo the instrument plays.
    EXPECT_EQ(e.port.sent, (std::vector<Bytes>{Bytes{0xF0, 1, 0x20, 1, 0x31, 0xF7},
                                               msg::requestMainSettings()}));
    EXPECT_EQ(e.log.with("main.mode"), (std::vector<std::string>{"main.mode 0", "main.mode 1"}));
}

// A Combo whose parts play A001, B010, an empty slot, and D128.
ComboRecord sampleCombo() {
    ComboRecord c = initialCombo();
    const int banks[] = {0, 1, 2, 3};
    const int slots[] = {0, 9, 50, 127};
    for (int p = 0; p < kPartCount; ++p) {
        c.data[static_cast<std::size_t>(16 * p + combo::kProgramBank)] =
            static_cast<char>(banks[p]);
        c.data[static_cast<std::size_t>(16 * p + combo::kProgramSlot)] =
            static_cast<char>(slots[p]);
    }
    c.data.replace(kComboNameOffset, kNameLength, "Big Split Combo ");
    c.name = "Big Split Combo ";
    return c;
}

// A received Combo is stored in its bank slot and in the Combo edit buffer. Each part's edit
// buffer is loaded from the editor's own banks, and an empty slot leaves its buffer alone. Bank 2,
// slot 4 is shown as C005, and part 1 becomes current.
TEST(ComboStore, ReceivedComboLoadsPartsFromTheEditorsOwnBanks) {
    Editor e;
    e.enterComboMode(2);
    e.data.programBanks[0][0].data = testing::sampleProgram(1);
    e.data.programBanks[1][9].data = testing::sampleProgram(2);
    e.data.programBanks[3][127].data = testing::sampleProgram(4);
    e.data.editBuffers[2][0] = 55; // part 3's slot is empty: its buffer stays
    e.state().displayOnly = true;
    const ComboRecord c = sampleCombo();
    e.stores.combo.receiveComboDump(msg::comboDump(2, 4, c.data));

    EXPECT_TRUE(e.port.sent.empty());
    EXPECT_EQ(e.state().currentComboBank, 2);
    EXPECT_EQ(e.state().currentComboSlot, 4);
    EXPECT_EQ(e.data.comboBanks[2][4].data, c.data);
    EXPECT_EQ(e.data.comboBanks[2][4].name, "Big Split Combo ");
    EXPECT_EQ(dataFromComboEditBuffer(e.data.comboEditBuffer), c.data);
    EXPECT_EQ(dataFromEditBuffer(e.data.editBuffers[0]), testing::sampleProgram(1));
    EXPECT_EQ(dataFromEditBuffer(e.data.editBuffers[1]), testing::sampleProgram(2));
    EXPECT_EQ(e.data.editBuffers[2][0], 55);
    EXPECT_EQ(dataFromEditBuffer(e.data.editBuffers[3]), testing::sampleProgram(4));
    EXPECT_EQ(e.state().currentPart, 0);
    EXPECT_TRUE(e.log.has("cmbb.row 2 4 [Big Split Combo ]"));
    EXPECT_TRUE(e.log.has("combo.slot [  C005] [Big Split Combo ]"));
    EXPECT_TRUE(e.log.has("editor.parameter 0 1 display")); // part 1's Program is shown
}

// The first message is 98 bytes and the second has an extra byte, so neither is used. Nothing is
// logged and no stored data changes.
TEST(ComboStore, ComboDumpsThatAreNotUsed) {
    const ComboRecord c = sampleCombo();
    Bytes editBufferDump = msg::comboDump(0, 0, c.data);
    editBufferDump.erase(editBufferDump.begin() + 5, editBufferDump.begin() + 7); // 98 bytes
    Bytes wrong = msg::comboDump(0, 0, c.data);
    wrong.insert(wrong.begin() + 20, 0);
    for (const Bytes& m : {editBufferDump, wrong}) {
        Editor e;
        e.state().displayOnly = true;
        e.stores.combo.receiveComboDump(m);
        EXPECT_TRUE(e.log.lines.empty());
        EXPECT_EQ(e.data.comboEditBuffer, comboEditBufferFromData(initialCombo().data));
        EXPECT_TRUE(e.data.comboBanks[0][0].isEmpty());
    }
}

// During a bulk transfer, the Combo goes only into its bank slot: the row is redrawn and progress
// is reported. The current Combo and the edit buffer stay as they were.
TEST(ComboStore, ComboDuringABulkReceiveIsStoredAndReported) {
    Editor e;
    e.views.bulkReceive = &e.bulkReceive;
    e.state().bulkTransfer = true;
    e.state().displayOnly = true;
    const ComboRecord c = sampleCombo();
    e.stores.combo.receiveComboDump(msg::comboDump(1, 127, c.data));
    EXPECT_EQ(e.data.comboBanks[1][127].data, c.data);
    EXPECT_EQ(e.data.comboBanks[1][127].name, "Big Split Combo ");
    EXPECT_EQ(e.log.lines,
              (std::vector<std::string>{"cmbb.row 1 127 [Big Split Combo ]", "bulk.combo 1 127"}));
    EXPECT_EQ(e.state().currentComboBank, 0);
    EXPECT_EQ(e.data.comboEditBuffer, comboEditBufferFromData(initialCombo().data));
}

// In every case sendCombo loads the Combo into the edit buffer, refreshes the editor and shows the
// given name padded to 16 characters. It sends nothing unless the editor is in Combo mode and
// on-line.
TEST(ComboStore, SendComboSendsOnlyInComboModeButAlwaysLoadsTheCombo) {
    const ComboRecord c = sampleCombo();
    struct Case {
        const char* what;
        bool comboMode;
        bool offline;
    };
    for (const Case& k : {Case{"Program mode", false, false}, Case{"off-line", true, true},
                          Case{"off-line in Program mode", false, true}}) {
        Editor e;
        if (k.comboMode) {
            e.enterComboMode(0);
        }
        e.state().offlineEditing = k.offline;
        e.port.sent.clear();
        e.stores.combo.sendCombo(c.data, "Shown");
        EXPECT_EQ(e.log.with("combo.name"),
                  std::vector<std::string>{"combo.name [Shown           ]"})
            << k.what;
        EXPECT_TRUE(e.port.sent.empty()) << k.what;
        EXPECT_EQ(dataFromComboEditBuffer(e.data.comboEditBuffer), c.data) << k.what;
        EXPECT_TRUE(e.log.has("combo.cell 2 21 --")) << k.what << ": the editor shows it";
        EXPECT_FALSE(e.state().displayOnly) << k.what;
    }

    // In Combo mode, on-line, every data byte goes as its own change in order, so message 41 is
    // part 2's Transpose.
    Editor comboMode;
    comboMode.enterComboMode(0);
    comboMode.stores.combo.sendCombo(c.data, "Shown");
    ASSERT_EQ(comboMode.port.sent.size(), static_cast<std::size_t>(kComboDataSize));
    EXPECT_EQ(comboMode.port.sent[41], msg::comboChange(2, 9, 36));
    EXPECT_EQ(dataFromComboEditBuffer(comboMode.data.comboEditBuffer), c.data);
}

// The name is cut to 16 characters and written both to the record's name and into its data at the
// name offset. One full Combo dump of the renamed record is then sent.
TEST(ComboStore, RenameKeepsNameAndDataInStepAndSendsOneDump) {
    Editor e;
    e.data.comboBanks[0][4] = initialCombo();
    e.stores.combo.renameComboSlot("Twenty Characters!!!", 0, 4);
    const ComboRecord& r = e.data.comboBanks[0][4];
    EXPECT_EQ(r.name, "Twenty Character");
    EXPECT_EQ(r.data.substr(kComboNameOffset), "Twenty Character");
    ASSERT_EQ(e.port.sent.size(), 1U);
    EXPECT_EQ(e.port.sent[0].size(), msglen::kComboDump);
    EXPECT_EQ(e.port.sent[0], msg::comboDump(0, 4, r.data));
    EXPECT_TRUE(e.log.has("cmbb.row 0 4 [Twenty Character]"));
}

// Offline, writing to a slot stores the record and redraws its row without sending anything.
TEST(ComboStore, WriteToSlotOfflineStoresOnly) {
    Editor e;
    e.state().offlineEditing = true;
    e.stores.combo.writeComboToSlot(sampleCombo(), 2, 0);
    EXPECT_EQ(e.data.comboBanks[2][0].data, sampleCombo().data);
    EXPECT_TRUE(e.log.has("cmbb.row 2 0 [Big Split Combo ]"));
    EXPECT_TRUE(e.port.sent.empty());
}

} // namespace
} // namespace veltrix
