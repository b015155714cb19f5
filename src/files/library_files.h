#pragma once

// Loose collections of Programs: the categorised library file (.qlr) and the plain Programs
// file (.qls) of the phantom banks, and the readers that import Programs from the other
// formats into the library.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/bank_files.h"
#include "files/file_refusal.h"
#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix {

inline constexpr int kCategoryCount = 32;
inline constexpr std::size_t kCategoryFieldSize = 32;
inline constexpr std::size_t kLibraryHeaderSize = kCategoryCount * kCategoryFieldSize; // 1024
inline constexpr std::size_t kLibraryRecordSize = 230;
inline constexpr std::size_t kProgramsRecordSize = kNameLength + kProgramDataSize; // 208
inline constexpr std::string_view kLibraryFillerA = "nnnnnmmmmmo";
inline constexpr std::string_view kLibraryFillerB = "xxxxxyyyyy";

using CategoryNames = std::array<std::string, kCategoryCount>;

// The kind of a chosen file, by the last four characters of its name in any case.
enum class ProgramFileKind { Library, Programs, ProgramBank, SysEx, AllData, Other };
ProgramFileKind programFileKind(std::string_view fileName);

// Library records are ProgramRecords whose category holds the category number as text.
Bytes buildLibraryFile(const CategoryNames& categories, const std::vector<ProgramRecord>& records,
                       std::size_t count);

struct LibraryFile {
    CategoryNames categories; // the 32-byte fields as stored, trailing blanks included
    std::vector<ProgramRecord> records;
};
// Every whole record after the category names, at most maxRecords; a shorter tail is
// ignored. Refused when the file is too short to hold the category names and one record: the
// editor never saves a library without a record.
ReadResult<LibraryFile> parseLibraryFile(const Bytes& file, std::size_t maxRecords);
// A record filed under no category (a byte above 31) would be shown nowhere and never saved
// back the same: the editor refuses such a file whole. Nothing when every record has one.
std::optional<FileRefusal> categoryRefusal(const LibraryFile& library);
// The file size that holds the category names and maxRecords records.
std::size_t libraryFileSizeFor(std::size_t maxRecords);

Bytes buildProgramsFile(const std::vector<ProgramRecord>& records);
// Every whole record, at most maxRecords. An empty file is an empty bank's; a file with
// bytes but not one whole record is refused.
ReadResult<std::vector<ProgramRecord>> parseProgramsFile(const Bytes& file, std::size_t maxRecords);

struct ImportedPrograms {
    std::vector<ProgramRecord> records;
    ScanResult scan; // of a SysEx or Program bank file: what was skipped
};
// What the library import takes from a file, in order: a raw Program bank's 128 Programs
// named "PROGRAM -001"..; every Program dump of a .syx collection; the Programs that a scan
// of a Program bank file fills, in slot order; every record of
// a Programs file; the 512 Programs of an all-data file. Refused when the file holds none of
// them in the form its kind needs; other kinds give nothing.
ReadResult<ImportedPrograms> importablePrograms(const Bytes& file, ProgramFileKind kind,
                                                std::size_t maxRecords);

// Every Program dump (slot or edit-buffer form) of a SysEx collection, in file order, however
// many and whatever slots they name; a name message right after a dump names it, otherwise the
// entry is "PROGRAM -001", "PROGRAM -002", ... by its place. Damaged messages are counted in
// scan and left out.
std::vector<ProgramRecord> collectSysExPrograms(const Bytes& file, std::size_t maxRecords,
                                                ScanResult& scan);

// The filled slots of a phantom bank in slot order, as its Programs file holds them.
std::vector<ProgramRecord> filledPrograms(const ProgramBank& bank);
// Empties the bank, then fills it from a Programs file (slots 0, 1, ...) or a Program bank or
// SysEx file (default names "PROGRAM " with the bank's letter). A refused file, or any other
// kind, leaves the bank as it was.
ReadResult<ScanResult> loadPhantomBankFile(const Bytes& file, ProgramFileKind kind, char bankLetter,
                                           ProgramBank& target);

} // namespace veltrix
