#pragma once

// Finding Programs by name across the four banks, as the bank window's filter box does.

#include <string>
#include <string_view>
#include <vector>

#include "instrument/instrument_data.h"

namespace veltrix {

struct SlotRef {
    int bank = 0;
    int slot = 0;
    bool operator==(const SlotRef&) const = default;
};

// Latin-1 lower case: ASCII and the accented capitals (the multiplication sign stays).
[[nodiscard]] char foldLatin1(char c);

// The slots whose name contains `text` regardless of case, bank by bank and slot by slot.
// An empty text matches nothing.
[[nodiscard]] std::vector<SlotRef> slotsMatching(const ProgramBanks& banks, std::string_view text);

} // namespace veltrix
