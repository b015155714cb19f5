#pragma once

// The operations of the phantom banks that do not need the window: fifteen banks of 128
// Program slots that exist only on the computer.

#include <optional>
#include <string>
#include <vector>

#include "instrument/instrument_data.h"

namespace veltrix {

inline constexpr const char* kCannotSortMessage =
    "Invalid character in one of the names.\r\nCannot sort this bank";

// "S001".."S128"
std::string phantomSlotLabel(int slot);
// "Program Bank 1".."Program Bank 15"
std::string phantomBankCaption(int bank);

// The filled slots by name, letter case ignored (equal names keep their slot order), written
// to slots 0, 1, ... and every other slot emptied. False, and the bank unchanged, when a name
// holds the character 0.
bool sortPhantomBank(ProgramBank& bank);
// Record i goes to slot first + i as long as that is a slot; returns how many were stored.
int pasteIntoBank(ProgramBank& bank, int first, const std::vector<ProgramRecord>& records);
// Every empty slot gets the initial Program with its name.
void insertInitialPrograms(ProgramBank& bank);
void clearBank(ProgramBank& bank);
// Each filled record goes into the next empty slot from slot 0 on, never going back; the rest
// are dropped. Returns how many were stored.
int fillEmptySlots(ProgramBank& bank, const std::vector<ProgramRecord>& records);
// After a drop on slot r: the slot the selection moves to (r + 1 when that exists and is
// empty), or nothing when it stays.
std::optional<int> slotAfterDrop(const ProgramBank& bank, int row);

} // namespace veltrix
