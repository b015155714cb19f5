/*
 * Reads and writes library files (a header of category names, then fixed-size records) and
 * Programs files. It also gathers Program records from the file kinds that the import and
 * phantom-bank commands accept. importablePrograms chooses a path by ProgramFileKind: raw bank
 * slicing, a SysEx scan, a Programs parse, or the Programs of an all-data file.
 * loadPhantomBankFile fills a separate bank first, so a refusal leaves the target as it was.
 */
#include "files/library_files.h"

#include <charconv>

#include "files/all_data_file.h"
#include "files/bank_files.h"
#include "files/byte_fields.h"
#include "files/file_io.h"
#include "files/message_check.h"
#include "files/named_record_file.h"
#include "files/sysex_walk.h"
#include "instrument/codec.h"

namespace veltrix {

namespace {

constexpr std::size_t kRecordNameOffset = 0;
constexpr std::size_t kRecordDataOffset = kNameLength;
// The category is the last byte of each record, after the name, the data and the two fillers.
constexpr std::size_t kRecordCategoryOffset = kLibraryRecordSize - 1;

std::uint8_t categoryByte(const std::string& category) {
    int value = 0;
    // from_chars leaves value at 0 when the text does not start with digits, and the mask keeps
    // the low eight bits: "5" gives 5, "300" gives 44, "" gives 0.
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
    // The header is the category names, each in a kCategoryFieldSize field. Each record is written
    // as name, data, filler A, filler B and category byte, the order parseLibraryFile and
    // libraryFits expect.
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

ReadResult<LibraryFile> parseLibraryFile(const Bytes& file, std::size_t maxRecords) {
    // The header and one whole record are needed, so a file holding only a header is refused as
    // too short.
    if (file.size() < libraryFileSizeFor(1)) {
        return refusal::tooShort(file.size(), libraryFileSizeFor(1));
    }
    LibraryFile lib;
    for (int c = 0; c < kCategoryCount; ++c) {
        lib.categories[c] = fieldAt(file, kCategoryFieldSize * c, kCategoryFieldSize);
    }
    // A partial record at the end is ignored: 2.5 records' worth of bytes after the header gives
    // 2, and maxRecords caps the count further.
    const std::size_t count =
        std::min((file.size() - kLibraryHeaderSize) / kLibraryRecordSize, maxRecords);
    lib.records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kLibraryHeaderSize + i * kLibraryRecordSize;
        ProgramRecord r;
        r.name = fieldAt(file, at + kRecordNameOffset, kNameLength);
        r.data = fieldAt(file, at + kRecordDataOffset, kProgramDataSize);
        // The category byte is kept as decimal text, so byte 7 becomes "7"; categoryByte turns it
        // back when the file is built.
        r.category = std::to_string(file[at + kRecordCategoryOffset]);
        lib.records.push_back(std::move(r));
    }
    return lib;
}

std::optional<FileRefusal> categoryRefusal(const LibraryFile& library) {
    for (std::size_t i = 0; i < library.records.size(); ++i) {
        int category = 0;
        const std::string& text = library.records[i].category;
        // Text that is not a number parses as 0 and passes. A number outside 0 to kCategoryCount -
        // 1 is refused, with the offset of that record's category byte and the record's 1-based
        // number.
        std::from_chars(text.data(), text.data() + text.size(), category);
        if (category < 0 || category >= kCategoryCount) {
            return refusal::badMessage(kLibraryHeaderSize + i * kLibraryRecordSize +
                                           kRecordCategoryOffset,
                                       "record " + std::to_string(i + 1) + " has category " + text +
                                           ", but categories are 0 to 31");
        }
    }
    return std::nullopt;
}

Bytes buildProgramsFile(const std::vector<ProgramRecord>& records) {
    return buildNamedRecordFile(records, &ProgramRecord::data, kProgramDataSize);
}

ReadResult<std::vector<ProgramRecord>> parseProgramsFile(const Bytes& file,
                                                         std::size_t maxRecords) {
    // An empty file goes on to the record parser; only a non-empty file shorter than one record is
    // refused here.
    if (!file.empty() && file.size() < kProgramsRecordSize) {
        return refusal::tooShort(file.size(), kProgramsRecordSize);
    }
    return parseNamedRecordFile(file, &ProgramRecord::data, kProgramDataSize, maxRecords);
}

ReadResult<ImportedPrograms> importablePrograms(const Bytes& file, ProgramFileKind kind,
                                                std::size_t maxRecords) {
    ImportedPrograms out;
    switch (kind) {
    case ProgramFileKind::SysEx:
        // A .syx file of exactly the raw bank size falls through and is sliced as a raw bank. Any
        // other size is scanned message by message.
        if (file.size() != kRawProgramBankSize) {
            out.records = collectSysExPrograms(file, maxRecords, out.scan);
            if (out.records.empty()) {
                return emptyScanRefusal(out.scan, "Program dumps");
            }
            break;
        }
        [[fallthrough]];
    case ProgramFileKind::ProgramBank: {
        const ScanNaming naming = programScanNaming(std::nullopt);
        // The raw form is slot data back to back with no names, so each slot gets the default name
        // for its slot number.
        if (file.size() == kRawProgramBankSize) {
            for (int s = 0; s < kSlotsPerBank; ++s) {
                ProgramRecord r;
                r.data = fieldAt(file, std::size_t{kProgramDataSize} * s, kProgramDataSize);
                r.name = defaultProgramName(naming, s);
                out.records.push_back(std::move(r));
            }
            break;
        }
        // Other sizes are scanned as dumps into a scratch bank, and only the slots that a dump
        // filled are kept, in slot order.
        ProgramBank scratch{};
        out.scan = scanSysExPrograms(file, scratch, naming);
        if (out.scan.loaded == 0) {
            return emptyScanRefusal(out.scan, "Program dumps");
        }
        for (auto& r : scratch) {
            if (r.data.size() == kProgramDataSize) {
                out.records.push_back(std::move(r));
            }
        }
        break;
    }
    case ProgramFileKind::Programs: {
        auto records = parseProgramsFile(file, maxRecords);
        if (!records) {
            return records.refusal();
        }
        out.records = std::move(*records);
        break;
    }
    case ProgramFileKind::AllData:
        if (!isAllDataFileSize(file.size())) {
            return allDataWrongSize(file.size());
        }
        out.records = programsOfAllDataFile(file);
        break;
    // A library or any other kind gives no records and no refusal.
    default:
        break;
    }
    // Every path is cut to maxRecords here, including the raw bank and all-data paths, which
    // ignore the limit while reading.
    if (out.records.size() > maxRecords) {
        out.records.resize(maxRecords);
    }
    return out;
}

std::vector<ProgramRecord> collectSysExPrograms(const Bytes& file, std::size_t maxRecords,
                                                ScanResult& scan) {
    const ScanNaming naming = programScanNaming(std::nullopt);
    std::vector<ProgramRecord> out;
    bool lastWasDump = false;
    forEachSysExSpan(file, [&](std::size_t offset, std::size_t length) {
        const bool dump = length == msglen::kProgramDump || length == msglen::kEditBufferDump;
        const bool name = length == msglen::kProgramName;
        // Dumps past maxRecords and messages of any other length are passed over. Clearing
        // lastWasDump stops a following name from renaming the last dump kept.
        if ((!dump && !name) || (dump && out.size() >= maxRecords)) {
            lastWasDump = false;
            return;
        }
        const std::uint8_t op = dump && length == msglen::kEditBufferDump ? opcode::kEditBufferDump
                                : dump                                    ? opcode::kProgramDump
                                                                          : opcode::kProgramName;
        if (auto why = messageRefusal(file, offset, length, op, "Program message")) {
            // Only the first refusal is kept as the example of why messages were skipped; the
            // count covers all of them.
            if (scan.skipped++ == 0) {
                scan.firstSkipped = *why;
            }
            lastWasDump = false;
            return;
        }
        // Both dump forms carry the packed data at the end; the slot dump has bank and slot
        // bytes before it.
        const std::size_t dataAt = offset + length - 1 - kProgramPackedSize;
        if (dump) {
            ProgramRecord r;
            r.data = unpackString(fieldAt(file, dataAt, kProgramPackedSize));
            // Default names follow the dump's position modulo kSlotsPerBank, as if the dumps
            // filled banks in order.
            r.name = defaultProgramName(naming, static_cast<int>(out.size() % kSlotsPerBank));
            out.push_back(std::move(r));
            ++scan.loaded;
            lastWasDump = true;
            return;
        }
        // A name belongs to the dump it follows; a name on its own names nothing.
        if (lastWasDump) {
            out.back().name = fieldAt(file, offset + length - 1 - kNameLength, kNameLength);
            ++scan.names;
        }
        lastWasDump = false;
    });
    return out;
}

// Empty slots are skipped, so the records do not keep their slot positions.
std::vector<ProgramRecord> filledPrograms(const ProgramBank& bank) {
    std::vector<ProgramRecord> out;
    for (const auto& r : bank) {
        if (r.data.size() == kProgramDataSize) {
            out.push_back(r);
        }
    }
    return out;
}

ReadResult<ScanResult> loadPhantomBankFile(const Bytes& file, ProgramFileKind kind, char bankLetter,
                                           ProgramBank& target) {
    // Filled aside, so a refused file leaves the bank as it was.
    ProgramBank loaded{};
    ScanResult result;
    switch (kind) {
    case ProgramFileKind::Programs: {
        // At most kSlotsPerBank records are read. They fill the bank from the first slot, and the
        // rest stay empty.
        auto records = parseProgramsFile(file, kSlotsPerBank);
        if (!records) {
            return records.refusal();
        }
        result.loaded = static_cast<int>(records->size());
        std::move(records->begin(), records->end(), loaded.begin());
        break;
    }
    case ProgramFileKind::ProgramBank:
    case ProgramFileKind::SysEx: {
        auto scan = loadProgramBankFile(file, loaded, programScanNaming(bankLetter));
        if (!scan) {
            return scan.refusal();
        }
        result = *scan;
        break;
    }
    default:
        // Libraries, all-data files and other kinds are refused before anything is loaded.
        return refusal::wrongKind(".qls, .qbp or .syx");
    }
    // The target is replaced whole, so slots the file did not fill become empty.
    target = std::move(loaded);
    return result;
}

} // namespace veltrix
