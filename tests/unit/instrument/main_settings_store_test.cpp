/*
 * Checks how MainSettingsStore applies one main setting or a whole received dump. Every value is
 * stored and shown in the form its field uses, and it is sent to the instrument only when
 * DisplayOnly is off. Values from the instrument arrive with DisplayOnly on, and only then are
 * sliders and checkboxes also moved, because no user control already shows them. The Editor
 * fixture records window updates as log lines and outgoing messages on its port, so each case
 * compares those two records.
 */
#include "instrument/main_settings_store.h"

#include <gtest/gtest.h>

#include "instrument/messages.h"
#include "recording_views.h"

namespace veltrix {
namespace {

using testing::Editor;

// A received dump: header, opcode 15, each value as low then high nibble, F7.
Bytes dump(const std::vector<int>& values) {
    // For example, 200 goes out as 8 then 12, since 200 = 8 + 12 * 16.
    Bytes m = {0xF0, 1, 0x20, 1, opcode::kMainSettingsDump};
    for (int v : values) {
        m.push_back(static_cast<std::uint8_t>(v % 16));
        m.push_back(static_cast<std::uint8_t>(v / 16));
    }
    m.push_back(0xF7);
    return m;
}

TEST(MainSettingsStore, ValuesShownInTheirOwnForm) {
    struct Case {
        int index;
        int value;
        std::vector<std::string> userEdit;       // DisplayOnly off
        std::vector<std::string> fromInstrument; // DisplayOnly on
    };
    // Several fields shift the raw value for display: setting 3 shows 36 as 0 and 0 as -36,
    // setting 11 shows 50 as 0, and settings 0 and 16 count from one.
    const Case cases[] = {
        {0, 4, {"glb.text 0 005"}, {"glb.text 0 005", "glb.slider 0 4"}},
        {2, 100, {"glb.text 2 100"}, {"glb.text 2 100", "glb.slider 2 100"}},
        {3, 36, {"glb.text 3 0"}, {"glb.text 3 0", "glb.slider 3 36"}},
        {3, 0, {"glb.text 3 -36"}, {"glb.text 3 -36", "glb.slider 3 0"}},
        {4, 120, {"glb.text 4 120 BPM"}, {"glb.text 4 120 BPM", "glb.slider 4 120"}},
        {5, 12, {"glb.text 5 1/64 Notes triplets"}, {"glb.text 5 1/64 Notes triplets"}},
        {5, 13, {}, {}}, // no such entry: the field is left alone
        {6, 1, {}, {"glb.check 6 1"}},
        {7, 4, {"glb.text 7 EXTERNAL-SEQENCER"}, {"glb.text 7 EXTERNAL-SEQENCER"}},
        {8, 0, {}, {"glb.check 8 0"}},
        {9, 2, {"glb.text 9 MIDI NOTE ECHOED"}, {"glb.text 9 MIDI NOTE ECHOED"}},
        {10, 4, {"glb.text 10 12 dB"}, {"glb.text 10 12 dB", "glb.slider 10 4"}},
        {11, 50, {"glb.text 11 0"}, {"glb.text 11 0", "glb.slider 11 50"}},
        {12, 2, {"glb.text 12 ONLY MIDI PROGRAM"}, {"glb.text 12 ONLY MIDI PROGRAM"}},
        {13, 3, {"glb.text 13 ONLY PARAMETERS"}, {"glb.text 13 ONLY PARAMETERS"}},
        {14,
         0,
         {"glb.text 14 ALL CHN", "ccemu.channel ALL CHN"},
         {"glb.text 14 ALL CHN", "ccemu.channel ALL CHN", "glb.slider 14 0"}},
        {14,
         5,
         {"glb.text 14 5 Chn.", "ccemu.channel 5 Chn."},
         {"glb.text 14 5 Chn.", "ccemu.channel 5 Chn.", "glb.slider 14 5"}},
        {15, 9, {}, {}},
        {16, 127, {"glb.text 16 128"}, {"glb.text 16 128", "glb.slider 16 127"}},
        {1, 2, {"sndb.bank 2", "glb.programbank 2"}, {"sndb.bank 2", "glb.programbank 2"}},
        {17, 1, {"cmbb.bank 1", "glb.combobank 1"}, {"cmbb.bank 1", "glb.combobank 1"}},
    };
    for (const Case& c : cases) {
        for (const bool displayOnly : {false, true}) {
            Editor e;
            e.state().displayOnly = displayOnly;
            e.stores.mainSettings.applyValue(c.index, c.value);
            // A user edit writes only text, because the user's own slider or checkbox already
            // holds the value, so settings 6, 8 and 15 log nothing then.
            EXPECT_EQ(e.log.lines, displayOnly ? c.fromInstrument : c.userEdit)
                << "index " << c.index << " value " << c.value << " displayOnly " << displayOnly;
            // The value is stored even when no text matches, as with setting 5 at 13.
            EXPECT_EQ(e.data.mainSettings[c.index], c.value);
            const std::vector<Bytes> sent =
                displayOnly ? std::vector<Bytes>{}
                            : std::vector<Bytes>{msg::mainSettingsChange(c.index, c.value)};
            EXPECT_EQ(e.port.sent, sent) << "index " << c.index;
        }
    }
}

TEST(MainSettingsStore, SelectionFollowsSlotsOnlyForUserEditsAndBanksAlways) {
    Editor user;
    user.stores.mainSettings.applyValue(0, 33);
    user.stores.mainSettings.applyValue(16, 44);
    user.stores.mainSettings.applyValue(1, 3);
    user.stores.mainSettings.applyValue(17, 2);
    EXPECT_EQ(user.state().currentProgramSlot, 33);
    EXPECT_EQ(user.state().currentComboSlot, 44);
    EXPECT_EQ(user.state().currentProgramBank, 3);
    EXPECT_EQ(user.state().currentComboBank, 2);

    Editor received;
    received.state().displayOnly = true;
    received.stores.mainSettings.receiveDump(
        dump({33, 3, 80, 36, 120, 0, 0, 0, 0, 0, 0, 50, 0, 0, 7, 0, 44, 2}));
    EXPECT_EQ(received.state().currentProgramSlot, 0);
    EXPECT_EQ(received.state().currentComboSlot, 0);
    EXPECT_EQ(received.state().currentProgramBank, 3);
    EXPECT_EQ(received.state().currentComboBank, 2);
    EXPECT_TRUE(received.log.has("glb.slider 0 33"));
    // The main MIDI channel is read from setting 14.
    EXPECT_EQ(received.stores.mainSettings.mainMidiChannel(), 7);
}

TEST(MainSettingsStore, BankOutsideTheTablesKeepsTheSelection) {
    Editor e;
    e.state().currentProgramBank = 1;
    // Bank values that match no table, program bank 9 and combo bank 3 here, leave the current
    // banks as they were.
    e.stores.mainSettings.applyValue(1, 9);
    e.stores.mainSettings.applyValue(17, 3);
    EXPECT_EQ(e.state().currentProgramBank, 1);
    EXPECT_EQ(e.state().currentComboBank, 0);
    EXPECT_EQ(e.port.sent.size(), 2U); // still stored and sent
}

// With either model, an 18-value dump (42 bytes) and a 16-value dump (38 bytes) are both taken,
// and any other length is dropped without touching a value.
TEST(MainSettingsStore, DumpsByLength) {
    std::vector<int> values18(18);
    for (int i = 0; i < 18; ++i) {
        values18[static_cast<std::size_t>(i)] = i + 20;
    }
    values18[14] = 200; // both nibbles matter
    const std::vector<int> values16(values18.begin(), values18.begin() + 16);
    Bytes forty = dump(values18);
    // Cutting the 42-byte dump to 40 bytes leaves a length between the two accepted ones.
    forty.resize(40);

    struct Case {
        const char* what;
        Bytes message;
        int applied;
    };
    const Case cases[] = {
        {"Poly-Veltrix", dump(values18), 18},
        {"Veltrix", dump(values16), 16},
        {"40 bytes", forty, 0},
    };
    for (const InstrumentModel model : {InstrumentModel::Veltrix, InstrumentModel::PolyVeltrix}) {
        for (const Case& c : cases) {
            Editor e;
            e.state().instrumentModel = model;
            e.state().displayOnly = true;
            e.stores.mainSettings.receiveDump(c.message);
            for (int i = 0; i < 18; ++i) {
                EXPECT_EQ(e.data.mainSettings[i], i < c.applied ? values18[i] : 0)
                    << c.what << " index " << i;
            }
            // A received dump is never echoed back to the instrument.
            EXPECT_TRUE(e.port.sent.empty());
        }
    }
}

TEST(MainSettingsStore, ChannelTextSkipsAClosedSlidersWindow) {
    Editor e;
    e.ccSliders.open = false;
    e.stores.mainSettings.applyValue(14, 3);
    // The channel text goes to the CC sliders window only while it is open, but the channel itself
    // is still remembered.
    EXPECT_TRUE(e.log.with("ccemu").empty());
    EXPECT_EQ(e.stores.mainSettings.mainMidiChannel(), 3);
}

TEST(MainSettingsStore, RequestIsBuiltEvenOffline) {
    Editor e;
    e.state().offlineEditing = true;
    e.stores.mainSettings.requestMainSettings();
    EXPECT_TRUE(e.port.sent.empty());
    // The request is built and shown in status field A even though offline editing keeps it off
    // the port; opcode 14 shows as hex E.
    EXPECT_EQ(e.status.fieldA, " F0,1,20,1,E,F7");
}

} // namespace
} // namespace veltrix
