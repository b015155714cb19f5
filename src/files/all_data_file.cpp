/*
 * Lays out and reads the headerless all-data image: 512 Program data records, then the 32 user
 * Wave Shapes, then the 512 names, then the Combo section, with each record at its fixed width.
 * buildAllDataFile and buildComboSection write the sections in that order, and applyPrograms and
 * applyCombos read them back at the same offsets, so both sides must change together. At start,
 * readAutomaticSaveFile reads through readAllDataFile and falls back to initialiseAllData on any
 * refusal. Unless the file was missing, it first moves the damaged file aside. automaticFileNotice
 * turns that outcome into a message, and writeAutomaticSaveFiles writes both files at exit through
 * atomicWrite.
 */
#include "files/all_data_file.h"

#include <ctime>
#include <system_error>

#include "files/atomic_write.h"
#include "files/byte_fields.h"
#include "files/file_io.h"

namespace veltrix {

namespace {

// Combos go bank after bank and slot after slot, each at its fixed width. The section therefore
// always has the length kComboSectionSize promises (30720), whatever the records hold.
void appendComboSection(Bytes& out, const ComboBanks& combos) {
    for (int b = 0; b < kComboBankCount; ++b) {
        for (const auto& combo : combos[b]) {
            appendField(out, combo.data, kComboDataSize, '\0');
        }
    }
}

// Slot numbers run across banks: bank 1 slot 3 is slot 131 (128 × 1 + 3). Its data starts at 131 ×
// kProgramDataSize, and its name starts at kNameSectionOffset + 131 × kNameLength.
void applyPrograms(const Bytes& file, InstrumentData& data) {
    for (int b = 0; b < kProgramBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            const std::size_t slot = std::size_t{kSlotsPerBank} * b + s;
            auto& record = data.programBanks[b][s];
            record.data = fieldAt(file, slot * kProgramDataSize, kProgramDataSize);
            record.name = fieldAt(file, kNameSectionOffset + slot * kNameLength, kNameLength);
        }
    }
    // User wave k of the image goes to shape kFirstUserWave + k; the factory shapes below it are
    // never touched.
    for (int k = 0; k < kUserWaveCount; ++k) {
        data.waveShapes[kFirstUserWave + k] =
            fieldAt(file, kWaveSectionOffset + std::size_t{kWaveDataSize} * k, kWaveDataSize);
    }
}

// The caller gives where the Combo section starts. Each Combo's name is taken from its own data at
// kComboNameOffset, so name and data cannot disagree.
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

// Every slot of every Combo bank becomes a copy of initialCombo().
void initialiseCombos(ComboBanks& combos) {
    for (auto& bank : combos) {
        bank.fill(initialCombo());
    }
}

// The local time as YYYYMMDD-HHMMSS, 15 characters, which fits the 32-byte buffer. If localtime
// fails, the zeroed tm is formatted instead.
std::string timeStamp(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // Start-up runs on the one user-interface thread; nothing else asks for the local time.
    if (const std::tm* l = std::localtime(&t)) {
        local = *l;
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves the damaged file out of the way of the exit's write; a copy where moving is not
// allowed. Nothing when neither works.
std::filesystem::path keepDamagedFile(const std::filesystem::path& file,
                                      std::chrono::system_clock::time_point now) {
    // The name is the file's own name, kDamagedFileMark and the time stamp. If that name is taken,
    // "-2", "-3" and so on are added until a name is free.
    const std::string base =
        file.filename().string() + std::string(kDamagedFileMark) + timeStamp(now);
    std::error_code ec;
    std::filesystem::path kept = file.parent_path() / base;
    // exists() with an error code returns false when the check itself fails, so the loop also
    // stops there.
    for (int n = 2; std::filesystem::exists(kept, ec); ++n) {
        kept = file.parent_path() / (base + "-" + std::to_string(n));
    }
    // Moving is tried first, so the exit's write creates a fresh file. If moving fails, a copy
    // keeps the content and the original stays where it is.
    std::filesystem::rename(file, kept, ec);
    if (!ec) {
        return kept;
    }
    // Cleared so the copy is judged only by its own error.
    ec.clear();
    if (std::filesystem::copy_file(file, kept, ec) && !ec) {
        return kept;
    }
    // An empty path is what automaticFileNotice reads as "could not be kept".
    return {};
}

} // namespace

// The shorter size is an image that ends where the Combo section would begin.
bool isAllDataFileSize(std::uintmax_t size) {
    return size == kAllDataFileSize || size == kAllDataWithoutCombosSize;
}

FileRefusal allDataWrongSize(std::uintmax_t size) {
    // The sizes in this text are kAllDataFileSize and kAllDataWithoutCombosSize written out, so
    // they must change with those constants.
    return refusal::wrongSize(size, "114688 or 145408");
}

// The section order here (data, waves, names, Combos) is what the offset constants and
// applyPrograms assume. Names are padded with blanks, and data with zero bytes.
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

// The size is checked before anything is touched, so a refused image changes nothing. A
// 114688-byte image leaves the Combos as they were; readAutomaticSaveFile initialises them
// instead.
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

// Uses the same offsets as applyPrograms, but into a fresh list instead of the banks. Entry 0 is
// bank A slot 1, and entry 128 is bank B slot 1.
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

// The size on disk is checked first, so a wrong-sized file is refused without reading it. The
// bytes read are then checked again.
ReadResult<Bytes> readAllDataFile(const std::filesystem::path& file) {
    if (const auto size = fileSize(file); size && !isAllDataFileSize(*size)) {
        return allDataWrongSize(*size);
    }
    auto bytes = readWholeFile(file, kAllDataFileSize);
    if (bytes && !isAllDataFileSize(bytes->size())) {
        return allDataWrongSize(bytes->size()); // it changed while being read
    }
    return bytes;
}

// User shapes are copied from factory shapes 0 to 31, so the factory shapes must already be loaded
// (readFactoryWaveShapes) for the copies to be anything but what those slots held.
void initialiseAllData(InstrumentData& data) {
    for (auto& bank : data.programBanks) {
        bank.fill(initialProgram());
    }
    for (int k = 0; k < kUserWaveCount; ++k) {
        data.waveShapes[kFirstUserWave + k] = data.waveShapes[k];
    }
    initialiseCombos(data.comboBanks);
}

AutomaticFileOutcome readAutomaticSaveFile(const std::filesystem::path& file, InstrumentData& data,
                                           std::chrono::system_clock::time_point now) {
    AutomaticFileOutcome outcome;
    const auto bytes = readAllDataFile(file);
    if (!bytes) {
        initialiseAllData(data);
        // A missing file keeps the default state, Missing, and nothing is moved. Any other refusal
        // is Damaged, and the file is kept before the exit's write could replace it.
        if (bytes.refusal().reason != FileRefusal::Reason::Missing) {
            outcome.state = AutomaticFileOutcome::State::Damaged;
            outcome.why = bytes.refusal();
            outcome.keptAs = keepDamagedFile(file, now);
        }
        return outcome;
    }
    applyPrograms(*bytes, data);
    if (bytes->size() == kAllDataFileSize) {
        applyCombos(*bytes, kComboSectionOffset, data.comboBanks);
    } else {
        initialiseCombos(data.comboBanks);
    }
    outcome.state = AutomaticFileOutcome::State::Loaded;
    return outcome;
}

// For example: " veltr.dat was damaged (reason); kept as <name>; the banks start with initial
// values", or "and could not be kept" when keptAs is empty.
std::string automaticFileNotice(const AutomaticFileOutcome& outcome) {
    if (outcome.state != AutomaticFileOutcome::State::Damaged) {
        return {};
    }
    const std::string start =
        " " + std::string(kAutomaticSaveFileName) + " was damaged (" + outcome.why.text + ")";
    const std::string end = "; the banks start with initial values";
    if (outcome.keptAs.empty()) {
        return start + " and could not be kept" + end;
    }
    return start + "; kept as " + pathToUtf8(outcome.keptAs.filename()) + end;
}

// Both writes run before their results are combined, so a failed first write does not stop the
// Combo file from being written.
bool writeAutomaticSaveFiles(const std::filesystem::path& folder, const InstrumentData& data) {
    const bool all = atomicWrite(folder / kAutomaticSaveFileName, buildAllDataFile(data));
    const bool combos =
        atomicWrite(folder / kComboSaveFileName, buildComboSection(data.comboBanks));
    return all && combos;
}

} // namespace veltrix
