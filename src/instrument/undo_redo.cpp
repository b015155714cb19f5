/*
 * Undo and redo replay a history entry's cell values through the stores, so the windows and the
 * instrument both see them. undoEdit takes the newest entry off the undo list and puts back each
 * change's old value in reverse order. redoEdit takes the newest redo entry and puts back each new
 * value in recorded order. Each value is applied twice while an EditHistories::Replay is held:
 * first under DisplayOnlyScope so sliders follow, then under SendingScope so the store sends it.
 * The captions read the next entry without moving it.
 */
#include "instrument/undo_redo.h"

namespace veltrix {

namespace {

// DisplayOnly off for a scope, put back afterwards: the values go out as the user's.
class SendingScope {
public:
    // The flag is saved as found, so a SendingScope opened inside a display-only scope restores
    // display-only when it closes.
    explicit SendingScope(EditorState& state) : m_state(state), m_was(state.displayOnly) {
        m_state.displayOnly = false;
    }
    ~SendingScope() { m_state.displayOnly = m_was; }
    SendingScope(const SendingScope&) = delete;
    SendingScope& operator=(const SendingScope&) = delete;

private:
    EditorState& m_state;
    bool m_was;
};

// Program cells below kFirstStepParameter are parameters; from there on they are steps, renumbered
// from 0. A Combo cell packs part and setting: the quotient by kComboSettingsPerPart is the part
// and the remainder is the setting.
void applyCell(Stores& stores, HistoryId id, int cell, int value) {
    switch (id.object) {
    case HistoryObject::Program:
        if (cell < kFirstStepParameter) {
            stores.program.applyParameter(id.part, cell, value);
        } else {
            stores.program.applyStep(id.part, cell - kFirstStepParameter, value);
        }
        return;
    case HistoryObject::Combo:
        stores.combo.applyComboValue(cell / kComboSettingsPerPart, cell % kComboSettingsPerPart,
                                     value);
        return;
    case HistoryObject::MainSettings:
        stores.mainSettings.applyValue(cell, value);
        return;
    }
}

// Once as a received value, which moves every slider to it, then as the user's, which sends it.
void putBack(Stores& stores, EditorContext& context, HistoryId id, int cell, int value) {
    const EditHistories::Replay replay(context.history);
    {
        const DisplayOnlyScope shown(context.state());
        applyCell(stores, id, cell, value);
    }
    const SendingScope sent(context.state());
    applyCell(stores, id, cell, value);
}

} // namespace

HistoryId currentHistory(const EditorContext& context, HistoryObject object) {
    // Only Program histories are kept per part; Combo and Main Settings histories always use part
    // 0.
    return {object, object == HistoryObject::Program ? context.state().currentPart : 0};
}

bool undoEdit(Stores& stores, EditorContext& context, HistoryId id) {
    EditHistory& h = context.history.of(id);
    if (!h.canUndo()) {
        return false;
    }
    const HistoryEntry entry = h.takeUndo();
    // Walking backwards means a cell changed twice in one entry ends at its earliest old value.
    for (auto it = entry.changes.rbegin(); it != entry.changes.rend(); ++it) {
        putBack(stores, context, id, it->cell, it->oldValue);
    }
    return true;
}

bool redoEdit(Stores& stores, EditorContext& context, HistoryId id) {
    EditHistory& h = context.history.of(id);
    if (!h.canRedo()) {
        return false;
    }
    const HistoryEntry entry = h.takeRedo();
    // Forward order leaves each cell at its last recorded new value.
    for (const CellChange& c : entry.changes) {
        putBack(stores, context, id, c.cell, c.newValue);
    }
    return true;
}

std::string undoCaption(const EditorContext& context, HistoryId id) {
    const EditHistory& h = context.history.of(id);
    return h.canUndo() ? "Undo " + h.nextUndo().caption() : "Undo";
}

std::string redoCaption(const EditorContext& context, HistoryId id) {
    const EditHistory& h = context.history.of(id);
    return h.canRedo() ? "Redo " + h.nextRedo().caption() : "Redo";
}

} // namespace veltrix
