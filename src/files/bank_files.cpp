#include "files/bank_files.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "files/byte_fields.h"
#include "files/file_io.h"
#include "instrument/codec.h"
#include "instrument/messages.h"

namespace veltrix {

namespace {

constexpr std::size_t kSlotBytePosition = 6;   // 7th byte of a dump or name message
constexpr std::size_t kRecordDataPosition = 7; // 8th byte
constexpr std::size_t kWaveDataPosition = 6;   // 7th byte of a Wave Shape dump

void appendMessage(Bytes& out, const Bytes& message) {
    out.insert(out.end(), message.begin(), message.end());
}

// Calls handle(offset, length) for every F0..F7 span, as the file scan defines them. A
// handler returning false ends the walk.
template <typename Handler> void forEachMessage(const Bytes& file, Handler handle) {
    std::size_t pos = 0;
    while (pos < file.size()) {
        const auto begin = file.begin() + static_cast<std::ptrdiff_t>(pos);
        const auto end = std::find(begin, file.end(), kSysExEnd);
        if (end == file.end()) {
            return;
        }
        const auto start = std::find(begin, file.end(), kSysExStart);
        if (start == file.end()) {
            return;
        }
        if (start < end) {
            const auto offset = static_cast<std::size_t>(start - file.begin());
            const auto length = static_cast<std::size_t>(end - start) + 1;
            if (!handle(offset, length)) {
                return;
            }
        }
        pos = static_cast<std::size_t>(end - file.begin()) + 1;
    }
}

} // namespace

ScanNaming bankScanNaming(int bank) {
    return {"SYSEX ", static_cast<char>('A' + bank)};
}

ScanNaming programScanNaming(std::optional<char> bankLetter) {
    return {"PROGRAM ", bankLetter};
}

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
    std::array<bool, kSlotsPerBank> hasData{};
    std::array<bool, kSlotsPerBank> hasName{};
    forEachMessage(file, [&](std::size_t offset, std::size_t length) {
        if (length != msglen::kProgramDump && length != msglen::kProgramName) {
            return true;
        }
        const int slot = file[offset + kSlotBytePosition];
        if (slot >= kSlotsPerBank) {
            result.stoppedEarly = true;
            return false;
        }
        if (length == msglen::kProgramDump) {
            target[slot].data =
                unpackString(fieldAt(file, offset + kRecordDataPosition, kProgramPackedSize));
            hasData[slot] = true;
            ++result.programsLoaded;
        } else {
            target[slot].name = fieldAt(file, offset + kRecordDataPosition, kNameLength);
            hasName[slot] = true;
            ++result.namesLoaded;
        }
        return true;
    });
    // Also after an early stop: a Program must not keep the name of the one it replaced.
    for (int s = 0; s < kSlotsPerBank; ++s) {
        if (hasData[s] && !hasName[s]) {
            target[s].name = defaultProgramName(naming, s);
        }
    }
    return result;
}

bool isProgramBankComplete(const ProgramBank& bank) {
    return std::all_of(bank.begin(), bank.end(),
                       [](const ProgramRecord& r) { return r.data.size() == kProgramDataSize; });
}

Bytes buildProgramBankFile(const ProgramBank& bank, int bankIndex) {
    Bytes out;
    out.reserve(kProgramBankFileSize);
    for (int s = 0; s < kSlotsPerBank; ++s) {
        appendMessage(out, msg::programDump(bankIndex, s, bank[s].data));
        appendMessage(out, msg::programName(bankIndex, s, padName(bank[s].name)));
    }
    return out;
}

void loadProgramBankFile(const Bytes& file, ProgramBank& target, const ScanNaming& naming) {
    if (file.size() == kRawProgramBankSize) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            target[s].data = fieldAt(file, std::size_t{kProgramDataSize} * s, kProgramDataSize);
            target[s].name.assign(kNameLength, ' ');
        }
        return;
    }
    scanSysExPrograms(file, target, naming);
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

int loadComboBankFile(const Bytes& file, ComboBank& target) {
    const auto store = [&target](int slot, std::string data) {
        target[slot].name = data.substr(kComboNameOffset);
        target[slot].data = std::move(data);
    };
    if (file.size() == kRawComboBankSize) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            store(s, fieldAt(file, std::size_t{kComboDataSize} * s, kComboDataSize));
        }
        return kSlotsPerBank;
    }
    int loaded = 0;
    forEachMessage(file, [&](std::size_t offset, std::size_t length) {
        if (length != msglen::kComboDump) {
            return true;
        }
        const int slot = file[offset + kSlotBytePosition];
        if (slot >= kSlotsPerBank) {
            return false;
        }
        store(slot, unpackString(fieldAt(file, offset + kRecordDataPosition, kComboPackedSize)));
        ++loaded;
        return true;
    });
    return loaded;
}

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
        appendMessage(out, msg::waveDump(kFirstUserWave + k, waves[kFirstUserWave + k]));
    }
    return out;
}

bool isWaveBankFileSize(std::uintmax_t size) {
    return size == kRawWaveBankSize || size == kWaveBankFileSize;
}

std::vector<std::string> wavesOfWaveBankFile(const Bytes& file) {
    std::vector<std::string> waves;
    if (file.size() == kRawWaveBankSize) {
        for (int k = 0; k < kUserWaveCount; ++k) {
            waves.push_back(fieldAt(file, std::size_t{kWaveDataSize} * k, kWaveDataSize));
        }
    } else if (file.size() == kWaveBankFileSize) {
        for (int k = 0; k < kUserWaveCount; ++k) {
            waves.push_back(unpackString(
                fieldAt(file, msglen::kWaveDump * k + kWaveDataPosition, kWavePackedSize)));
        }
    }
    return waves;
}

bool loadWaveBankFile(const Bytes& file, WaveShapes& waves) {
    auto loaded = wavesOfWaveBankFile(file);
    if (loaded.empty()) {
        return false;
    }
    for (int k = 0; k < kUserWaveCount; ++k) {
        waves[kFirstUserWave + k] = std::move(loaded[k]);
    }
    return true;
}

void readFactoryWaveShapes(const std::filesystem::path& file, WaveShapes& waves) {
    const auto bytes = readWholeFile(file, kFactoryWaveFileSize);
    const bool usable = bytes && bytes->size() == kFactoryWaveFileSize;
    for (int k = 0; k < kFactoryWaveCount; ++k) {
        waves[k] = usable ? fieldAt(*bytes, std::size_t{kWaveDataSize} * k, kWaveDataSize)
                          : std::string(kWaveDataSize, '\0');
    }
}

} // namespace veltrix
