/*
 * Checks what a compare fetches and how its results are settled. compareItems turns a choice and a
 * model into a list of FetchItems, and itemsText sums that list up in words. A ScratchFetch reads
 * those slots from the simulated instrument into its own memory, and differingSlots sets the
 * editor's data against that memory. takeFromInstrument, sendToInstrument and readBackInto each
 * settle a differing slot in one direction, so a row leaves the table only once both sides hold
 * the same values.
 */
#include "midi/instrument_compare.h"

#include <gtest/gtest.h>

#include "tests/unit/midi/bulk_test_rig.h"

namespace veltrix {
namespace {

using testing::BulkRig;

TEST(InstrumentCompare, WhatEachChoiceFetchesByModel) {
    struct Case {
        CompareChoice choice;
        InstrumentModel model;
        std::size_t items;
        std::string text;
    };
    // Everything adds up the model's other choices: 512 + 384 + 32 = 928 on the Poly-Veltrix. The
    // Veltrix gets no Combos (0 items, empty text), so it has 512 + 32 = 544.
    const Case cases[] = {
        {{CompareWhat::ProgramBank, 2}, InstrumentModel::Veltrix, 128, "128 Programs"},
        {{CompareWhat::AllPrograms, 0}, InstrumentModel::PolyVeltrix, 512, "512 Programs"},
        {{CompareWhat::Combos, 0}, InstrumentModel::PolyVeltrix, 384, "384 Combos"},
        {{CompareWhat::Combos, 0}, InstrumentModel::Veltrix, 0, ""},
        {{CompareWhat::WaveShapes, 0}, InstrumentModel::Veltrix, 32, "32 Wave Shapes"},
        {{CompareWhat::Everything, 0},
         InstrumentModel::PolyVeltrix,
         928,
         "512 Programs, 384 Combos and 32 Wave Shapes"},
        {{CompareWhat::Everything, 0},
         InstrumentModel::Veltrix,
         544,
         "512 Programs and 32 Wave Shapes"},
    };
    for (const Case& c : cases) {
        const auto items = compareItems(c.choice, c.model);
        EXPECT_EQ(items.size(), c.items) << c.text;
        EXPECT_EQ(itemsText(items), c.text);
    }
    // The choice's second field becomes the item's bank, and that bank's list starts at slot 0.
    EXPECT_EQ(compareItems({CompareWhat::ProgramBank, 2}, InstrumentModel::Veltrix).front(),
              (FetchItem{FetchKind::Program, 2, 0}));
}

TEST(InstrumentCompare, CombosAndWavesDifferSettleEitherWayAndStayOutOfTheTables) {
    BulkRig r;
    // Starting from the simulator's memory, only the edits below can differ; Combo 1/8 stays equal
    // and so drops out of the rows.
    r.sim.copyMemoryTo(r.data);
    ScratchFetch fetch(r.ctx, r.scheduler, r.dispatcher);
    const std::vector<FetchItem> items = {{FetchKind::Combo, 1, 7},
                                          {FetchKind::Combo, 1, 8},
                                          {FetchKind::Wave, 0, 100},
                                          {FetchKind::Program, 3, 127}};
    r.data.comboBanks[1][7].data[combo::kVolume] = 3;
    std::string& wave = r.data.waveShapes[100];
    wave[0] = static_cast<char>(wave[0] + 1);
    wave[10] = static_cast<char>(wave[10] + 1);
    r.data.programBanks[3][127].name = padName("Renamed");
    const InstrumentData& d = r.data;
    const ComboBanks combosBefore = d.comboBanks;

    bool complete = false;
    fetch.onFinished = [&](bool ok) { complete = ok; };
    fetch.start(items, pacingIntervalMs(0));
    r.scheduler.runUntilIdle();
    ASSERT_TRUE(complete) << fetch.status();
    EXPECT_EQ(d.comboBanks, combosBefore) << "the fetch keeps to scratch memory";

    // Three rows: the Combo whose volume changed (one setting), the wave with two bumped points,
    // and the Program whose data matches but whose name differs.
    auto rows = differingSlots(d, fetch.memory(), items);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(describeFetchItem(rows[0].item), "Combo B008");
    EXPECT_EQ(differenceText(rows[0]), "1 setting");
    EXPECT_EQ(describeFetchItem(rows[1].item), "Wave Shape U-05");
    EXPECT_EQ(differenceText(rows[1]), "2 points");
    EXPECT_EQ(differenceText(rows[2]), "name only");

    // Taking copies the fetched Combo into the editor data, so that row settles at once.
    takeFromInstrument(r.ctx, r.stores, fetch.memory(), rows[0].item);
    EXPECT_EQ(d.comboBanks[1][7], r.sim.combo(1, 7));
    const std::vector<FetchItem> sent = {rows[1].item, rows[2].item};
    for (const FetchItem& i : sent) {
        ASSERT_TRUE(sendToInstrument(r.ctx, r.stores, i));
    }
    r.scheduler.runUntilIdle();
    EXPECT_EQ(r.sim.userWave(100), d.waveShapes[100]);
    EXPECT_EQ(r.sim.program(3, 127).name, padName("Renamed"));
    // Sending changes the instrument, not the scratch memory, so the wave and Program rows stay
    // until their slots are read again.
    EXPECT_EQ(differingSlots(d, fetch.memory(), items).size(), 2U)
        << "a slot sent is not taken as settled before it is read back";

    ScratchFetch readBack(r.ctx, r.scheduler, r.dispatcher);
    readBack.start(sent, pacingIntervalMs(0));
    r.scheduler.runUntilIdle();
    ASSERT_EQ(readBack.done(), 2);
    // Merging the read-back slots into the first fetch's memory is what lets both sent rows
    // settle.
    readBackInto(fetch.memory(), readBack.memory(), sent);
    EXPECT_TRUE(differingSlots(d, fetch.memory(), items).empty());
}

} // namespace
} // namespace veltrix
