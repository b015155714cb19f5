// A name the instrument cannot hold as it is comes back changed: sent from the editor over the
// cable, read back by a comparison or by a transmit's verification, it is a difference, not
// "identical". Names it can hold compare equal.

#include <gtest/gtest.h>

#include "instrument/name_characters.h"
#include "midi/instrument_compare.h"
#include "midi/scratch_fetch.h"
#include "tests/unit/midi/bulk_test_rig.h"

namespace veltrix::testing {
namespace {

struct NameCase {
    const char* what;
    std::string name;
    bool differs;
};

const NameCase kNames[] = {
    {"plain", padName("Warm Pad"), false},
    {"tilde and signs", padName("~Pad #2 (soft)~"), false},
    {"accented", padName("Caf\xE9 Strings"), true},
    {"tab", padName("Lead\tTone"), true},
    {"end of message byte", padName("Split\xF7Here"), true},
};

TEST(StoredNames, ComparisonWithTheInstrumentReportsANameThatChangedOnTheWay) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.what);
        BulkRig r(InstrumentModel::PolyVeltrix, false, SimTiming{});
        r.sim.copyMemoryTo(r.data);
        // Written from the editor, as a rename sends it.
        r.stores.program.renameProgramSlot(c.name, 2, 40);
        ComboRecord combo = r.data.comboBanks[0][3];
        combo.name = c.name;
        combo.data.replace(kComboNameOffset, kNameLength, c.name);
        r.stores.combo.writeComboToSlot(combo, 0, 3);
        r.scheduler.runUntilIdle();

        const std::vector<FetchItem> items = {{FetchKind::Program, 2, 40},
                                              {FetchKind::Combo, 0, 3}};
        ScratchFetch fetch(r.ctx, r.scheduler, r.dispatcher);
        bool complete = false;
        fetch.onFinished = [&](bool ok) { complete = ok; };
        fetch.start(items, pacingIntervalMs(0));
        r.scheduler.runUntilIdle();
        ASSERT_TRUE(complete) << fetch.status();
        EXPECT_EQ(fetch.memory().program(2, 40).name, nameAsStored(c.name));
        EXPECT_EQ(fetch.memory().combo(0, 3).name, nameAsStored(c.name));

        const auto rows = differingSlots(r.data, fetch.memory(), items);
        ASSERT_EQ(rows.size(), c.differs ? 2U : 0U);
        for (const SlotDifference& d : rows) {
            EXPECT_TRUE(d.nameDiffers);
            EXPECT_EQ(differenceText(d), "name only");
        }
        // The editor keeps the name as it was given.
        EXPECT_EQ(r.data.programBanks[2][40].name, c.name);
    }
}

TEST(StoredNames, SendingANameSaysWhatTheInstrumentStores) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.what);
        BulkRig r;
        r.stores.program.renameProgramSlot(c.name, 1, 2);
        const std::string& said = r.status.fieldA;
        const std::string notice = "The instrument stores the name as \"";
        if (c.differs) {
            EXPECT_EQ(said.rfind(notice, 0), 0U) << said;
            const std::string stored = nameAsStored(c.name);
            EXPECT_NE(said.find(stored.substr(0, stored.find_last_not_of(' ') + 1)),
                      std::string::npos)
                << said;
        } else {
            EXPECT_EQ(said.find(notice), std::string::npos) << said;
        }
    }
}

} // namespace
} // namespace veltrix::testing
