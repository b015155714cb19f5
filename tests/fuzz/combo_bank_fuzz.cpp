// A Combo bank file (raw or SysEx), loaded into a full bank: refused without change, or every
// Combo whole with its name in its data; saved and loaded again it reads back the same.

#include <cstddef>
#include <cstdint>

#include "files/bank_files.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_records.h"

using namespace veltrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Bytes file(bytes, bytes + size);
    const ComboBank& full = fuzz::fullComboBank();
    ComboBank bank = full;
    const auto loaded = loadComboBankFile(file, bank);
    if (!loaded) {
        VELTRIX_FUZZ_CHECK(bank == full);
        VELTRIX_FUZZ_CHECK(!loaded.refusal().text.empty());
        return 0;
    }
    VELTRIX_FUZZ_CHECK(loaded->loaded > 0);
    int changed = 0;
    for (int s = 0; s < kSlotsPerBank; ++s) {
        VELTRIX_FUZZ_CHECK(bank[s].data.size() == kComboDataSize);
        VELTRIX_FUZZ_CHECK(bank[s].name == bank[s].data.substr(kComboNameOffset));
        changed += bank[s] == full[s] ? 0 : 1;
    }
    VELTRIX_FUZZ_CHECK(changed <= loaded->loaded);

    VELTRIX_FUZZ_CHECK(isComboBankComplete(bank));
    const Bytes saved = buildComboBankFile(bank, 1);
    VELTRIX_FUZZ_CHECK(saved.size() == kComboBankFileSize);
    ComboBank again = full;
    const auto reloaded = loadComboBankFile(saved, again);
    VELTRIX_FUZZ_CHECK(reloaded && reloaded->loaded == kSlotsPerBank && reloaded->skipped == 0);
    VELTRIX_FUZZ_CHECK(again == bank);
    return 0;
}
