#pragma once

// What the write dialogs do when the user presses OK: the sound being edited goes into a slot
// of the instrument's memory under a new name. Also the list of Combos that play a Program
// slot, which the Write Program dialog shows before the user overwrites it.

#include <string>
#include <vector>

#include "instrument/editor_context.h"
#include "instrument/stores.h"

namespace veltrix {

// "A003 Strings          Chn: 1" for every part of every Combo (bank by bank, slot by slot,
// part by part) whose Program bank and number are the given slot; a Combo that plays it in two
// parts is listed twice. Empty Combo slots play nothing.
[[nodiscard]] std::vector<std::string> combosUsingProgram(const ComboBanks& combos, int bank,
                                                          int slot);

// The current part's edit buffer under `name` (cut or padded to 16 characters) becomes the
// Program of (bank, slot): in Combo mode the part being edited is first set to play that slot
// (bank, then number, both sent), then the Program dump and name message go out, the bank
// window shows the name and the Program editor shows it as the edited Program's name.
void writeEditBufferToSlot(EditorContext& context, Stores& stores, const std::string& name,
                           int bank, int slot);

// The Combo edit buffer under `name` becomes the Combo of (bank, slot): the name goes into the
// edit buffer's name characters, one Combo dump goes out, the Combo bank window and the Combo
// editor show the name.
void writeComboEditBufferToSlot(EditorContext& context, Stores& stores, const std::string& name,
                                int bank, int slot);

} // namespace veltrix
