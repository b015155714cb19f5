#include "files/library_files.h"

#include <charconv>

#include "files/all_data_file.h"
#include "files/bank_files.h"
#include "files/byte_fields.h"
#include "files/file_io.h"
#include "files/named_record_file.h"

namespace veltrix {

namespace {

constexpr std::size_t kRecordNameOffset = 0;
constexpr std::size_t kRecordDataOffset = kNameLength;
constexpr std::size_t kRecordCategoryOffset = kLibraryRecordSize - 1;

std::uint8_t categoryByte(const std::string& category) {
    int value = 0;
    std::from_chars(category.data(), category.data() + category.size(), value);
    return static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace

ProgramFileKind programFileKind(std::string_view fileName) {
    if (endsWithNoCase(fileName, ".qlr")) {
        return ProgramFileKind::Library;
    }
    if (endsWithNoCase(fileName, ".qls")) {
        return ProgramFileKind::Programs;
    }
    if (endsWithNoCase(fileName, ".qbp")) {
        return ProgramFileKind::ProgramBank;
    }
    if (endsWithNoCase(fileName, ".syx")) {
        return ProgramFileKind::SysEx;
    }
    if (endsWithNoCase(fileName, ".qvl")) {
        return ProgramFileKind::AllData;
    }
    return ProgramFileKind::Other;
}

Bytes buildLibraryFile(const CategoryNames& categories, const std::vector<ProgramRecord>& records,
                       std::size_t count) {
    count = std::min(count, records.size());
    Bytes out;
    out.reserve(libraryFileSizeFor(count));
    for (const auto& name : categories) {
        appendField(out, name, kCategoryFieldSize, ' ');
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto& r = records[i];
        appendField(out, r.name, kNameLength, ' ');
        appendField(out, r.data, kProgramDataSize, '\0');
        out.insert(out.end(), kLibraryFillerA.begin(), kLibraryFillerA.end());
        out.insert(out.end(), kLibraryFillerB.begin(), kLibraryFillerB.end());
        out.push_back(categoryByte(r.category));
    }
    return out;
}

std::size_t libraryFileSizeFor(std::size_t maxRecords) {
    return kLibraryHeaderSize + maxRecords * kLibraryRecordSize;
}

std::optional<LibraryFile> parseLibraryFile(const Bytes& file, std::size_t maxRecords) {
    if (file.size() < kLibraryHeaderSize) {
        return std::nullopt;
    }
    LibraryFile lib;
    for (int c = 0; c < kCategoryCount; ++c) {
        lib.categories[c] = fieldAt(file, kCategoryFieldSize * c, kCategoryFieldSize);
    }
    const std::size_t count =
        std::min((file.size() - kLibraryHeaderSize) / kLibraryRecordSize, maxRecords);
    lib.records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kLibraryHeaderSize + i * kLibraryRecordSize;
        ProgramRecord r;
        r.name = fieldAt(file, at + kRecordNameOffset, kNameLength);
        r.data = fieldAt(file, at + kRecordDataOffset, kProgramDataSize);
        r.category = std::to_string(file[at + kRecordCategoryOffset]);
        lib.records.push_back(std::move(r));
    }
    return lib;
}

Bytes buildProgramsFile(const std::vector<ProgramRecord>& records) {
    return buildNamedRecordFile(records, &ProgramRecord::data, kProgramDataSize);
}

std::vector<ProgramRecord> parseProgramsFile(const Bytes& file, std::size_t maxRecords) {
    return parseNamedRecordFile(file, &ProgramRecord::data, kProgramDataSize, maxRecords);
}

std::vector<ProgramRecord> importablePrograms(const Bytes& file, ProgramFileKind kind,
                                              std::size_t maxRecords) {
    std::vector<ProgramRecord> out;
    switch (kind) {
    case ProgramFileKind::ProgramBank:
    case ProgramFileKind::SysEx: {
        const ScanNaming naming = programScanNaming(std::nullopt);
        if (file.size() == kRawProgramBankSize) {
            for (int s = 0; s < kSlotsPerBank; ++s) {
                ProgramRecord r;
                r.data = fieldAt(file, std::size_t{kProgramDataSize} * s, kProgramDataSize);
                r.name = defaultProgramName(naming, s);
                out.push_back(std::move(r));
            }
        } else {
            ProgramBank scratch{};
            scanSysExPrograms(file, scratch, naming);
            for (auto& r : scratch) {
                if (r.data.size() == kProgramDataSize) {
                    out.push_back(std::move(r));
                }
            }
        }
        break;
    }
    case ProgramFileKind::Programs:
        out = parseProgramsFile(file, maxRecords);
        break;
    case ProgramFileKind::AllData:
        out = programsOfAllDataFile(file);
        break;
    default:
        break;
    }
    if (out.size() > maxRecords) {
        out.resize(maxRecords);
    }
    return out;
}

std::vector<ProgramRecord> filledPrograms(const ProgramBank& bank) {
    std::vector<ProgramRecord> out;
    for (const auto& r : bank) {
        if (r.data.size() == kProgramDataSize) {
            out.push_back(r);
        }
    }
    return out;
}

bool loadPhantomBankFile(const Bytes& file, ProgramFileKind kind, char bankLetter,
                         ProgramBank& target) {
    switch (kind) {
    case ProgramFileKind::Programs: {
        target.fill(ProgramRecord{});
        auto records = parseProgramsFile(file, kSlotsPerBank);
        for (std::size_t s = 0; s < records.size(); ++s) {
            target[s] = std::move(records[s]);
        }
        return true;
    }
    case ProgramFileKind::ProgramBank:
    case ProgramFileKind::SysEx:
        target.fill(ProgramRecord{});
        loadProgramBankFile(file, target, programScanNaming(bankLetter));
        return true;
    default:
        return false;
    }
}

} // namespace veltrix
