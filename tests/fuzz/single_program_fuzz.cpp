// A single Program file in each of its forms: refused with a reason that fits its size, or a
// whole Program with a 16-character name; saved in both forms it reads back the same.

#include <cstddef>
#include <cstdint>

#include "files/single_files.h"
#include "instrument/instrument_data.h"
#include "tests/fuzz/fuzz_check.h"

using namespace veltrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Bytes file(bytes, bytes + size);
    for (const char* path : {"/music/Lead Sound.qvp", "C:\\music\\x.syx"}) {
        const auto loaded = readSingleProgramFile(file, path);
        if (!loaded) {
            const auto reason = loaded.refusal().reason;
            VELTRIX_FUZZ_CHECK(isSingleProgramFileSize(size)
                                   ? reason == FileRefusal::Reason::NoDumpHeader ||
                                         reason == FileRefusal::Reason::BadMessage
                                   : reason == FileRefusal::Reason::WrongSize);
            continue;
        }
        VELTRIX_FUZZ_CHECK(isSingleProgramFileSize(size));
        VELTRIX_FUZZ_CHECK(loaded->data.size() == kProgramDataSize);
        VELTRIX_FUZZ_CHECK(loaded->name.size() == kNameLength);
        for (const char* saveAs : {"saved.qvp", "saved.SYX"}) {
            const auto saved = buildSingleProgramFile(loaded->data, saveAs);
            VELTRIX_FUZZ_CHECK(saved.has_value());
            const auto back = readSingleProgramFile(*saved, saveAs);
            VELTRIX_FUZZ_CHECK(back && back->data == loaded->data);
            VELTRIX_FUZZ_CHECK(back->name == padName("saved"));
            VELTRIX_FUZZ_CHECK(buildSingleProgramFile(back->data, saveAs) == saved);
        }
    }
    return 0;
}
