// A Program bank file (raw or SysEx), loaded into a full bank: refused without change, or
// every slot whole; the bank it gives saves and loads back to the same file.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "files/bank_files.h"
#include "instrument/messages.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_records.h"

using namespace veltrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Bytes file(bytes, bytes + size);
    const ProgramBank& full = fuzz::fullProgramBank();
    ProgramBank bank = full;
    const auto loaded = loadProgramBankFile(file, bank, bankScanNaming(2));
    if (!loaded) {
        VELTRIX_FUZZ_CHECK(bank == full);
        VELTRIX_FUZZ_CHECK(!loaded.refusal().text.empty());
        return 0;
    }
    VELTRIX_FUZZ_CHECK(loaded->loaded + loaded->names > 0);
    int changed = 0;
    for (int s = 0; s < kSlotsPerBank; ++s) {
        VELTRIX_FUZZ_CHECK(bank[s].data.size() == kProgramDataSize);
        VELTRIX_FUZZ_CHECK(bank[s].name.size() == kNameLength);
        changed += bank[s] == full[s] ? 0 : 1;
    }
    VELTRIX_FUZZ_CHECK(changed <= loaded->loaded + loaded->names);
    VELTRIX_FUZZ_CHECK(loaded->skipped == 0 ||
                       (loaded->firstSkipped.reason == FileRefusal::Reason::BadMessage &&
                        loaded->firstSkipped.at < size));

    // Saved and loaded again, every slot is what the saved file holds.
    VELTRIX_FUZZ_CHECK(isProgramBankComplete(bank));
    const Bytes saved = buildProgramBankFile(bank, 2);
    VELTRIX_FUZZ_CHECK(saved.size() == kProgramBankFileSize);
    ProgramBank again = full;
    const auto reloaded = loadProgramBankFile(saved, again, bankScanNaming(2));
    VELTRIX_FUZZ_CHECK(reloaded && reloaded->loaded == kSlotsPerBank &&
                       reloaded->names == kSlotsPerBank && reloaded->skipped == 0);
    constexpr std::size_t kSlotBytes = msglen::kProgramDump + msglen::kProgramName;
    constexpr std::size_t kNameAt = msglen::kProgramDump + 7; // after F0 01 20 01 11 bank slot
    for (int s = 0; s < kSlotsPerBank; ++s) {
        VELTRIX_FUZZ_CHECK(again[s].data == bank[s].data);
        const auto name = saved.begin() + static_cast<std::ptrdiff_t>(kSlotBytes * s + kNameAt);
        VELTRIX_FUZZ_CHECK(std::equal(again[s].name.begin(), again[s].name.end(), name));
    }
    return 0;
}
