/*
 * Decides which editor file kinds a file may be: first from its name, and only when the name gives
 * nothing, from its bytes. Each kind also maps to its display name, id and ending. recogniseFile
 * runs kindsByName over kNameRules and falls back to kindsByContent. That function tries exact
 * sizes, then a SysEx start byte, then the library's filler texts, and last the named-record
 * layouts, which can give several kinds at once.
 */
#include "files/file_kind.h"

#include <algorithm>
#include <array>

#include "files/all_data_file.h"
#include "files/bank_files.h"
#include "files/file_io.h"
#include "files/library_files.h"
#include "files/single_files.h"
#include "files/template_files.h"
#include "instrument/messages.h"

namespace veltrix {

namespace {

struct KindText {
    FileKind kind;
    std::string_view name;
    std::string_view id;
    std::string_view ending;
};

constexpr std::array kKindTexts{
    KindText{FileKind::AllData, "all-data file", "all-data", ".qvl"},
    KindText{FileKind::ComboSection, "automatic Combo file", "combo-section", "veltrc.dat"},
    KindText{FileKind::ProgramBank, "Program bank file", "program-bank", ".qbp"},
    KindText{FileKind::ComboBank, "Combo bank file", "combo-bank", ".qbc"},
    KindText{FileKind::WaveBank, "Wave Shape bank file", "wave-bank", ".qwb"},
    KindText{FileKind::FactoryWaves, "factory Wave Shape file", "factory-waves", "waverom.dat"},
    KindText{FileKind::SysEx, "SysEx file", "sysex", ".syx"},
    KindText{FileKind::SingleProgram, "single Program file", "single-program", ".qvp"},
    KindText{FileKind::SingleCombo, "single Combo file", "single-combo", ".qvc"},
    KindText{FileKind::Library, "library file", "library", ".qlr"},
    KindText{FileKind::Programs, "Programs file", "programs", ".qls"},
    KindText{FileKind::WaveTemplates, "Wave Shape template file", "wave-templates", ".qwt"},
    KindText{FileKind::SequenceTemplates, "sequence template file", "sequence-templates", ".qsq"},
};

// The search result is dereferenced without a check, so every FileKind needs a row in kKindTexts;
// each of the thirteen kinds has one.
const KindText& textOf(FileKind kind) {
    return *std::find_if(kKindTexts.begin(), kKindTexts.end(),
                         [kind](const KindText& t) { return t.kind == kind; });
}

struct NameRule {
    std::string_view ending; // compared without regard to case
    FileKind kind;
};

// Fixed names first: they end in ".dat", which alone decides nothing.
constexpr std::array kNameRules{
    NameRule{"veltrc.dat", FileKind::ComboSection},
    NameRule{"veltr.dat", FileKind::AllData},
    NameRule{"waverom.dat", FileKind::FactoryWaves},
    NameRule{".qvl", FileKind::AllData},
    NameRule{".qbp", FileKind::ProgramBank},
    NameRule{".qbc", FileKind::ComboBank},
    NameRule{".qwb", FileKind::WaveBank},
    NameRule{".syx", FileKind::SysEx},
    NameRule{".qvp", FileKind::SingleProgram},
    NameRule{".qvc", FileKind::SingleCombo},
    NameRule{".qlr", FileKind::Library},
    NameRule{".qls", FileKind::Programs},
    NameRule{".qwt", FileKind::WaveTemplates},
    NameRule{".qsq", FileKind::SequenceTemplates},
};

bool isNameCharacter(std::uint8_t c) {
    return c >= 32 && c <= 127;
}

// Records of a fixed size back to back, each opening with a name of printable characters: a
// weak sign, so every record is checked.
bool namedRecordsFit(const Bytes& bytes, std::size_t recordSize) {
    // An empty file, or one whose last record is partial, fits no layout. Each record's first
    // kNameLength bytes must all lie in 32 to 127 inclusive.
    if (bytes.empty() || bytes.size() % recordSize != 0) {
        return false;
    }
    for (std::size_t at = 0; at < bytes.size(); at += recordSize) {
        if (!std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + kNameLength),
                         isNameCharacter)) {
            return false;
        }
    }
    return true;
}

bool sequenceTemplatesFit(const Bytes& bytes) {
    if (!namedRecordsFit(bytes, kSequenceTemplateSize)) {
        return false;
    }
    for (std::size_t at = 0; at < bytes.size(); at += kSequenceTemplateSize) {
        for (int i = 0; i < kStepCount; ++i) {
            // The step bytes follow the name, and each must not exceed stepMaximum for its step
            // index. This rejects name-led records of the right size that are not templates.
            if (bytes[at + kNameLength + static_cast<std::size_t>(i)] > stepMaximum(i)) {
                return false;
            }
        }
    }
    return true;
}

// The library's records carry fixed filler texts; the first record's decide.
bool libraryFits(const Bytes& bytes) {
    // The first record must be whole, so the two filler comparisons below stay within the bytes.
    if (bytes.size() < libraryFileSizeFor(1)) {
        return false;
    }
    // The fillers follow the first record's name and data: filler A first, then filler B right
    // after it.
    const std::size_t filler = kLibraryHeaderSize + kNameLength + kProgramDataSize;
    return std::equal(kLibraryFillerA.begin(), kLibraryFillerA.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(filler)) &&
           std::equal(kLibraryFillerB.begin(), kLibraryFillerB.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(filler + kLibraryFillerA.size()));
}

std::vector<FileKind> kindsByContent(const Bytes& bytes) {
    // An exact size decides at once, so a file of such a size is never tested as SysEx or as
    // records. A size shared by two forms gives both kinds, such as ProgramBank and FactoryWaves.
    switch (bytes.size()) {
    case kAllDataFileSize:
    case kAllDataWithoutCombosSize:
        return {FileKind::AllData};
    case kComboSectionSize:
        return {FileKind::ComboSection};
    case kRawProgramBankSize: // == kFactoryWaveFileSize
        return {FileKind::ProgramBank, FileKind::FactoryWaves};
    case kRawComboBankSize:
        return {FileKind::ComboBank};
    case kRawWaveBankSize:
        return {FileKind::WaveBank, FileKind::WaveTemplates};
    case kSingleProgramRawSize:
        return {FileKind::SingleProgram};
    case kSingleComboRawSize:
        return {FileKind::SingleCombo};
    default:
        break;
    }
    // Any other size that starts with the SysEx start byte counts as SysEx, whatever follows.
    if (!bytes.empty() && bytes.front() == kSysExStart) {
        return {FileKind::SysEx};
    }
    if (libraryFits(bytes)) {
        return {FileKind::Library};
    }
    // The record layouts are not exclusive. A size divisible by several record sizes, with names
    // that all pass, can give two or three kinds, which recogniseFile reports as ambiguous.
    std::vector<FileKind> kinds;
    if (namedRecordsFit(bytes, kProgramsRecordSize)) {
        kinds.push_back(FileKind::Programs);
    }
    if (namedRecordsFit(bytes, kWaveTemplateSize)) {
        kinds.push_back(FileKind::WaveTemplates);
    }
    if (sequenceTemplatesFit(bytes)) {
        kinds.push_back(FileKind::SequenceTemplates);
    }
    return kinds;
}

} // namespace

std::string_view fileKindName(FileKind kind) {
    return textOf(kind).name;
}

std::string_view fileKindId(FileKind kind) {
    return textOf(kind).id;
}

std::string_view fileKindEnding(FileKind kind) {
    return textOf(kind).ending;
}

std::vector<FileKind> kindsByName(std::string_view fileName) {
    const std::string name = fileNameOf(fileName);
    for (const auto& rule : kNameRules) {
        // A rule not starting with '.' is a whole file name, so the length must match too:
        // "myveltr.dat" is not the automatic file. The first matching rule wins.
        const bool fixedName = rule.ending.front() != '.';
        if (fixedName ? name.size() == rule.ending.size() && endsWithNoCase(name, rule.ending)
                      : endsWithNoCase(name, rule.ending)) {
            return {rule.kind};
        }
    }
    return {};
}

FileRecognition recogniseFile(std::string_view fileName, const Bytes& bytes) {
    FileRecognition r;
    // A name match is final and the bytes are not examined, so "x.qbp" of any size is a Program
    // bank. Only an unknown name falls back to content: an 8192-byte "x.bin" gives two kinds.
    r.kinds = kindsByName(fileName);
    r.byName = !r.kinds.empty();
    if (!r.byName) {
        r.kinds = kindsByContent(bytes);
    }
    return r;
}

} // namespace veltrix
