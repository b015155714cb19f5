#pragma once

// Undo and redo of the user's own edits. One history per edited object: each part's Program
// edit buffer, the Combo edit buffer and the Main Settings. The stores write every change the
// user makes into the history of its object and clear that whole history (undo and redo) when
// the object is changed from outside: a dump or a knob move from the instrument, another
// Program or Combo loaded. Undo and redo put values back through the stores (undo_redo.h), so
// the windows and the instrument follow; the history is then only replayed, not written.
//
// A gesture (a slider or handle drag, one click that sets a whole row) is one entry: the
// application opens a gesture when a mouse button or key goes down and closes it when it comes
// up; changes outside a gesture are an entry each.
//
// Pure data, UI thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "instrument/instrument_data.h"

namespace veltrix {

enum class HistoryObject { Program, Combo, MainSettings };

struct HistoryId {
    HistoryObject object = HistoryObject::Program;
    int part = 0; // Program histories only
    bool operator==(const HistoryId&) const = default;
};

// One cell of the object: a Program parameter 0..127 or step 128..191, a Combo value
// 16 x section + setting, a Main Settings index.
struct CellChange {
    int cell = 0;
    int oldValue = 0;
    int newValue = 0;
    std::string name; // what the Edit menu calls it
};

struct HistoryEntry {
    std::vector<CellChange> changes; // one per cell, in the order first changed
    std::uint64_t gesture = 0;       // 0: made outside a gesture

    // The parameter's name, with how many more cells the entry holds.
    [[nodiscard]] std::string caption() const;
    [[nodiscard]] bool changesNothing() const;
};

class EditHistory {
public:
    static constexpr std::size_t kMaxEntries = 1000;

    // A change the user made; within the same gesture it joins the last entry.
    void record(CellChange change, std::uint64_t gesture);
    void clear();

    [[nodiscard]] bool canUndo() const { return !m_undo.empty(); }
    [[nodiscard]] bool canRedo() const { return !m_redo.empty(); }
    [[nodiscard]] const HistoryEntry& nextUndo() const { return m_undo.back(); }
    [[nodiscard]] const HistoryEntry& nextRedo() const { return m_redo.back(); }
    [[nodiscard]] std::size_t undoCount() const { return m_undo.size(); }
    [[nodiscard]] std::size_t redoCount() const { return m_redo.size(); }

    // Moves the entry to the other list and returns it; the caller applies its values.
    HistoryEntry takeUndo();
    HistoryEntry takeRedo();

private:
    std::deque<HistoryEntry> m_undo;
    std::vector<HistoryEntry> m_redo;
};

// The windows whose commands change banks, phantom banks or the library, and those containers.
// Each command is one undo step of its window (library/bank_history.h keeps them); the stores
// and windows bracket their commands through the log that EditHistories points to.
enum class BankWindow { ProgramBank, ComboBank, Library, PhantomBanks };
enum class BankContainerKind { ProgramBank, ComboBank, PhantomBank, Library };

struct BankContainer {
    BankContainerKind kind = BankContainerKind::ProgramBank;
    int index = 0; // the bank; unused for the library
    bool operator==(const BankContainer&) const = default;
};

class BankCommandLog {
public:
    virtual ~BankCommandLog() = default;
    // verb: what the Edit menu calls the command, before the slots it changed ("Paste into").
    virtual void begin(BankWindow window, BankContainer container, std::string verb) = 0;
    // sent: the command sent what it changed to the instrument.
    virtual void end(bool sent) = 0;
};

// One command, from construction to destruction; nothing without a log.
class BankCommand {
public:
    BankCommand(BankCommandLog* log, BankWindow window, BankContainer container, std::string verb)
        : m_log(log) {
        if (m_log != nullptr) {
            m_log->begin(window, container, std::move(verb));
        }
    }
    ~BankCommand() {
        if (m_log != nullptr) {
            m_log->end(m_sent);
        }
    }
    BankCommand(const BankCommand&) = delete;
    BankCommand& operator=(const BankCommand&) = delete;
    void markSent(bool sent = true) { m_sent = m_sent || sent; }

private:
    BankCommandLog* m_log;
    bool m_sent = false;
};

class EditHistories {
public:
    // Where bank, phantom bank and library commands are kept; null keeps none.
    BankCommandLog* banks = nullptr;

    [[nodiscard]] EditHistory& of(HistoryId id);
    [[nodiscard]] const EditHistory& of(HistoryId id) const;

    // Called by the stores.
    void userChange(HistoryId id, int cell, int oldValue, int newValue, std::string name);
    // A change from outside: the object's whole history goes, except while it is replayed.
    void outsideChange(HistoryId id);
    void clear(HistoryId id) { of(id).clear(); }
    [[nodiscard]] bool replaying() const { return m_replaying > 0; }

    // A gesture opens when a button or key goes down; opening one closes any still open.
    // Closing takes the number begin gave, so a late close never ends a newer gesture.
    std::uint64_t beginGesture();
    void endGesture(std::uint64_t gesture);
    [[nodiscard]] bool inGesture() const { return m_gesture != 0; }

    // While one exists, changes are neither recorded nor clear anything: undo and redo
    // putting values back, or a whole Combo being loaded before its history is cleared.
    class Replay {
    public:
        explicit Replay(EditHistories& h) : m_h(h) { ++m_h.m_replaying; }
        ~Replay() { --m_h.m_replaying; }
        Replay(const Replay&) = delete;
        Replay& operator=(const Replay&) = delete;

    private:
        EditHistories& m_h;
    };

private:
    std::array<EditHistory, kPartCount> m_programs;
    EditHistory m_combo;
    EditHistory m_main;
    std::uint64_t m_gesture = 0;
    std::uint64_t m_lastGesture = 0;
    int m_replaying = 0;
};

} // namespace veltrix
