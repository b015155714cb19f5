// A sequence template file: refused without one whole template, else one template per whole
// 86-byte record; saved again it is the same bytes, the tail left off.

#include <cstddef>
#include <cstdint>

#include "files/template_files.h"
#include "tests/fuzz/fuzz_check.h"

using namespace veltrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Bytes file(bytes, bytes + size);
    const auto templates = parseSequenceTemplateFile(file);
    if (!templates) {
        VELTRIX_FUZZ_CHECK(size < kSequenceTemplateSize);
        return 0;
    }
    VELTRIX_FUZZ_CHECK(templates->size() == size / kSequenceTemplateSize);
    const Bytes saved = buildSequenceTemplateFile(*templates);
    VELTRIX_FUZZ_CHECK(
        Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(saved.size())) == saved);
    const auto back = parseSequenceTemplateFile(saved);
    VELTRIX_FUZZ_CHECK(back && *back == *templates);
    return 0;
}
