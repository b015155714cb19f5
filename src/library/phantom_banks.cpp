/*
 * Works on one ProgramBank in memory at a time, without any window: labels, reordering by name,
 * copying records in, and emptying. Pasting, filling and inserting copy a record's data and padded
 * name into an existing slot, so that slot's other fields are kept; sorting and clearing replace
 * whole records.
 */
#include "library/phantom_banks.h"

#include <algorithm>

namespace veltrix {

namespace {

// Ordered by the letters alone, as the platform's case-insensitive order does.
int compareNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        // Only A–Z are folded; bytes above 127 compare by their raw value.
        const int la = (ca >= 'A' && ca <= 'Z') ? ca - 'A' + 'a' : ca;
        const int lb = (cb >= 'A' && cb <= 'Z') ? cb - 'A' + 'a' : cb;
        if (la != lb) {
            return la < lb ? -1 : 1;
        }
    }
    // When one name is the start of the other, the shorter sorts first: "Pad" before "pad 2".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

std::string phantomSlotLabel(int slot) {
    // Slot 4 gives "5", padded to "S005"; slot 127 gives "S128" with no padding.
    std::string number = std::to_string(slot + 1);
    return "S" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number;
}

std::string phantomBankCaption(int bank) {
    return "Program Bank " + std::to_string(bank + 1);
}

bool sortPhantomBank(ProgramBank& bank) {
    std::vector<ProgramRecord> filled;
    for (const auto& r : bank) {
        if (r.isEmpty()) {
            continue;
        }
        // Checked before anything is written, so a refusal leaves the bank as it was.
        if (r.name.find('\0') != std::string::npos) {
            return false;
        }
        filled.push_back(r);
    }
    // Stable, so equal names that differ only in case keep their slot order.
    std::stable_sort(filled.begin(), filled.end(),
                     [](const ProgramRecord& a, const ProgramRecord& b) {
                         return compareNoCase(a.name, b.name) < 0;
                     });
    clearBank(bank);
    std::move(filled.begin(), filled.end(), bank.begin());
    return true;
}

int pasteIntoBank(ProgramBank& bank, int first, const std::vector<ProgramRecord>& records) {
    int stored = 0;
    for (const auto& r : records) {
        const int slot = first + stored;
        // Stops at the first slot past the end; a negative first stores nothing.
        if (slot < 0 || slot >= kSlotsPerBank) {
            break;
        }
        bank[static_cast<std::size_t>(slot)].data = r.data;
        bank[static_cast<std::size_t>(slot)].name = padName(r.name);
        ++stored;
    }
    return stored;
}

void insertInitialPrograms(ProgramBank& bank) {
    const ProgramRecord initial = initialProgram();
    for (auto& r : bank) {
        if (r.isEmpty()) {
            r.data = initial.data;
            r.name = initial.name;
        }
    }
}

void clearBank(ProgramBank& bank) {
    for (auto& r : bank) {
        r = ProgramRecord{};
    }
}

int fillEmptySlots(ProgramBank& bank, const std::vector<ProgramRecord>& records) {
    int stored = 0;
    // The slot is not advanced after a store; the search for the next empty slot resumes from it.
    std::size_t slot = 0;
    for (const auto& r : records) {
        if (r.isEmpty()) {
            continue;
        }
        while (slot < bank.size() && !bank[slot].isEmpty()) {
            ++slot;
        }
        if (slot >= bank.size()) {
            break;
        }
        bank[slot].data = r.data;
        bank[slot].name = padName(r.name);
        ++stored;
    }
    return stored;
}

std::optional<int> slotAfterDrop(const ProgramBank& bank, int row) {
    // The bound keeps row + 1 inside the bank, so a drop on the last slot never moves the
    // selection.
    if (row >= 0 && row < kSlotsPerBank - 1 && bank[static_cast<std::size_t>(row + 1)].isEmpty()) {
        return row + 1;
    }
    return std::nullopt;
}

} // namespace veltrix
