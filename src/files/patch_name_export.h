#pragma once

// Patch-name lists for sequencer hosts: a Cubase patch-name script and a Cakewalk instrument
// definition file (Program banks A to C, CR LF text built line by line), and for hosts that
// read them, a MIDI Name Document (MIDNAM XML) and a REAPER bank file, which list every chosen
// bank with the bank select (controller 0 = 0, controller 32 = bank) and program change that
// call each Program up.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "instrument/instrument_data.h"

namespace veltrix {

inline constexpr std::size_t kPatchTextDisplayLimit = 32000;
inline constexpr std::string_view kPatchTextCutMarker = "--------------Cut--------------";

std::string cubasePatchNameScript(const ProgramBanks& banks);
std::string cakewalkInstrumentFile(const ProgramBanks& banks);

// Which Program banks a MIDNAM document or REAPER bank file names; the editor names all four.
using ListedBanks = std::array<bool, kProgramBankCount>;
inline constexpr ListedBanks kEveryProgramBank{true, true, true, true};

// MIDINameDocument > MasterDeviceNames > ChannelNameSet > one PatchBank per chosen bank >
// PatchNameList > 128 Patch elements (Number "A001", Name, ProgramChange 0..127).
std::string midnamDocument(const ProgramBanks& banks,
                           const ListedBanks& chosen = kEveryProgramBank);
// "Bank 0 <bank> <title>" followed by "<program> <name>" for each chosen bank.
std::string reabankFile(const ProgramBanks& banks, const ListedBanks& chosen = kEveryProgramBank);

// A name as these lists show it: Latin-1 to UTF-8, control characters as blanks, trailing
// blanks dropped; a blank name shows the slot label instead, so no entry is empty.
std::string listedPatchName(const std::string& name, int bank, int slot);

// The text as a text box shows it: cut to its first 32000 characters and marked when longer.
std::string patchTextForDisplay(const std::string& text);

} // namespace veltrix
