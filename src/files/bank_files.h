#pragma once

// Single-bank files: Program banks (.qbp), Combo banks (.qbc) and the user Wave Shape bank
// (.qwb). Each is written as the SysEx stream a bulk transmit of that bank sends, so any SysEx
// tool can play it to the instrument; reading also takes the older raw data-only forms and,
// for Programs and Combos, any SysEx file whose messages have the right lengths. Also the
// factory Wave Shape file read at start.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/all_data_file.h"
#include "files/file_refusal.h"
#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix {

inline constexpr std::size_t kProgramBankFileSize = 32256; // 128 dumps of 228 + names of 24
inline constexpr std::size_t kComboBankFileSize = 12800;   // 128 dumps of 100
inline constexpr std::size_t kWaveBankFileSize = 9600;     // 32 dumps of 300
inline constexpr std::size_t kRawProgramBankSize = kProgramBankDataSize; // 24576
inline constexpr std::size_t kRawComboBankSize = kComboBankDataSize;     // 10240
inline constexpr std::size_t kRawWaveBankSize = kUserWaveSectionSize;    // 8192
inline constexpr std::size_t kFactoryWaveFileSize =
    std::size_t{kFactoryWaveCount} * kWaveDataSize; // 24576
inline constexpr std::string_view kFactoryWaveFileName = "waverom.dat";

// How the scanner names a slot that received data but no name: the prefix, the target
// bank's letter when it has one, "-" and the slot number in three digits, blank-padded to 16.
struct ScanNaming {
    std::string prefix;
    std::optional<char> bankLetter;
};
// "SYSEX B-006": instrument Program banks.
ScanNaming bankScanNaming(int bank);
// "PROGRAM A-006" for phantom bank letters, "PROGRAM -006" for the library.
ScanNaming programScanNaming(std::optional<char> bankLetter);
std::string defaultProgramName(const ScanNaming& naming, int slot);

struct ScanResult {
    int loaded = 0; // records (Programs or Combos)
    int names = 0;  // Program names
    // Messages of a record's length whose slot byte is out of range: each is left out and the
    // scan goes on. firstSkipped says where the first one is.
    int skipped = 0;
    FileRefusal firstSkipped;
    bool operator==(const ScanResult&) const = default;
};

// Walks the bytes from F0 to the next F7: a 228-byte message is a Program dump for the slot in
// its 7th byte, a 24-byte one a name for that slot; other lengths are skipped. The bank byte
// is not looked at: the target is the bank the user chose. Slots without data keep their
// content; slots with data but no name get the default name.
ScanResult scanSysExPrograms(const Bytes& file, ProgramBank& target, const ScanNaming& naming);
// Why a scan that stored nothing is refused: its first bad message, or none of the kind.
FileRefusal emptyScanRefusal(const ScanResult& scan, std::string_view kinds);

// Every slot holds 192 bytes of data.
bool isProgramBankComplete(const ProgramBank& bank);
Bytes buildProgramBankFile(const ProgramBank& bank, int bankIndex);
// A raw 24576-byte image gives every slot with a name of 16 blanks; anything else is scanned.
// A file in which the scan finds no Program and no name is refused and changes nothing.
ReadResult<ScanResult> loadProgramBankFile(const Bytes& file, ProgramBank& target,
                                           const ScanNaming& naming);

bool isComboBankComplete(const ComboBank& bank);
Bytes buildComboBankFile(const ComboBank& bank, int bankIndex);
// A raw 10240-byte image, or a scan for 100-byte Combo dumps. Each loaded Combo's name is the
// last 16 of its bytes; there are no default names. Refused, changing nothing, when no Combo
// is found.
ReadResult<ScanResult> loadComboBankFile(const Bytes& file, ComboBank& target);

bool isUserWaveBankComplete(const WaveShapes& waves);
Bytes buildWaveBankFile(const WaveShapes& waves);
bool isWaveBankFileSize(std::uintmax_t size);
FileRefusal waveBankWrongSize(std::uintmax_t size);
// The 32 Wave Shapes of a raw (8192) or SysEx (9600) bank image, in file order; refused for
// any other size, and for a SysEx image whose 300-byte pieces are not all Wave Shape dumps.
// In the SysEx form message order alone decides the shape.
ReadResult<std::vector<std::string>> wavesOfWaveBankFile(const Bytes& file);
// Replaces user Wave Shapes 97..128; refused (nothing changed) for a file that is no bank.
ReadResult<> loadWaveBankFile(const Bytes& file, WaveShapes& waves);

// Shapes 1 to 96 from a 24576-byte file; every shape silent (256 zero bytes) when the file is
// missing, of another size or unreadable.
void readFactoryWaveShapes(const std::filesystem::path& file, WaveShapes& waves);

} // namespace veltrix
