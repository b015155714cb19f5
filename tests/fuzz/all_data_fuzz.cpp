// The all-data file: only its two sizes load, and what loads is written back byte for byte
// (a file without Combos gets the Combos that were in memory).

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "files/all_data_file.h"
#include "files/library_files.h"
#include "tests/fuzz/fuzz_check.h"

using namespace veltrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static InstrumentData& data = *new InstrumentData();
    // Built once from freshly initialised data; the shorter all-data size carries no Combos, so
    // writing it back must reproduce these.
    static const Bytes initialCombos = [] {
        initialiseAllData(data);
        return buildComboSection(data.comboBanks);
    }();
    // Every input starts from initial data, so no result depends on earlier inputs.
    initialiseAllData(data);
    const Bytes file(bytes, bytes + size);

    const bool applied = applyAllDataFile(file, data);
    // Only the size decides acceptance: content never refuses a file.
    VELTRIX_FUZZ_CHECK(applied == isAllDataFileSize(size));
    const auto programs = programsOfAllDataFile(file);
    const auto imported = importablePrograms(file, ProgramFileKind::AllData, kLibrarySize);
    VELTRIX_FUZZ_CHECK(imported.ok() == applied);
    if (!applied) {
        VELTRIX_FUZZ_CHECK(programs.empty());
        VELTRIX_FUZZ_CHECK(imported.refusal().reason == FileRefusal::Reason::WrongSize);
        return 0;
    }
    // Program i sits in bank i / kSlotsPerBank, slot i % kSlotsPerBank; with 128 slots, i = 300 is
    // bank 2, slot 44.
    VELTRIX_FUZZ_CHECK(programs.size() == std::size_t{kProgramBankCount} * kSlotsPerBank);
    VELTRIX_FUZZ_CHECK(imported->records == programs);
    for (std::size_t i = 0; i < programs.size(); ++i) {
        VELTRIX_FUZZ_CHECK(programs[i] == data.programBanks[i / kSlotsPerBank][i % kSlotsPerBank]);
    }
    for (int b = 0; b < kComboBankCount; ++b) {
        for (const auto& combo : data.comboBanks[b]) {
            // Each Combo's name is the tail of its data from kComboNameOffset.
            VELTRIX_FUZZ_CHECK(combo.name == combo.data.substr(kComboNameOffset));
        }
    }

    const Bytes written = buildAllDataFile(data);
    VELTRIX_FUZZ_CHECK(written.size() == kAllDataFileSize);
    const auto combosAt = written.begin() + static_cast<std::ptrdiff_t>(kComboSectionOffset);
    VELTRIX_FUZZ_CHECK(std::equal(written.begin(), combosAt, file.begin()));
    if (size == kAllDataFileSize) {
        VELTRIX_FUZZ_CHECK(written == file);
    } else {
        // The other accepted size had no Combos, so the written section holds the initial ones.
        VELTRIX_FUZZ_CHECK(std::equal(combosAt, written.end(), initialCombos.begin()));
    }
    return 0;
}
