// The SysEx scanner on any bytes: it stores only whole Programs and names in slots it found,
// counts and places what it skipped, and the Programs it fills travel through a Programs file
// unchanged. The library import and a phantom bank take the same file the same way.

#include <cstddef>
#include <cstdint>

#include "files/bank_files.h"
#include "files/library_files.h"
#include "instrument/messages.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_records.h"

using namespace veltrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Bytes file(bytes, bytes + size);
    ProgramBank bank{};
    const ScanResult scan = scanSysExPrograms(file, bank, programScanNaming('C'));
    VELTRIX_FUZZ_CHECK(scan.loaded >= 0 && scan.names >= 0 && scan.skipped >= 0);
    // Every message is at least a dump's or a name's length.
    const auto most = static_cast<int>(size / msglen::kProgramName);
    VELTRIX_FUZZ_CHECK(scan.loaded + scan.names + scan.skipped <= most);
    if (scan.skipped > 0) {
        VELTRIX_FUZZ_CHECK(scan.firstSkipped.reason == FileRefusal::Reason::BadMessage);
        VELTRIX_FUZZ_CHECK(scan.firstSkipped.at + msglen::kProgramName <= size);
    }
    int withData = 0;
    int withName = 0;
    for (const auto& r : bank) {
        VELTRIX_FUZZ_CHECK(r.data.empty() || r.data.size() == kProgramDataSize);
        VELTRIX_FUZZ_CHECK(r.name.empty() || r.name.size() == kNameLength);
        VELTRIX_FUZZ_CHECK(r.data.empty() || !r.name.empty()); // a Program always has a name
        withData += r.data.empty() ? 0 : 1;
        withName += r.name.empty() ? 0 : 1;
    }
    VELTRIX_FUZZ_CHECK(withData <= scan.loaded);
    VELTRIX_FUZZ_CHECK(withName <= scan.loaded + scan.names);

    // The same scan into a full bank changes only what it stored.
    ProgramBank full = fuzz::fullProgramBank();
    const ScanResult again = scanSysExPrograms(file, full, programScanNaming('C'));
    VELTRIX_FUZZ_CHECK(again == scan);
    for (int s = 0; s < kSlotsPerBank; ++s) {
        if (!bank[s].data.empty()) {
            VELTRIX_FUZZ_CHECK(full[s] == bank[s]);
        } else if (!bank[s].name.empty()) {
            VELTRIX_FUZZ_CHECK(full[s].name == bank[s].name &&
                               full[s].data == fuzz::fullProgramBank()[s].data);
        } else {
            VELTRIX_FUZZ_CHECK(full[s] == fuzz::fullProgramBank()[s]);
        }
    }

    const auto programs = filledPrograms(bank);
    const Bytes saved = buildProgramsFile(programs);
    const auto read = parseProgramsFile(saved, kSlotsPerBank);
    VELTRIX_FUZZ_CHECK(read && *read == programs);

    // A raw bank's size is read as one, not scanned.
    if (size == kRawProgramBankSize) {
        return 0;
    }
    // Imported as a collection: every dump is an entry of its own, whole and named.
    const auto imported = importablePrograms(file, ProgramFileKind::SysEx, kLibrarySize);
    if (imported) {
        VELTRIX_FUZZ_CHECK(!imported->records.empty());
        for (const auto& r : imported->records) {
            VELTRIX_FUZZ_CHECK(r.data.size() == kProgramDataSize && r.name.size() == kNameLength);
        }
    }
    ProgramBank phantom = fuzz::fullProgramBank();
    const auto loaded = loadPhantomBankFile(file, ProgramFileKind::SysEx, 'C', phantom);
    VELTRIX_FUZZ_CHECK(loaded.ok() == (scan.loaded + scan.names > 0));
    VELTRIX_FUZZ_CHECK(loaded ? phantom == bank : phantom == fuzz::fullProgramBank());
    return 0;
}
