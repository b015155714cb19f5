/*
 * Implements the undo and redo lists of a single edited object and the set of histories the stores
 * write into. record merges changes that share a gesture number into one entry and drops entries
 * that change nothing. takeUndo and takeRedo move entries between the two lists, and EditHistories
 * picks a history by HistoryId and ignores changes while a Replay exists.
 */
#include "instrument/edit_history.h"

#include <algorithm>

namespace veltrix {

// Trims the spaces around the first change's name, so "  Cutoff  " in an entry of three changes
// gives "Cutoff and 2 more".
std::string HistoryEntry::caption() const {
    if (changes.empty()) {
        return {};
    }
    std::string name = changes.front().name;
    const auto last = name.find_last_not_of(' ');
    const auto first = name.find_first_not_of(' ');
    // A name made only of spaces gives an empty string, so substr is never called with npos.
    name = last == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    if (changes.size() > 1) {
        name += " and " + std::to_string(changes.size() - 1) + " more";
    }
    return name;
}

bool HistoryEntry::changesNothing() const {
    return std::all_of(changes.begin(), changes.end(),
                       [](const CellChange& c) { return c.oldValue == c.newValue; });
}

void EditHistory::record(CellChange change, std::uint64_t gesture) {
    // Every recorded change clears the redo list, including one that later leaves no entry behind.
    m_redo.clear();
    if (gesture != 0 && !m_undo.empty() && m_undo.back().gesture == gesture) {
        HistoryEntry& open = m_undo.back();
        auto same = std::find_if(open.changes.begin(), open.changes.end(),
                                 [&](const CellChange& c) { return c.cell == change.cell; });
        // A cell changed again within the gesture keeps its first oldValue, so undo goes back to
        // where the drag started.
        if (same != open.changes.end()) {
            same->newValue = change.newValue; // a drag keeps where it started
        } else {
            open.changes.push_back(std::move(change));
        }
        // A drag that ends where it began leaves nothing to undo.
        if (open.changesNothing()) {
            m_undo.pop_back();
        }
        return;
    }
    // Outside a gesture, a change that keeps the same value adds no entry.
    if (change.oldValue == change.newValue) {
        return;
    }
    m_undo.push_back(HistoryEntry{{std::move(change)}, gesture});
    // Beyond 1000 entries the oldest one is dropped, so very old edits can no longer be undone.
    if (m_undo.size() > kMaxEntries) {
        m_undo.pop_front();
    }
}

void EditHistory::clear() {
    m_undo.clear();
    m_redo.clear();
}

// Needs a non-empty undo list; callers check canUndo first.
HistoryEntry EditHistory::takeUndo() {
    HistoryEntry e = std::move(m_undo.back());
    m_undo.pop_back();
    e.gesture = 0; // never joined by a later change
    m_redo.push_back(e);
    return e;
}

// Needs a non-empty redo list; callers check canRedo first.
HistoryEntry EditHistory::takeRedo() {
    HistoryEntry e = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(e);
    return e;
}

EditHistory& EditHistories::of(HistoryId id) {
    switch (id.object) {
    case HistoryObject::Combo:
        return m_combo;
    case HistoryObject::MainSettings:
        return m_main;
    case HistoryObject::Program:
        break;
    }
    // Program histories are picked by part and clamped into range, so part 7 uses the last part's
    // history instead of failing.
    return m_programs.at(static_cast<std::size_t>(std::clamp(id.part, 0, kPartCount - 1)));
}

const EditHistory& EditHistories::of(HistoryId id) const {
    return const_cast<EditHistories*>(this)->of(id);
}

void EditHistories::userChange(HistoryId id, int cell, int oldValue, int newValue,
                               std::string name) {
    if (replaying()) {
        return;
    }
    // Uses the gesture open at the moment, or 0 when none is open, in which case the change
    // becomes an entry of its own.
    of(id).record({cell, oldValue, newValue, std::move(name)}, m_gesture);
}

void EditHistories::outsideChange(HistoryId id) {
    if (!replaying()) {
        of(id).clear();
    }
}

std::uint64_t EditHistories::beginGesture() {
    m_gesture = ++m_lastGesture;
    return m_gesture;
}

void EditHistories::endGesture(std::uint64_t gesture) {
    if (m_gesture == gesture) {
        m_gesture = 0;
    }
}

} // namespace veltrix
