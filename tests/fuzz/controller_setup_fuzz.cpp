// Controller setup files ("._cc"): any bytes are either refused or give rows whose every field
// lies in its range, and writing those rows gives the same bytes back.

#include <cstddef>
#include <cstdint>

#include "controllers/controller_setup.h"
#include "tests/fuzz/fuzz_check.h"

using namespace veltrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Bytes input(bytes, bytes + size);
    const auto read = parseControllerSetup(input);
    if (!read) {
        VELTRIX_FUZZ_CHECK(!read.refusal().text.empty());
        VELTRIX_FUZZ_CHECK(size != kSetupFileSize || read.refusal().at < kSetupFileSize);
        return 0;
    }
    VELTRIX_FUZZ_CHECK(size == kSetupFileSize);
    for (const ControllerSetupRow& row : *read) {
        VELTRIX_FUZZ_CHECK(row.controller >= 0 && row.controller <= 127);
        VELTRIX_FUZZ_CHECK(row.channel >= 0 && row.channel <= 15);
        for (int target : row.targets) {
            VELTRIX_FUZZ_CHECK(target >= kSetupNoTarget && target <= kSetupMaxTarget);
        }
    }
    VELTRIX_FUZZ_CHECK(controllerSetupBytes(*read) == input);
    return 0;
}
