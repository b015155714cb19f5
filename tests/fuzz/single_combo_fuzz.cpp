// A single Combo file in each of its forms: refused with a reason that fits its size, or a
// whole Combo named after the file; saved in both forms it reads back the same.

#include <cstddef>
#include <cstdint>

#include "files/single_files.h"
#include "instrument/instrument_data.h"
#include "tests/fuzz/fuzz_check.h"

using namespace veltrix;

namespace {
constexpr std::size_t kComboSysExSize = 98;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Bytes file(bytes, bytes + size);
    const auto loaded = readSingleComboFile(file, "/music/Split \xC3\xA9.qvc");
    const bool fits = isSingleComboFileSize(size) || size == kComboSysExSize;
    if (!loaded) {
        const auto reason = loaded.refusal().reason;
        VELTRIX_FUZZ_CHECK(fits ? reason == FileRefusal::Reason::NoDumpHeader ||
                                      reason == FileRefusal::Reason::BadMessage
                                : reason == FileRefusal::Reason::WrongSize);
        return 0;
    }
    VELTRIX_FUZZ_CHECK(fits);
    VELTRIX_FUZZ_CHECK(loaded->data.size() == kComboDataSize);
    VELTRIX_FUZZ_CHECK(loaded->name == padName("Split \xE9.qvc"));
    for (const char* saveAs : {"saved.qvc", "saved.syx"}) {
        const auto saved = buildSingleComboFile(loaded->data, saveAs);
        VELTRIX_FUZZ_CHECK(saved.has_value());
        const auto back = readSingleComboFile(*saved, saveAs);
        VELTRIX_FUZZ_CHECK(back && back->data == loaded->data);
        VELTRIX_FUZZ_CHECK(buildSingleComboFile(back->data, saveAs) == saved);
    }
    return 0;
}
