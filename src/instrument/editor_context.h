#pragma once

// What every store works on: the one instrument data store, the catalogue, the sending side
// and the registry of windows. Created once by the application (or a test) and handed to the
// stores by reference; it owns nothing.

#include <functional>

#include "instrument/catalogue.h"
#include "instrument/edit_history.h"
#include "instrument/instrument_data.h"
#include "instrument/outgoing.h"
#include "instrument/views.h"

namespace veltrix {

struct EditorContext {
    // Points status field A of the outgoing side at the registered status view, so a message
    // shown before the main window exists is simply not shown.
    EditorContext(InstrumentData& d, const Catalogue& c, Outgoing& o, Views& v)
        : data(d), catalogue(c), outgoing(o), views(v) {
        outgoing.setStatusA([this](const std::string& text) {
            if (views.status != nullptr) {
                views.status->showFieldA(text);
            }
        });
    }
    EditorContext(const EditorContext&) = delete;
    EditorContext& operator=(const EditorContext&) = delete;

    [[nodiscard]] EditorState& state() const { return data.state; }

    InstrumentData& data;
    const Catalogue& catalogue;
    Outgoing& outgoing;
    Views& views;
    // Undo and redo of the user's edits, one history per edited object; the stores keep it.
    EditHistories history;
    // Applies the changes from the instrument that still wait in the incoming queues; set by
    // the queues while they exist.
    std::function<void()> applyQueuedIncoming;

    // A user's edit is about to change a value: what the instrument changed before it is
    // applied first, so both land in the order they happened and the edit is the last word.
    void beforeUserEdit() const {
        if (!state().displayOnly && applyQueuedIncoming) {
            applyQueuedIncoming();
        }
    }
};

// Sets DisplayOnly for a scope and puts back what it found, so nested applies of received
// values never clear the flag under a caller that set it.
class DisplayOnlyScope {
public:
    explicit DisplayOnlyScope(EditorState& state) : m_state(state), m_was(state.displayOnly) {
        m_state.displayOnly = true;
    }
    ~DisplayOnlyScope() { m_state.displayOnly = m_was; }
    DisplayOnlyScope(const DisplayOnlyScope&) = delete;
    DisplayOnlyScope& operator=(const DisplayOnlyScope&) = delete;

private:
    EditorState& m_state;
    bool m_was;
};

} // namespace veltrix
