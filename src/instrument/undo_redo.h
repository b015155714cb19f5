#pragma once

// Undo and redo through the stores: the values of a history entry are applied again as the
// user's own, so every window shows them and the instrument receives them, while the history
// itself only moves the entry from one list to the other.

#include <string>

#include "instrument/edit_history.h"
#include "instrument/stores.h"

namespace veltrix {

// The history the editing windows work on: a Program history is the current part's.
[[nodiscard]] HistoryId currentHistory(const EditorContext& context, HistoryObject object);

// False when there is nothing to undo (redo).
bool undoEdit(Stores& stores, EditorContext& context, HistoryId id);
bool redoEdit(Stores& stores, EditorContext& context, HistoryId id);

// "Undo Cutoff" / "Redo Part 2 Volume"; "Undo" and "Redo" alone when the list is empty.
[[nodiscard]] std::string undoCaption(const EditorContext& context, HistoryId id);
[[nodiscard]] std::string redoCaption(const EditorContext& context, HistoryId id);

} // namespace veltrix
