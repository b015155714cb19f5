// A Wave Shape template file (or a Wave Shape bank read as one): refused without one whole
// template, else whole templates that save and read back the same.

#include <cstddef>
#include <cstdint>

#include "files/bank_files.h"
#include "files/template_files.h"
#include "tests/fuzz/fuzz_check.h"

using namespace veltrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Bytes file(bytes, bytes + size);
    const auto templates = parseWaveTemplateFile(file);
    if (!templates) {
        VELTRIX_FUZZ_CHECK(size < kWaveTemplateSize || isWaveBankFileSize(size));
        return 0;
    }
    VELTRIX_FUZZ_CHECK(!templates->empty());
    for (const auto& t : *templates) {
        VELTRIX_FUZZ_CHECK(t.name.size() == kNameLength && t.wave.size() == kWaveDataSize);
    }
    const Bytes saved = buildWaveTemplateFile(*templates);
    VELTRIX_FUZZ_CHECK(saved.size() == templates->size() * kWaveTemplateSize);
    const auto back = parseWaveTemplateFile(saved);
    VELTRIX_FUZZ_CHECK(back && *back == *templates);
    VELTRIX_FUZZ_CHECK(buildWaveTemplateFile(*back) == saved);
    return 0;
}
