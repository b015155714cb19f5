#pragma once

// Whether a bank and slot name a place in the instrument's memory.

#include "instrument/instrument_data.h"

namespace veltrix {

[[nodiscard]] constexpr bool isProgramSlot(int bank, int slot) {
    return bank >= 0 && bank < kProgramBankCount && slot >= 0 && slot < kSlotsPerBank;
}

[[nodiscard]] constexpr bool isComboSlot(int bank, int slot) {
    return bank >= 0 && bank < kComboBankCount && slot >= 0 && slot < kSlotsPerBank;
}

} // namespace veltrix
