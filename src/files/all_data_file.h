#pragma once

// The all-data file (.qvl): every Program with its name, the 32 user Wave Shapes and the
// Combo banks in one headerless image, and the automatic save files written at exit and read
// at start, which use the same layout.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_refusal.h"
#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix {

inline constexpr std::size_t kProgramSectionSize =
    std::size_t{kProgramBankCount} * kSlotsPerBank * kProgramDataSize; // 98304
inline constexpr std::size_t kUserWaveSectionSize =
    std::size_t{kUserWaveCount} * kWaveDataSize; // 8192
inline constexpr std::size_t kNameSectionSize =
    std::size_t{kProgramBankCount} * kSlotsPerBank * kNameLength; // 8192
inline constexpr std::size_t kComboBankDataSize = std::size_t{kSlotsPerBank} * kComboDataSize;
inline constexpr std::size_t kComboSectionSize = kComboBankCount * kComboBankDataSize; // 30720
inline constexpr std::size_t kWaveSectionOffset = kProgramSectionSize;
inline constexpr std::size_t kNameSectionOffset = kWaveSectionOffset + kUserWaveSectionSize;
inline constexpr std::size_t kComboSectionOffset = kNameSectionOffset + kNameSectionSize;
inline constexpr std::size_t kAllDataWithoutCombosSize = kComboSectionOffset;            // 114688
inline constexpr std::size_t kAllDataFileSize = kComboSectionOffset + kComboSectionSize; // 145408
inline constexpr std::size_t kProgramBankDataSize = std::size_t{kSlotsPerBank} * kProgramDataSize;
inline constexpr std::size_t kNameBankSize = std::size_t{kSlotsPerBank} * kNameLength;

inline constexpr std::string_view kAutomaticSaveFileName = "veltr.dat";
inline constexpr std::string_view kComboSaveFileName = "veltrc.dat";
inline constexpr std::string_view kDamagedFileMark = ".damaged-";

// 145408, or 114688 for a file without Combos.
bool isAllDataFileSize(std::uintmax_t size);
// Why a file of that size is no all-data file.
FileRefusal allDataWrongSize(std::uintmax_t size);

// The full 145408-byte image. Records are written at their fixed widths whatever they hold,
// so a slot that was never filled cannot shift the sections behind it.
Bytes buildAllDataFile(const InstrumentData& data);
// The Combo section alone (banks A to C), as the Combo automatic file holds it.
Bytes buildComboSection(const ComboBanks& combos);

// Applies an all-data image: Programs, names and user Wave Shapes, and the Combos only when
// the image is full size (a Combo's name is the last 16 of its 80 bytes). Any other size
// changes nothing and gives false.
bool applyAllDataFile(const Bytes& file, InstrumentData& data);

// The 512 Programs with their names, bank A slot 1 first; empty for a size that is not an
// all-data size.
std::vector<ProgramRecord> programsOfAllDataFile(const Bytes& file);

// Reads a file of an all-data size; refused for any other size or a read error.
ReadResult<Bytes> readAllDataFile(const std::filesystem::path& file);

// What start-up uses when there is no usable automatic file: initial Programs and Combos,
// and user Wave Shapes copied from factory shapes 1 to 32.
void initialiseAllData(InstrumentData& data);

struct AutomaticFileOutcome {
    enum class State { Loaded, Missing, Damaged };
    State state = State::Missing;
    FileRefusal why;              // Damaged: what was wrong with the file
    std::filesystem::path keptAs; // Damaged: where it is now; empty when it could not be kept
};

// Start-up: loads the automatic file, or initialises everything when it is missing, of a
// wrong size or unreadable. A file without Combos initialises the Combos. A damaged file (there,
// but of a wrong size or unreadable) is first kept beside it as "veltr.dat.damaged-" and the
// local time `now` as YYYYMMDD-HHMMSS, so the write at exit cannot destroy what is left of the
// banks it held.
AutomaticFileOutcome
readAutomaticSaveFile(const std::filesystem::path& file, InstrumentData& data,
                      std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
// What the user is told once about a damaged automatic file; empty for any other outcome.
std::string automaticFileNotice(const AutomaticFileOutcome& outcome);

// Exit: the all-data image to veltr.dat and the Combo section to veltrc.dat in the folder.
// False when either write failed; a failed write keeps that file's previous content.
bool writeAutomaticSaveFiles(const std::filesystem::path& folder, const InstrumentData& data);

} // namespace veltrix
