/*
 * Converts single banks between InstrumentData and files. Writers join the messages that msg::
 * builds for each slot. Readers first take the raw data-only size; otherwise they walk the SysEx
 * messages with forEachSysExSpan, choose them by length and take the slot from the 7th byte.
 * ScanResult counts what was stored and what was skipped, so a file that gave nothing is refused.
 * Wave Shape banks are checked by size and, in SysEx form, by message framing before anything is
 * replaced. Factory shapes come from a fixed-size file.
 */
#include "files/bank_files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "files/byte_fields.h"
#include "files/file_io.h"
#include "files/message_check.h"
#include "files/sysex_walk.h"
#include "instrument/codec.h"
#include "instrument/messages.h"

namespace veltrix {

namespace {

// Positions counted from the F0 at the start of each message.
constexpr std::size_t kSlotBytePosition = 6;   // 7th byte of a dump or name message
constexpr std::size_t kRecordDataPosition = 7; // 8th byte
constexpr std::size_t kWaveDataPosition = 6;   // 7th byte of a Wave Shape dump

void appendMessage(Bytes& out, const Bytes& message) {
    out.insert(out.end(), message.begin(), message.end());
}

// The slot a dump or name message is for; nothing, counted as skipped, when the byte is out
// of range. Such a message is damaged, but the ones after it may not be.
std::optional<int> slotOf(const Bytes& file, std::size_t offset, ScanResult& result) {
    const int slot = file[offset + kSlotBytePosition];
    if (slot < kSlotsPerBank) {
        return slot;
    }
    // Every bad slot byte is counted, but only the first one's place and value go into
    // firstSkipped.
    if (result.skipped++ == 0) {
        result.firstSkipped =
            refusal::badMessage(offset, "slot byte " + std::to_string(slot) + " out of range");
    }
    return std::nullopt;
}

constexpr std::string_view kProgramMessages = "Program dumps or names";
constexpr std::string_view kComboMessages = "Combo dumps";
constexpr std::string_view kWaveDump = "a Wave Shape dump";

// The 300-byte pieces of a SysEx Wave Shape bank must each be one Wave Shape dump; the shape
// byte is not looked at, message order decides.
std::optional<FileRefusal> waveDumpFrameRefusal(const Bytes& file) {
    // Steps of 300 bytes. wavesOfWaveBankFile lets only 9600 = 32 × 300 through, so no partial
    // piece remains.
    for (std::size_t at = 0; at + msglen::kWaveDump <= file.size(); at += msglen::kWaveDump) {
        if (auto why = messageRefusal(file, at, msglen::kWaveDump, opcode::kWaveDump, kWaveDump)) {
            return why;
        }
    }
    return std::nullopt;
}

} // namespace

ScanNaming bankScanNaming(int bank) {
    // Bank 0 gives the letter A.
    return {"SYSEX ", static_cast<char>('A' + bank)};
}

ScanNaming programScanNaming(std::optional<char> bankLetter) {
    return {"PROGRAM ", bankLetter};
}

// Slot 5 becomes "006", for example "SYSEX B-006", which padName blank-pads to 16 characters.
std::string defaultProgramName(const ScanNaming& naming, int slot) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", slot + 1);
    std::string name = naming.prefix;
    if (naming.bankLetter) {
        name.push_back(*naming.bankLetter);
    }
    name += '-';
    name += number;
    return padName(name);
}

ScanResult scanSysExPrograms(const Bytes& file, ProgramBank& target, const ScanNaming& naming) {
    ScanResult result;
    // Flags are kept over the whole file, so a name counts whether it comes before or after its
    // dump. A later message for the same slot overwrites an earlier one.
    std::array<bool, kSlotsPerBank> hasData{};
    std::array<bool, kSlotsPerBank> hasName{};
    forEachSysExSpan(file, [&](std::size_t offset, std::size_t length) {
        if (length != msglen::kProgramDump && length != msglen::kProgramName) {
            return;
        }
        const auto slot = slotOf(file, offset, result);
        if (!slot) {
            return;
        }
        if (length == msglen::kProgramDump) {
            target[*slot].data =
                unpackString(fieldAt(file, offset + kRecordDataPosition, kProgramPackedSize));
            hasData[*slot] = true;
            ++result.loaded;
        } else {
            target[*slot].name = fieldAt(file, offset + kRecordDataPosition, kNameLength);
            hasName[*slot] = true;
            ++result.names;
        }
    });
    // A Program must not keep the name of the one it replaced.
    for (int s = 0; s < kSlotsPerBank; ++s) {
        if (hasData[s] && !hasName[s]) {
            target[s].name = defaultProgramName(naming, s);
        }
    }
    return result;
}

FileRefusal emptyScanRefusal(const ScanResult& scan, std::string_view kinds) {
    // A scan that skipped messages reports the first bad one; otherwise it reports that none of
    // the named kinds were found.
    return scan.skipped > 0 ? scan.firstSkipped : refusal::noMessages(kinds);
}

bool isProgramBankComplete(const ProgramBank& bank) {
    return std::all_of(bank.begin(), bank.end(),
                       [](const ProgramRecord& r) { return r.data.size() == kProgramDataSize; });
}

// Each slot gives a dump followed by a name message, both carrying bankIndex; the name is padded
// first.
Bytes buildProgramBankFile(const ProgramBank& bank, int bankIndex) {
    Bytes out;
    out.reserve(kProgramBankFileSize);
    for (int s = 0; s < kSlotsPerBank; ++s) {
        appendMessage(out, msg::programDump(bankIndex, s, bank[s].data));
        appendMessage(out, msg::programName(bankIndex, s, padName(bank[s].name)));
    }
    return out;
}

ReadResult<ScanResult> loadProgramBankFile(const Bytes& file, ProgramBank& target,
                                           const ScanNaming& naming) {
    // The raw image replaces every slot without scanning. Slot s's data is at s ×
    // kProgramDataSize, and every name is set to blanks.
    if (file.size() == kRawProgramBankSize) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            target[s].data = fieldAt(file, std::size_t{kProgramDataSize} * s, kProgramDataSize);
            target[s].name.assign(kNameLength, ' ');
        }
        ScanResult all;
        all.loaded = kSlotsPerBank;
        return all;
    }
    // A scan that stores nothing has changed nothing.
    const ScanResult scan = scanSysExPrograms(file, target, naming);
    // A file holding only names still counts as loaded.
    if (scan.loaded == 0 && scan.names == 0) {
        return emptyScanRefusal(scan, kProgramMessages);
    }
    return scan;
}

bool isComboBankComplete(const ComboBank& bank) {
    return std::all_of(bank.begin(), bank.end(),
                       [](const ComboRecord& r) { return r.data.size() == kComboDataSize; });
}

Bytes buildComboBankFile(const ComboBank& bank, int bankIndex) {
    Bytes out;
    out.reserve(kComboBankFileSize);
    for (int s = 0; s < kSlotsPerBank; ++s) {
        appendMessage(out, msg::comboDump(bankIndex, s, bank[s].data));
    }
    return out;
}

ReadResult<ScanResult> loadComboBankFile(const Bytes& file, ComboBank& target) {
    // The name is taken from the data before the data is moved in; the other order would read from
    // a moved-from string.
    const auto store = [&target](int slot, std::string data) {
        target[slot].name = data.substr(kComboNameOffset);
        target[slot].data = std::move(data);
    };
    ScanResult result;
    if (file.size() == kRawComboBankSize) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            store(s, fieldAt(file, std::size_t{kComboDataSize} * s, kComboDataSize));
        }
        result.loaded = kSlotsPerBank;
        return result;
    }
    forEachSysExSpan(file, [&](std::size_t offset, std::size_t length) {
        // Only messages of a Combo dump's length are used; their packed payload is unpacked to the
        // record.
        if (length != msglen::kComboDump) {
            return;
        }
        if (const auto slot = slotOf(file, offset, result)) {
            store(*slot,
                  unpackString(fieldAt(file, offset + kRecordDataPosition, kComboPackedSize)));
            ++result.loaded;
        }
    });
    if (result.loaded == 0) {
        return emptyScanRefusal(result, kComboMessages);
    }
    return result;
}

// Sums the sizes of the 32 user shapes and compares the total with 8192, instead of checking each
// shape.
bool isUserWaveBankComplete(const WaveShapes& waves) {
    std::size_t total = 0;
    for (int k = 0; k < kUserWaveCount; ++k) {
        total += waves[kFirstUserWave + k].size();
    }
    return total == kRawWaveBankSize;
}

Bytes buildWaveBankFile(const WaveShapes& waves) {
    Bytes out;
    out.reserve(kWaveBankFileSize);
    for (int k = 0; k < kUserWaveCount; ++k) {
        // Each message carries its shape number, kFirstUserWave + k.
        appendMessage(out, msg::waveDump(kFirstUserWave + k, waves[kFirstUserWave + k]));
    }
    return out;
}

bool isWaveBankFileSize(std::uintmax_t size) {
    return size == kRawWaveBankSize || size == kWaveBankFileSize;
}

FileRefusal waveBankWrongSize(std::uintmax_t size) {
    // The text gives kRawWaveBankSize and kWaveBankFileSize written out; it must change with them.
    return refusal::wrongSize(size, "8192 or 9600");
}

ReadResult<std::vector<std::string>> wavesOfWaveBankFile(const Bytes& file) {
    if (!isWaveBankFileSize(file.size())) {
        return waveBankWrongSize(file.size());
    }
    const bool raw = file.size() == kRawWaveBankSize;
    if (!raw) {
        if (auto why = waveDumpFrameRefusal(file)) {
            return std::move(*why);
        }
    }
    std::vector<std::string> waves;
    waves.reserve(kUserWaveCount);
    for (int k = 0; k < kUserWaveCount; ++k) {
        // Raw: 256-byte shape k at k × kWaveDataSize. SysEx: the packed data from the 7th byte of
        // the k-th message, so shape 3's data starts at 3 × 300 + 6 = 906.
        waves.push_back(raw ? fieldAt(file, std::size_t{kWaveDataSize} * k, kWaveDataSize)
                            : unpackString(fieldAt(file, msglen::kWaveDump * k + kWaveDataPosition,
                                                   kWavePackedSize)));
    }
    return waves;
}

ReadResult<> loadWaveBankFile(const Bytes& file, WaveShapes& waves) {
    // Every shape is read and checked before any is replaced, so a refusal changes nothing.
    auto loaded = wavesOfWaveBankFile(file);
    if (!loaded) {
        return loaded.refusal();
    }
    for (int k = 0; k < kUserWaveCount; ++k) {
        waves[kFirstUserWave + k] = std::move(loaded->at(k));
    }
    return Loaded{};
}

void readFactoryWaveShapes(const std::filesystem::path& file, WaveShapes& waves) {
    const auto bytes = readWholeFile(file, kFactoryWaveFileSize);
    // The size is checked after reading too. Unless the whole file came in at full size, all 96
    // shapes become silent, rather than some being loaded.
    const bool usable = bytes && bytes->size() == kFactoryWaveFileSize;
    for (int k = 0; k < kFactoryWaveCount; ++k) {
        waves[k] = usable ? fieldAt(*bytes, std::size_t{kWaveDataSize} * k, kWaveDataSize)
                          : std::string(kWaveDataSize, '\0');
    }
}

} // namespace veltrix
