#pragma once

// Patch-name lists of Program banks A to C for two sequencer hosts: a Cubase patch-name script
// and a Cakewalk instrument definition file. Both are CR LF text built line by line.

#include <cstddef>
#include <string>
#include <string_view>

#include "instrument/instrument_data.h"

namespace veltrix {

inline constexpr std::size_t kPatchTextDisplayLimit = 32000;
inline constexpr std::string_view kPatchTextCutMarker = "--------------Cut--------------";

std::string cubasePatchNameScript(const ProgramBanks& banks);
std::string cakewalkInstrumentFile(const ProgramBanks& banks);

// The text as a text box shows it: cut to its first 32000 characters and marked when longer.
std::string patchTextForDisplay(const std::string& text);

} // namespace veltrix
