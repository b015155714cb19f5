/*
 * Tests per-object edit histories. Store edits record entries in ctx.history keyed by HistoryId,
 * and a gesture groups many changes into one entry. undoEdit and redoEdit put old values back in
 * the editor and send them to the simulated instrument. A knob turned on the instrument for the
 * current part, a loaded Program, a Main Settings dump and a pasted Combo each clear their
 * history. Part selection and solo/mute step stores leave it as it was.
 */
#include <gtest/gtest.h>

#include "instrument/undo_redo.h"
#include "tests/unit/midi/bulk_test_rig.h"

namespace veltrix {
namespace {

using testing::BulkRig;

// Parameter cell 16, used as the cell index in the edit buffers and seen in the editor log as
// "editor.parameter 16".
constexpr int kCutoff = 16;
constexpr HistoryId kProgram0{HistoryObject::Program, 0};
constexpr HistoryId kComboHistory{HistoryObject::Combo, 0};
constexpr HistoryId kMainHistory{HistoryObject::MainSettings, 0};

struct UndoRig : BulkRig {
    UndoRig() {
        // Edit buffers are then replaced by the instrument's own, part by part. Editor and
        // instrument start equal, so a whole-buffer comparison after undo is meaningful.
        sim.copyMemoryTo(data);
        // The editor starts from what the instrument plays.
        data.editBuffers = EditBuffers{};
        for (int part = 0; part < kPartCount; ++part) {
            data.editBuffers[part] = sim.editBuffer(part);
        }
    }
    // One user move: a press, the value, the release.
    void move(int parameter, int value) {
        // Every change between beginGesture and endGesture with the same token becomes one entry.
        const auto g = ctx.history.beginGesture();
        stores.program.applyParameter(state().currentPart, parameter, value);
        ctx.history.endGesture(g);
    }
    // Defaults to part 0's Program history.
    bool undo(HistoryId id = kProgram0) { return undoEdit(stores, ctx, id); }
    bool redo(HistoryId id = kProgram0) { return redoEdit(stores, ctx, id); }
    [[nodiscard]] int editor(int cell, int part = 0) const { return data.editBuffers[part][cell]; }
};

TEST(Undo, ThreeMovesTwoUndosLeaveTheFirstValueOnTheInstrumentAndRedoComesBack) {
    UndoRig r;
    const int before = r.editor(kCutoff);
    r.move(kCutoff, 10);
    r.move(kCutoff, 20);
    r.move(kCutoff, 30);
    EXPECT_EQ(undoCaption(r.ctx, kProgram0), "Undo " + r.ctx.catalogue.name(kCutoff));

    // Moves to 10, 20, 30; two undos leave 10, and the instrument's buffer matches the editor's.
    ASSERT_TRUE(r.undo());
    ASSERT_TRUE(r.undo());
    EXPECT_EQ(r.editor(kCutoff), 10);
    EXPECT_EQ(r.sim.editBuffer(0), r.data.editBuffers[0]);
    // The Program editor's slider follows the value put back.
    EXPECT_TRUE(r.log.has("editor.parameter 16 10 display"));

    // Redo brings back 20. Two more undos reach the starting value, and a third undo finds
    // nothing.
    ASSERT_TRUE(r.redo());
    EXPECT_EQ(r.editor(kCutoff), 20);
    EXPECT_EQ(r.sim.editBuffer(0)[kCutoff], 20);
    EXPECT_TRUE(r.undo());
    EXPECT_TRUE(r.undo());
    EXPECT_EQ(r.editor(kCutoff), before);
    EXPECT_FALSE(r.undo()) << "nothing older";
    EXPECT_EQ(undoCaption(r.ctx, kProgram0), "Undo");
    // A new edit after undoing drops what could have been redone.
    r.move(kCutoff, 5);
    EXPECT_FALSE(r.ctx.history.of(kProgram0).canRedo());
}

TEST(Undo, ADragOfFortyValuesIsOneEntryAndAStepRowIsOneEntry) {
    UndoRig r;
    const int before = r.editor(kCutoff);
    // Forty values in one gesture make one entry. A step row in a second gesture makes another,
    // captioned with the first step's name and the count of the rest.
    const auto drag = r.ctx.history.beginGesture();
    for (int v = 1; v <= 40; ++v) {
        r.stores.program.applyParameter(0, kCutoff, v);
    }
    r.ctx.history.endGesture(drag);
    const auto row = r.ctx.history.beginGesture();
    for (int s = 0; s < kStepsPerSequence; ++s) {
        r.stores.program.applyStep(0, s, 50);
    }
    r.ctx.history.endGesture(row);
    EXPECT_EQ(r.ctx.history.of(kProgram0).undoCount(), 2U);
    EXPECT_EQ(r.ctx.history.of(kProgram0).nextUndo().caption(),
              r.ctx.catalogue.name(kFirstStepParameter) + " and 15 more");

    ASSERT_TRUE(r.undo());
    ASSERT_TRUE(r.undo());
    EXPECT_EQ(r.editor(kCutoff), before);
    EXPECT_EQ(r.sim.editBuffer(0), r.data.editBuffers[0]);
    EXPECT_FALSE(r.undo());
}

TEST(Undo, KnobMoveOrLoadClearsOnlyThatHistorySoloMuteAndRefreshesAreNotEntries) {
    UndoRig r;
    r.state().comboMode = 1;
    // The instrument is switched to combo mode, then parts 0 and 1 each get a cutoff move, plus
    // one combo and one main-settings edit.
    r.sim.pressMode(1);
    r.scheduler.runUntilIdle();
    for (int part : {0, 1}) {
        r.stores.combo.selectPart(part);
        r.move(kCutoff, 40 + part);
    }
    r.stores.combo.applyComboValue(0, combo::kVolume, 90);
    r.stores.mainSettings.applyValue(mainsetting::kTempo, 130);

    // Part 1 is current; the instrument turns its cutoff knob.
    r.sim.turnParameter(kCutoff, 77);
    r.scheduler.runUntilIdle();
    EXPECT_EQ(r.editor(kCutoff, 1), 77);
    EXPECT_FALSE(r.ctx.history.of({HistoryObject::Program, 1}).canUndo());
    EXPECT_TRUE(r.ctx.history.of(kProgram0).canUndo());
    EXPECT_TRUE(r.ctx.history.of(kComboHistory).canUndo());
    EXPECT_TRUE(r.ctx.history.of(kMainHistory).canUndo());

    // Selecting a part refreshes every window with its own values: nothing is cleared.
    r.stores.combo.selectPart(0);
    EXPECT_TRUE(r.ctx.history.of(kProgram0).canUndo());
    // Solo and mute store steps without being edits.
    r.stores.program.storeStep(3, 0);
    // Still the single entry from part 0's move.
    EXPECT_EQ(r.ctx.history.of(kProgram0).undoCount(), 1U);

    // Another Program loaded into part 0 clears its history.
    r.stores.program.sendProgramToEditBuffer(r.data.programBanks[2][9].data, "Other", true);
    EXPECT_FALSE(r.ctx.history.of(kProgram0).canUndo());
}

TEST(Undo, ComboAndMainSettingsHistoriesWorkThroughTheirStores) {
    UndoRig r;
    r.state().comboMode = 1;
    const int volume = r.data.comboEditBuffer[2][combo::kVolume];
    // Part index 2 is captioned "Part 3". The undo sends a combo change carrying the old volume.
    r.stores.combo.applyComboValue(2, combo::kVolume, 11);
    EXPECT_EQ(undoCaption(r.ctx, kComboHistory),
              "Undo Part 3 " + r.ctx.catalogue.comboSetting(combo::kVolume).name);
    ASSERT_TRUE(r.undo(kComboHistory));
    EXPECT_EQ(r.data.comboEditBuffer[2][combo::kVolume], volume);
    EXPECT_EQ(r.out.lastMessage(), msg::comboChange(2, combo::kVolume, volume));
    EXPECT_EQ(redoCaption(r.ctx, kComboHistory),
              "Redo Part 3 " + r.ctx.catalogue.comboSetting(combo::kVolume).name);

    const int tempo = r.data.mainSettings[mainsetting::kTempo];
    r.stores.mainSettings.applyValue(mainsetting::kTempo, 140);
    EXPECT_EQ(undoCaption(r.ctx, kMainHistory), "Undo Tempo");
    ASSERT_TRUE(r.undo(kMainHistory));
    EXPECT_EQ(r.data.mainSettings[mainsetting::kTempo], tempo);
    EXPECT_EQ(r.sim.mainSettings()[mainsetting::kTempo], tempo);
    // A Main Settings dump from the instrument replaces the values: the history goes.
    r.stores.mainSettings.applyValue(mainsetting::kTempo, 141);
    r.stores.mainSettings.requestMainSettings();
    r.scheduler.runUntilIdle();
    EXPECT_FALSE(r.ctx.history.of(kMainHistory).canUndo());

    // Pasting a Combo loads it whole: no entry, and the old history goes.
    r.stores.combo.applyComboValue(1, combo::kTranspose, 40);
    r.stores.combo.sendCombo(r.data.comboBanks[1][3].data, r.data.comboBanks[1][3].name);
    EXPECT_FALSE(r.ctx.history.of(kComboHistory).canUndo());
}

TEST(Undo, AHistoryKeepsTheLastThousandEntries) {
    UndoRig r;
    // Outside a gesture each call is its own entry. Values alternate, so every call changes the
    // cell, and 1005 calls are capped at kMaxEntries.
    for (int i = 0; i < 1005; ++i) {
        r.stores.program.applyParameter(0, kCutoff, i % 2 == 0 ? 3 : 4);
    }
    EXPECT_EQ(r.ctx.history.of(kProgram0).undoCount(), EditHistory::kMaxEntries);
}

} // namespace
} // namespace veltrix
