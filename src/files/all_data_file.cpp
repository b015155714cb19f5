#include "files/all_data_file.h"

#include "files/atomic_write.h"
#include "files/byte_fields.h"
#include "files/file_io.h"

namespace veltrix {

namespace {

void appendComboSection(Bytes& out, const ComboBanks& combos) {
    for (int b = 0; b < kComboBankCount; ++b) {
        for (const auto& combo : combos[b]) {
            appendField(out, combo.data, kComboDataSize, '\0');
        }
    }
}

void applyPrograms(const Bytes& file, InstrumentData& data) {
    for (int b = 0; b < kProgramBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            const std::size_t slot = std::size_t{kSlotsPerBank} * b + s;
            auto& record = data.programBanks[b][s];
            record.data = fieldAt(file, slot * kProgramDataSize, kProgramDataSize);
            record.name = fieldAt(file, kNameSectionOffset + slot * kNameLength, kNameLength);
        }
    }
    for (int k = 0; k < kUserWaveCount; ++k) {
        data.waveShapes[kFirstUserWave + k] =
            fieldAt(file, kWaveSectionOffset + std::size_t{kWaveDataSize} * k, kWaveDataSize);
    }
}

void applyCombos(const Bytes& file, std::size_t offset, ComboBanks& combos) {
    for (int b = 0; b < kComboBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            auto& combo = combos[b][s];
            combo.data =
                fieldAt(file, offset + (std::size_t{kSlotsPerBank} * b + s) * kComboDataSize,
                        kComboDataSize);
            combo.name = combo.data.substr(kComboNameOffset);
        }
    }
}

void initialiseCombos(ComboBanks& combos) {
    for (auto& bank : combos) {
        bank.fill(initialCombo());
    }
}

} // namespace

bool isAllDataFileSize(std::uintmax_t size) {
    return size == kAllDataFileSize || size == kAllDataWithoutCombosSize;
}

Bytes buildAllDataFile(const InstrumentData& data) {
    Bytes out;
    out.reserve(kAllDataFileSize);
    for (const auto& bank : data.programBanks) {
        for (const auto& program : bank) {
            appendField(out, program.data, kProgramDataSize, '\0');
        }
    }
    for (int k = 0; k < kUserWaveCount; ++k) {
        appendField(out, data.waveShapes[kFirstUserWave + k], kWaveDataSize, '\0');
    }
    for (const auto& bank : data.programBanks) {
        for (const auto& program : bank) {
            appendField(out, program.name, kNameLength, ' ');
        }
    }
    appendComboSection(out, data.comboBanks);
    return out;
}

Bytes buildComboSection(const ComboBanks& combos) {
    Bytes out;
    out.reserve(kComboSectionSize);
    appendComboSection(out, combos);
    return out;
}

bool applyAllDataFile(const Bytes& file, InstrumentData& data) {
    if (!isAllDataFileSize(file.size())) {
        return false;
    }
    applyPrograms(file, data);
    if (file.size() == kAllDataFileSize) {
        applyCombos(file, kComboSectionOffset, data.comboBanks);
    }
    return true;
}

std::vector<ProgramRecord> programsOfAllDataFile(const Bytes& file) {
    std::vector<ProgramRecord> out;
    if (!isAllDataFileSize(file.size())) {
        return out;
    }
    out.reserve(std::size_t{kProgramBankCount} * kSlotsPerBank);
    for (std::size_t slot = 0; slot < std::size_t{kProgramBankCount} * kSlotsPerBank; ++slot) {
        ProgramRecord r;
        r.data = fieldAt(file, slot * kProgramDataSize, kProgramDataSize);
        r.name = fieldAt(file, kNameSectionOffset + slot * kNameLength, kNameLength);
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<Bytes> readAllDataFile(const std::filesystem::path& file) {
    const auto size = fileSize(file);
    if (!size || !isAllDataFileSize(*size)) {
        return std::nullopt;
    }
    auto bytes = readWholeFile(file, kAllDataFileSize);
    if (!bytes || !isAllDataFileSize(bytes->size())) {
        return std::nullopt;
    }
    return bytes;
}

void initialiseAllData(InstrumentData& data) {
    for (auto& bank : data.programBanks) {
        bank.fill(initialProgram());
    }
    for (int k = 0; k < kUserWaveCount; ++k) {
        data.waveShapes[kFirstUserWave + k] = data.waveShapes[k];
    }
    initialiseCombos(data.comboBanks);
}

void readAutomaticSaveFile(const std::filesystem::path& file, InstrumentData& data) {
    const auto bytes = readAllDataFile(file);
    if (!bytes) {
        initialiseAllData(data);
        return;
    }
    applyPrograms(*bytes, data);
    if (bytes->size() == kAllDataFileSize) {
        applyCombos(*bytes, kComboSectionOffset, data.comboBanks);
    } else {
        initialiseCombos(data.comboBanks);
    }
}

bool writeAutomaticSaveFiles(const std::filesystem::path& folder, const InstrumentData& data) {
    const bool all = atomicWrite(folder / kAutomaticSaveFileName, buildAllDataFile(data));
    const bool combos =
        atomicWrite(folder / kComboSaveFileName, buildComboSection(data.comboBanks));
    return all && combos;
}

} // namespace veltrix
