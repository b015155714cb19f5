#pragma once

// "Compare With Veltrix…": which slots the editor and the instrument hold differently. The
// instrument's memory is fetched into scratch memory (ScratchFetch); each slot whose contents
// differ becomes a row, and a row can be settled either way: the instrument's record taken
// into the editor's tables, or the editor's record sent to the instrument's slot.

#include <string>
#include <vector>

#include "instrument/stores.h"
#include "midi/scratch_fetch.h"

namespace veltrix {

enum class CompareWhat {
    ProgramBank, // one bank, below
    AllPrograms,
    Combos,
    WaveShapes,
    Everything,
};

struct CompareChoice {
    CompareWhat what = CompareWhat::ProgramBank;
    int bank = 0; // ProgramBank only
};

// The slots a choice fetches, in order. Combos exist only on the Poly-Veltrix.
std::vector<FetchItem> compareItems(const CompareChoice& choice, InstrumentModel model);

struct SlotDifference {
    FetchItem item;
    std::string editorName; // 16 characters; empty for a Wave Shape
    std::string instrumentName;
    int differing = 0; // parameters, Combo settings or wave points that differ
    bool nameDiffers = false;
};

// One row per slot of items whose contents differ.
std::vector<SlotDifference> differingSlots(const InstrumentData& editor,
                                           const ScratchMemory& instrument,
                                           const std::vector<FetchItem>& items);
[[nodiscard]] std::string differenceText(const SlotDifference& d);
// "128 Programs", "384 Combos and 32 Wave Shapes": what a choice holds, for the identical line.
[[nodiscard]] std::string itemsText(const std::vector<FetchItem>& items);

// The instrument's record into the editor's tables (and the bank windows' rows); nothing sent.
void takeFromInstrument(EditorContext& context, Stores& stores, const ScratchMemory& instrument,
                        const FetchItem& item);
// The editor's record to the instrument's slot. False when nothing could go: OFF-LINE editing
// is on, or no output is open. Scratch memory is left alone: what the slot holds is known only
// once it has been read back (readBackInto).
bool sendToInstrument(EditorContext& context, Stores& stores, const FetchItem& item);
// The records a read-back fetched, for the items it finished, copied into the compare's
// scratch memory.
void readBackInto(ScratchMemory& instrument, const ScratchMemory& readBack,
                  const std::vector<FetchItem>& items);

} // namespace veltrix
