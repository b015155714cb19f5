#pragma once

// Undo and redo of the commands that change the editor's banks: a paste, a drop, a rename, a
// write, an initialised or loaded bank, a cut or an import in the library. Each command is one
// step of the window it was given in, holding the part of its container (a Program bank, a
// Combo bank, a phantom bank or the library) that it changed, before and after.
//
// A step only goes back (or forward again) while its container still holds what the step left
// there: a bank received from the instrument since, or a library loaded from a file, is never
// overwritten by an old step. Such a step is refused and dropped.
//
// Pure data, UI thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "instrument/edit_history.h"
#include "instrument/instrument_data.h"

namespace veltrix {

// The records of a container from `at` on: `before` were there, `after` took their place. The
// container held sizeBefore records before and sizeAfter after (the library grows and shrinks;
// a bank always holds 128).
template <class Record> struct RecordSplice {
    std::size_t at = 0;
    std::size_t sizeBefore = 0;
    std::size_t sizeAfter = 0;
    std::vector<Record> before;
    std::vector<Record> after;
};

using ProgramSplice = RecordSplice<ProgramRecord>;
using ComboSplice = RecordSplice<ComboRecord>;

// The smallest splice that turns `before` into `after`: what the two share at the front and at
// the back is left out. Nothing when they are equal.
template <class Record>
[[nodiscard]] std::optional<RecordSplice<Record>> spliceBetween(const std::vector<Record>& before,
                                                                const std::vector<Record>& after);

// Puts the splice's `before` back (undo) or its `after` again (redo) into `records`; false,
// changing nothing, when `records` is not as the other side of the splice left it.
template <class Record>
bool undoSplice(std::vector<Record>& records, const RecordSplice<Record>& splice);
template <class Record>
bool redoSplice(std::vector<Record>& records, const RecordSplice<Record>& splice);

// What the library keeps beside its records (the marks of its entries): a library command's
// changes of it are taken into the command's step, so one undo takes both back.
class LibrarySideState {
public:
    virtual ~LibrarySideState() = default;
    // A library command starts; the state remembers itself.
    virtual void beginCommand() = 0;
    // The command ended: what changed, in a form only apply() reads; empty when nothing did.
    virtual std::string endCommand() = 0;
    // Puts the state back as it was before the change (undo) or after it.
    virtual void apply(std::string_view change, bool undo) = 0;
};

struct BankStep {
    std::string name; // "Paste into A001...A004": the Edit menu puts "Undo " before it
    BankWindow window = BankWindow::ProgramBank;
    BankContainer container;
    std::variant<ProgramSplice, ComboSplice> change;
    bool sent = false;      // the command sent the changed slots to the instrument
    std::string sideChange; // the library's side state, when the command changed it

    // Memory the step holds, roughly.
    [[nodiscard]] std::size_t bytes() const;
    // The slots the step changed: first index and how many, on the side just put in place.
    [[nodiscard]] std::size_t firstIndex() const;
    [[nodiscard]] std::size_t count(bool afterSide) const;
};

// "A001...A004", "A007", "S005...S006 of phantom bank 2", "the library": the ranges as the
// library's questions write them.
[[nodiscard]] std::string describeRange(const BankContainer& container, std::size_t first,
                                        std::size_t count);

class BankHistory {
public:
    static constexpr std::size_t kDefaultMaxSteps = 200;
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{48} << 20;

    explicit BankHistory(std::size_t maxSteps = kDefaultMaxSteps,
                         std::size_t maxBytes = kDefaultMaxBytes)
        : m_maxSteps(maxSteps), m_maxBytes(maxBytes) {}

    // A new step of its window: that window's redo list goes; the oldest steps of all windows
    // go while there are too many or they hold too much (the newest always stays).
    void record(BankStep step);

    [[nodiscard]] const BankStep* nextUndo(BankWindow window) const;
    [[nodiscard]] const BankStep* nextRedo(BankWindow window) const;
    // Takes the window's newest step (or newest undone step) out; the caller applies it and
    // gives it back with undone / redone when it could.
    std::optional<BankStep> takeUndo(BankWindow window);
    std::optional<BankStep> takeRedo(BankWindow window);
    void undone(BankStep step);
    void redone(BankStep step);
    void clear();

    [[nodiscard]] std::size_t undoCount() const { return m_undo.size(); }
    [[nodiscard]] std::size_t redoCount() const { return m_redo.size(); }
    [[nodiscard]] std::size_t bytes() const { return m_bytes; }

private:
    void trim();

    std::size_t m_maxSteps;
    std::size_t m_maxBytes;
    std::deque<BankStep> m_undo; // oldest first, every window
    std::deque<BankStep> m_redo; // most recently undone last
    std::size_t m_bytes = 0;
};

// The records a container holds now, and putting records back into it.
[[nodiscard]] std::vector<ProgramRecord> programRecordsOf(const InstrumentData& data,
                                                          const BankContainer& container);
[[nodiscard]] std::vector<ComboRecord> comboRecordsOf(const InstrumentData& data,
                                                      const BankContainer& container);
void setProgramRecords(InstrumentData& data, const BankContainer& container,
                       const std::vector<ProgramRecord>& records);
void setComboRecords(InstrumentData& data, const BankContainer& container,
                     const std::vector<ComboRecord>& records);

// Brackets commands for the history: begin takes the container's records, end compares and
// records a step when anything changed. Nested commands belong to the outermost one.
class BankUndo : public BankCommandLog {
public:
    BankUndo(InstrumentData& data, BankHistory& history) : m_data(data), m_history(history) {}

    void begin(BankWindow window, BankContainer container, std::string verb) override;
    void end(bool sent) override;

    // Undo (redo) of the window's newest step: the container's records go back; the step is
    // returned so the caller can refresh the windows and offer to send. Nothing when there is
    // no step; `refused` is set when the container changed since and the step was dropped.
    std::optional<BankStep> undo(BankWindow window, bool* refused = nullptr);
    std::optional<BankStep> redo(BankWindow window, bool* refused = nullptr);

    [[nodiscard]] BankHistory& history() { return m_history; }
    // The library's side state, or null; library steps carry its changes from now on.
    void setLibrarySideState(LibrarySideState* side) { m_side = side; }

private:
    bool apply(const BankStep& step, bool undo);
    std::optional<BankStep> move(BankWindow window, bool undo, bool* refused);

    InstrumentData& m_data;
    BankHistory& m_history;
    int m_depth = 0;
    BankWindow m_window = BankWindow::ProgramBank;
    BankContainer m_container;
    std::string m_verb;
    std::vector<ProgramRecord> m_programsBefore;
    std::vector<ComboRecord> m_combosBefore;
    bool m_sent = false;
    LibrarySideState* m_side = nullptr;
    bool m_sideBegun = false;
};

} // namespace veltrix
