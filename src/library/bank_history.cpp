/*
 * Records bank-window commands as splices and replays them. A splice is the differing run left
 * after trimming the common head and tail of a container's records before and after the command.
 * BankUndo brackets a command with begin and end, and nested brackets count only at the outermost
 * level. It snapshots the records at begin, diffs them at end and files a named BankStep in
 * BankHistory. BankHistory keeps one undo deque and one redo deque for all windows, searched per
 * window newest first, and bounded by step count and estimated bytes. A step is applied only if
 * the container still has the exact size and records it left; library commands may also carry a
 * side change through m_side.
 */
#include "library/bank_history.h"

#include <algorithm>

#include "instrument/slot_range.h"

namespace veltrix {

namespace {

// A fixed estimate per step for its own bookkeeping, added to the record sizes in bytes().
constexpr std::size_t kStepOverhead = 128;
// Phantom bank slots are labelled with this letter and a three-digit slot number counted from 1.
constexpr std::size_t kPhantomLabelLetter = 'S';

// An estimate of a record's memory, used only against the history's byte limit: the object itself
// plus the heap capacity of its strings or buffers.
std::size_t recordBytes(const ProgramRecord& r) {
    return sizeof(ProgramRecord) + r.data.capacity() + r.name.capacity() + r.category.capacity();
}

std::size_t recordBytes(const ComboRecord& r) {
    return sizeof(ComboRecord) + r.data.capacity() + r.name.capacity();
}

template <class Record> std::size_t spliceBytes(const RecordSplice<Record>& s) {
    std::size_t n = 0;
    for (const Record& r : s.before) {
        n += recordBytes(r);
    }
    for (const Record& r : s.after) {
        n += recordBytes(r);
    }
    return n;
}

// The whole container size must match as well as the run at `at`, because a splice stores only the
// changed run and the sizes pin down where that run sits.
template <class Record>
bool matches(const std::vector<Record>& records, std::size_t size, std::size_t at,
             const std::vector<Record>& expected) {
    if (records.size() != size || at + expected.size() > records.size()) {
        return false;
    }
    return std::equal(expected.begin(), expected.end(),
                      records.begin() + static_cast<std::ptrdiff_t>(at));
}

// `count` and `with.size()` may differ, so the container can grow or shrink; that happens only
// where the container allows it, as the library does.
template <class Record>
void replace(std::vector<Record>& records, std::size_t at, std::size_t count,
             const std::vector<Record>& with) {
    const auto first = records.begin() + static_cast<std::ptrdiff_t>(at);
    records.erase(first, first + static_cast<std::ptrdiff_t>(count));
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), with.begin(), with.end());
}

// Pads with zeros to at least three digits: 7 becomes "007", and 1234 stays as it is.
std::string threeDigits(std::size_t n) {
    std::string s = std::to_string(n);
    return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

} // namespace

// Returns nothing when the two lists are equal. For example, ABCD to ABXD gives a common head of 2
// and a common tail of 1, so at = 2, before = {C} and after = {X}. AB to AXB gives at = 1, before
// = {} and after = {X}.
template <class Record>
std::optional<RecordSplice<Record>> spliceBetween(const std::vector<Record>& before,
                                                  const std::vector<Record>& after) {
    if (before == after) {
        return std::nullopt;
    }
    std::size_t front = 0;
    while (front < before.size() && front < after.size() && before[front] == after[front]) {
        ++front;
    }
    std::size_t back = 0;
    // Bounding by the size minus the head keeps the tail from overlapping the head; the
    // subtraction cannot wrap because the head never exceeds either size.
    while (back < before.size() - front && back < after.size() - front &&
           before[before.size() - 1 - back] == after[after.size() - 1 - back]) {
        ++back;
    }
    RecordSplice<Record> s;
    s.at = front;
    s.sizeBefore = before.size();
    s.sizeAfter = after.size();
    s.before.assign(before.begin() + static_cast<std::ptrdiff_t>(front),
                    before.end() - static_cast<std::ptrdiff_t>(back));
    s.after.assign(after.begin() + static_cast<std::ptrdiff_t>(front),
                   after.end() - static_cast<std::ptrdiff_t>(back));
    return s;
}

template <class Record>
bool undoSplice(std::vector<Record>& records, const RecordSplice<Record>& s) {
    // Undo requires the container to look as the command left it, then puts the old run back in
    // place of the new one.
    if (!matches(records, s.sizeAfter, s.at, s.after)) {
        return false;
    }
    replace(records, s.at, s.after.size(), s.before);
    return true;
}

template <class Record>
bool redoSplice(std::vector<Record>& records, const RecordSplice<Record>& s) {
    // Redo requires the state from before the command, then swaps the new run in again.
    if (!matches(records, s.sizeBefore, s.at, s.before)) {
        return false;
    }
    replace(records, s.at, s.before.size(), s.after);
    return true;
}

// The templates are defined only in this file, so these are the record types callers can use.
template std::optional<ProgramSplice> spliceBetween(const std::vector<ProgramRecord>&,
                                                    const std::vector<ProgramRecord>&);
template std::optional<ComboSplice> spliceBetween(const std::vector<ComboRecord>&,
                                                  const std::vector<ComboRecord>&);
template bool undoSplice(std::vector<ProgramRecord>&, const ProgramSplice&);
template bool undoSplice(std::vector<ComboRecord>&, const ComboSplice&);
template bool redoSplice(std::vector<ProgramRecord>&, const ProgramSplice&);
template bool redoSplice(std::vector<ComboRecord>&, const ComboSplice&);

// --- steps -----------------------------------------------------------------------------------

std::size_t BankStep::bytes() const {
    return kStepOverhead + name.capacity() + sideChange.capacity() +
           std::visit([](const auto& s) { return spliceBytes(s); }, change);
}

std::size_t BankStep::firstIndex() const {
    return std::visit([](const auto& s) { return s.at; }, change);
}

// The number of records the splice holds on one side, which is the after side when afterSide is
// set.
std::size_t BankStep::count(bool afterSide) const {
    return std::visit(
        [afterSide](const auto& s) { return (afterSide ? s.after : s.before).size(); }, change);
}

// Library ranges are always named "the library". Other banks use slotLabel; for example, phantom
// bank index 1 with first 0 and count 3 gives "S001...S003 of phantom bank 2".
std::string describeRange(const BankContainer& container, std::size_t first, std::size_t count) {
    if (container.kind == BankContainerKind::Library) {
        return "the library";
    }
    const auto label = [&container](std::size_t slot) {
        if (container.kind == BankContainerKind::PhantomBank) {
            return std::string(1, static_cast<char>(kPhantomLabelLetter)) + threeDigits(slot + 1);
        }
        return slotLabel(container.index, static_cast<int>(slot));
    };
    std::string text = label(first);
    if (count > 1) {
        text += "..." + label(first + count - 1);
    }
    if (container.kind == BankContainerKind::PhantomBank) {
        text += " of phantom bank " + std::to_string(container.index + 1);
    }
    return text;
}

// --- the history -----------------------------------------------------------------------------

void BankHistory::record(BankStep step) {
    // A new step discards only this window's redo steps; redo steps of other windows survive.
    const BankWindow window = step.window;
    for (auto it = m_redo.begin(); it != m_redo.end();) {
        if (it->window == window) {
            m_bytes -= it->bytes();
            it = m_redo.erase(it);
        } else {
            ++it;
        }
    }
    m_bytes += step.bytes();
    m_undo.push_back(std::move(step));
    trim();
}

void BankHistory::trim() {
    // The oldest steps go first; the step just put in place always stays.
    while ((m_undo.size() + m_redo.size() > m_maxSteps || m_bytes > m_maxBytes) &&
           m_undo.size() + m_redo.size() > 1) {
        std::deque<BankStep>& from =
            (m_undo.size() > 1 || (!m_undo.empty() && !m_redo.empty())) ? m_undo : m_redo;
        // m_bytes is kept as the sum of bytes() over both lists: every path that adds or removes a
        // step adjusts it.
        m_bytes -= from.front().bytes();
        from.pop_front();
    }
}

// Steps of other windows are skipped. The pointer stays valid only until either list changes.
const BankStep* BankHistory::nextUndo(BankWindow window) const {
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
        if (it->window == window) {
            return &*it;
        }
    }
    return nullptr;
}

const BankStep* BankHistory::nextRedo(BankWindow window) const {
    for (auto it = m_redo.rbegin(); it != m_redo.rend(); ++it) {
        if (it->window == window) {
            return &*it;
        }
    }
    return nullptr;
}

namespace {

std::optional<BankStep> takeNewest(std::deque<BankStep>& steps, BankWindow window,
                                   std::size_t& bytes) {
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (it->window == window) {
            BankStep step = std::move(*it);
            // std::next(it).base() is the forward iterator to the same element, which erase needs.
            steps.erase(std::next(it).base());
            bytes -= step.bytes();
            return step;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<BankStep> BankHistory::takeUndo(BankWindow window) {
    return takeNewest(m_undo, window, m_bytes);
}

std::optional<BankStep> BankHistory::takeRedo(BankWindow window) {
    return takeNewest(m_redo, window, m_bytes);
}

// The step moves onto the redo list, and trim may then drop old steps.
void BankHistory::undone(BankStep step) {
    m_bytes += step.bytes();
    m_redo.push_back(std::move(step));
    trim();
}

void BankHistory::redone(BankStep step) {
    m_bytes += step.bytes();
    m_undo.push_back(std::move(step));
    trim();
}

void BankHistory::clear() {
    m_undo.clear();
    m_redo.clear();
    m_bytes = 0;
}

// --- containers ------------------------------------------------------------------------------

std::vector<ProgramRecord> programRecordsOf(const InstrumentData& data,
                                            const BankContainer& container) {
    // A Program bank index is clamped into range, while a phantom index out of range yields an
    // empty list. The library yields its first libraryCount entries, with a negative count read as
    // 0 and the result capped at the vector's size. A Combo bank yields nothing here.
    switch (container.kind) {
    case BankContainerKind::ProgramBank: {
        const auto& bank = data.programBanks[static_cast<std::size_t>(
            std::clamp(container.index, 0, kProgramBankCount - 1))];
        return {bank.begin(), bank.end()};
    }
    case BankContainerKind::PhantomBank: {
        if (container.index < 0 || container.index >= static_cast<int>(data.phantomBanks.size())) {
            return {};
        }
        const auto& bank = data.phantomBanks[static_cast<std::size_t>(container.index)];
        return {bank.begin(), bank.end()};
    }
    case BankContainerKind::Library: {
        const auto n =
            std::min(static_cast<std::size_t>(std::max(data.libraryCount, 0)), data.library.size());
        return {data.library.begin(), data.library.begin() + static_cast<std::ptrdiff_t>(n)};
    }
    case BankContainerKind::ComboBank:
        break;
    }
    return {};
}

std::vector<ComboRecord> comboRecordsOf(const InstrumentData& data,
                                        const BankContainer& container) {
    // Only a Combo bank with an index inside kComboBankTableSize yields records; anything else
    // yields an empty list.
    if (container.kind != BankContainerKind::ComboBank || container.index < 0 ||
        container.index >= kComboBankTableSize) {
        return {};
    }
    const auto& bank = data.comboBanks[static_cast<std::size_t>(container.index)];
    return {bank.begin(), bank.end()};
}

void setProgramRecords(InstrumentData& data, const BankContainer& container,
                       const std::vector<ProgramRecord>& records) {
    switch (container.kind) {
    case BankContainerKind::ProgramBank:
    case BankContainerKind::PhantomBank: {
        ProgramBank* bank = nullptr;
        if (container.kind == BankContainerKind::ProgramBank) {
            bank = &data.programBanks[static_cast<std::size_t>(
                std::clamp(container.index, 0, kProgramBankCount - 1))];
        } else if (container.index >= 0 &&
                   container.index < static_cast<int>(data.phantomBanks.size())) {
            bank = &data.phantomBanks[static_cast<std::size_t>(container.index)];
        }
        if (bank == nullptr) {
            return;
        }
        // Fixed-size banks are not resized: extra records are ignored, and slots past the given
        // records keep their contents.
        for (std::size_t i = 0; i < bank->size() && i < records.size(); ++i) {
            (*bank)[i] = records[i];
        }
        return;
    }
    case BankContainerKind::Library: {
        // For example, with an old count of 5 and three new records, entries 3 and 4 are reset to
        // empty records and the count becomes 3.
        if (data.library.size() < records.size()) {
            data.library.resize(records.size());
        }
        std::copy(records.begin(), records.end(), data.library.begin());
        const std::size_t old = static_cast<std::size_t>(std::max(data.libraryCount, 0));
        for (std::size_t i = records.size(); i < old && i < data.library.size(); ++i) {
            data.library[i] = ProgramRecord{};
        }
        data.libraryCount = static_cast<int>(records.size());
        return;
    }
    case BankContainerKind::ComboBank:
        return;
    }
}

void setComboRecords(InstrumentData& data, const BankContainer& container,
                     const std::vector<ComboRecord>& records) {
    if (container.kind != BankContainerKind::ComboBank || container.index < 0 ||
        container.index >= kComboBankTableSize) {
        return;
    }
    auto& bank = data.comboBanks[static_cast<std::size_t>(container.index)];
    for (std::size_t i = 0; i < bank.size() && i < records.size(); ++i) {
        bank[i] = records[i];
    }
}

// --- bracketing commands ---------------------------------------------------------------------

void BankUndo::begin(BankWindow window, BankContainer container, std::string verb) {
    // Only the outermost begin takes the snapshot and the settings; nested begins only deepen the
    // count.
    if (m_depth++ > 0) {
        return;
    }
    m_window = window;
    m_container = container;
    m_verb = std::move(verb);
    m_sent = false;
    // A side command is opened only for library containers and only when a side handler exists.
    m_sideBegun = m_side != nullptr && container.kind == BankContainerKind::Library;
    if (m_sideBegun) {
        m_side->beginCommand();
    }
    if (container.kind == BankContainerKind::ComboBank) {
        m_combosBefore = comboRecordsOf(m_data, container);
    } else {
        m_programsBefore = programRecordsOf(m_data, container);
    }
}

void BankUndo::end(bool sent) {
    // A send reported by any nested end marks the whole step as sent. An end with no open begin is
    // ignored.
    m_sent = m_sent || sent;
    if (m_depth == 0 || --m_depth > 0) {
        return;
    }
    BankStep step;
    step.window = m_window;
    step.container = m_container;
    step.sent = m_sent;
    if (m_container.kind == BankContainerKind::ComboBank) {
        auto splice = spliceBetween(m_combosBefore, comboRecordsOf(m_data, m_container));
        m_combosBefore.clear();
        // If the command changed nothing, no step is recorded, and the nesting is already closed
        // at this point.
        if (!splice) {
            return;
        }
        step.change = std::move(*splice);
    } else {
        std::vector<ProgramRecord> now = programRecordsOf(m_data, m_container);
        auto splice = spliceBetween(m_programsBefore, now);
        m_programsBefore.clear();
        // endCommand runs whenever the side command was begun, even when the records themselves
        // are unchanged.
        if (m_sideBegun && m_side != nullptr) {
            step.sideChange = m_side->endCommand();
        }
        if (!splice && step.sideChange.empty()) {
            return;
        }
        // Only the side state changed: a splice of nothing at the end keeps the step's check
        // that the library still holds what the command left.
        step.change =
            splice ? std::move(*splice) : ProgramSplice{now.size(), now.size(), now.size(), {}, {}};
    }
    // The label covers the larger side and at least one slot. For example, three records replacing
    // two at slot 4 are named from slot 4 through slot 6.
    const std::size_t count = std::max(step.count(true), step.count(false));
    step.name = m_verb + " " +
                describeRange(m_container, step.firstIndex(), std::max<std::size_t>(count, 1));
    m_history.record(std::move(step));
}

// The splice is applied to a copy, which is written back only when it matched. The side change
// follows the Program records, and is applied only when those succeeded.
bool BankUndo::apply(const BankStep& step, bool undo) {
    if (const auto* combos = std::get_if<ComboSplice>(&step.change)) {
        std::vector<ComboRecord> records = comboRecordsOf(m_data, step.container);
        if (!(undo ? undoSplice(records, *combos) : redoSplice(records, *combos))) {
            return false;
        }
        setComboRecords(m_data, step.container, records);
        return true;
    }
    const auto& programs = std::get<ProgramSplice>(step.change);
    std::vector<ProgramRecord> records = programRecordsOf(m_data, step.container);
    if (!(undo ? undoSplice(records, programs) : redoSplice(records, programs))) {
        return false;
    }
    setProgramRecords(m_data, step.container, records);
    if (!step.sideChange.empty() && m_side != nullptr) {
        m_side->apply(step.sideChange, undo);
    }
    return true;
}

std::optional<BankStep> BankUndo::undo(BankWindow window, bool* refused) {
    return move(window, true, refused);
}

std::optional<BankStep> BankUndo::redo(BankWindow window, bool* refused) {
    return move(window, false, refused);
}

std::optional<BankStep> BankUndo::move(BankWindow window, bool undo, bool* refused) {
    // The step leaves the history before it is applied; if it is refused, it is not put back.
    std::optional<BankStep> step = undo ? m_history.takeUndo(window) : m_history.takeRedo(window);
    if (!step) {
        return std::nullopt;
    }
    if (!apply(*step, undo)) {
        // refused is only ever set to true, so the caller must clear it beforehand.
        if (refused != nullptr) {
            *refused = true;
        }
        return std::nullopt;
    }
    // A copy is returned because the step itself moves into the opposite list.
    BankStep copy = *step;
    if (undo) {
        m_history.undone(std::move(*step));
    } else {
        m_history.redone(std::move(*step));
    }
    return copy;
}

} // namespace veltrix
