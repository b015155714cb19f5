#pragma once

// What the editor keeps between runs besides the banks: the phantom banks, the snapshots and
// the two template lists, each in a file of its own beside the automatic save file, written at
// exit and read at start. And the library's fingerprint, by which exit tells whether the
// library has changes that no file holds.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/library_files.h"
#include "files/template_files.h"
#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix {

inline constexpr std::string_view kPhantomBanksFileName = "veltph.dat";
inline constexpr std::string_view kSnapshotsFileName = "veltsnap.qls";        // a Programs file
inline constexpr std::string_view kSequenceTemplatesFileName = "veltseq.qsq"; // a template file
inline constexpr std::string_view kWaveTemplatesFileName = "veltwave.qwt";
// A library with unsaved changes when the editor is ended without a question (a signal).
inline constexpr std::string_view kUnsavedLibraryFileName = "veltlib-unsaved.qlr";

// Every slot of every phantom bank at its place: a byte that tells whether the slot is filled
// (1) or empty (0), then the 16-byte name and the 192 data bytes (zeros when empty).
inline constexpr std::size_t kPhantomSlotSize = 1 + kNameLength + kProgramDataSize; // 209
Bytes buildPhantomBanksFile(const std::vector<ProgramBank>& banks);
// False, and the banks as they were, for a file that is not the size of that many banks.
bool applyPhantomBanksFile(const Bytes& file, std::vector<ProgramBank>& banks);

// What exit writes: a file's name in the folder and its bytes.
struct KeptFile {
    std::string name;
    Bytes bytes;
};
// A file exit could not write, and why.
struct KeptFileFailure {
    std::filesystem::path file;
    std::string reason;
};
// Writes each file whole into the folder; the files that failed, with their reasons.
std::vector<KeptFileFailure> writeKeptFiles(const std::filesystem::path& folder,
                                            const std::vector<KeptFile>& files);

// The library as a file would hold it (category names, then each record's name, data and
// category), reduced to 64 bits.
std::uint64_t libraryFingerprint(const CategoryNames& categories,
                                 const std::vector<ProgramRecord>& records, int count);

} // namespace veltrix
