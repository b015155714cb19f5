// A Programs file: whole 208-byte records or, with bytes but none whole, refused; a phantom
// bank takes the first 128 into slots 0, 1, ... or, refused, stays as it was; the library
// import takes them all; written again they read back the same.

#include <cstddef>
#include <cstdint>

#include "files/library_files.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_records.h"

using namespace veltrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Bytes file(bytes, bytes + size);
    const auto records = parseProgramsFile(file, kLibrarySize);
    ProgramBank phantom = fuzz::fullProgramBank();
    const auto loaded = loadPhantomBankFile(file, ProgramFileKind::Programs, 'D', phantom);
    const auto imported = importablePrograms(file, ProgramFileKind::Programs, kLibrarySize);
    VELTRIX_FUZZ_CHECK(loaded.ok() == records.ok() && imported.ok() == records.ok());
    if (!records) {
        VELTRIX_FUZZ_CHECK(records.refusal().reason == FileRefusal::Reason::TooShort);
        VELTRIX_FUZZ_CHECK(size > 0 && size < kProgramsRecordSize);
        VELTRIX_FUZZ_CHECK(phantom == fuzz::fullProgramBank());
        return 0;
    }
    VELTRIX_FUZZ_CHECK(records->size() ==
                       std::min<std::size_t>(size / kProgramsRecordSize, kLibrarySize));
    VELTRIX_FUZZ_CHECK(imported->records == *records);
    for (std::size_t s = 0; s < kSlotsPerBank; ++s) {
        VELTRIX_FUZZ_CHECK(s < records->size() ? phantom[s] == (*records)[s]
                                               : phantom[s] == ProgramRecord{});
    }
    const Bytes saved = buildProgramsFile(*records);
    const auto back = parseProgramsFile(saved, kLibrarySize);
    VELTRIX_FUZZ_CHECK(back && *back == *records);
    VELTRIX_FUZZ_CHECK(buildProgramsFile(*back) == saved);
    return 0;
}
