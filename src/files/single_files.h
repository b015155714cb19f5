#pragma once

// One Program (.qvp) or one Combo (.qvc) in a file of its own: the raw record bytes, or an
// edit-buffer SysEx message when the chosen name ends in "syx". Reading also takes the dump
// forms that bank files and the instrument produce.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_refusal.h"
#include "instrument/bytes.h"

namespace veltrix {

inline constexpr std::size_t kSingleProgramRawSize = 192;
inline constexpr std::size_t kSingleProgramSysExSize = 226; // edit-buffer dump
inline constexpr std::size_t kSingleProgramDumpSize = 228;  // bank slot dump
inline constexpr std::size_t kSingleProgramNamedSize = 252; // dump and name message
inline constexpr std::size_t kSingleComboRawSize = 80;
inline constexpr std::size_t kSingleComboSysExSize = 98;
inline constexpr std::size_t kSingleComboDumpSize = 100;

// A file name (or path) ending in "syx", in any case, is saved in the SysEx form.
bool wantsSysExForm(std::string_view fileName);

// Nothing when the data is not a whole record.
std::optional<Bytes> buildSingleProgramFile(const std::string& data, std::string_view fileName);
std::optional<Bytes> buildSingleComboFile(const std::string& data, std::string_view fileName);

bool isSingleProgramFileSize(std::uintmax_t size);
bool isSingleComboFileSize(std::uintmax_t size);

struct LoadedRecord {
    std::string data; // 192 or 80 bytes
    std::string name; // 16 characters
};

// filePath gives the name where the file carries none: the file name without its last four
// characters. Refused for a size that is not a single Program file's, and for a SysEx form
// whose messages are not where its size promises them.
ReadResult<LoadedRecord> readSingleProgramFile(const Bytes& file, std::string_view filePath);
// The name is always the file name with its extension.
ReadResult<LoadedRecord> readSingleComboFile(const Bytes& file, std::string_view filePath);

} // namespace veltrix
