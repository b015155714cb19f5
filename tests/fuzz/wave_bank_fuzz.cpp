// A Wave Shape bank file: refused without change unless it is one of the two bank forms;
// the loaded shapes save and load back unchanged, and read as templates they are the same.

#include <cstddef>
#include <cstdint>

#include "files/bank_files.h"
#include "files/template_files.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_records.h"

using namespace veltrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Bytes file(bytes, bytes + size);
    const WaveShapes& full = fuzz::fullWaveShapes();
    WaveShapes waves = full;
    const auto loaded = loadWaveBankFile(file, waves);
    if (!loaded) {
        VELTRIX_FUZZ_CHECK(waves == full);
        VELTRIX_FUZZ_CHECK(!loaded.refusal().text.empty());
        return 0;
    }
    VELTRIX_FUZZ_CHECK(isWaveBankFileSize(size));
    for (int k = 0; k < kFirstUserWave; ++k) {
        VELTRIX_FUZZ_CHECK(waves[k] == full[k]);
    }
    const auto templates = parseWaveTemplateFile(file);
    VELTRIX_FUZZ_CHECK(templates && templates->size() == std::size_t{kUserWaveCount});
    for (int k = 0; k < kUserWaveCount; ++k) {
        VELTRIX_FUZZ_CHECK((*templates)[k].wave == waves[kFirstUserWave + k]);
    }

    VELTRIX_FUZZ_CHECK(isUserWaveBankComplete(waves));
    const Bytes saved = buildWaveBankFile(waves);
    VELTRIX_FUZZ_CHECK(saved.size() == kWaveBankFileSize);
    WaveShapes again = full;
    VELTRIX_FUZZ_CHECK(loadWaveBankFile(saved, again).ok());
    VELTRIX_FUZZ_CHECK(again == waves);
    return 0;
}
