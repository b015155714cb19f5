// A library file: refused without one whole record, else its category names and whole records
// (as many as the library holds); saved again and read back, the library is the same.

#include <cstddef>
#include <cstdint>

#include "files/library_files.h"
#include "tests/fuzz/fuzz_check.h"

using namespace veltrix;

namespace {
// A cap of three records, to check that a parse limited below the file's record count stops at the
// cap.
constexpr std::size_t kFewRecords = 3;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Bytes file(bytes, bytes + size);
    const auto library = parseLibraryFile(file, kLibrarySize);
    if (!library) {
        // The only refusal allowed is a file too short to hold one whole record.
        VELTRIX_FUZZ_CHECK(library.refusal().reason == FileRefusal::Reason::TooShort);
        VELTRIX_FUZZ_CHECK(size < libraryFileSizeFor(1));
        return 0;
    }
    // Only whole records after the header count. A header plus two and a half records gives 2.
    const std::size_t whole = (size - kLibraryHeaderSize) / kLibraryRecordSize;
    VELTRIX_FUZZ_CHECK(library->records.size() == std::min<std::size_t>(whole, kLibrarySize));
    for (const auto& name : library->categories) {
        VELTRIX_FUZZ_CHECK(name.size() == kCategoryFieldSize);
    }
    for (const auto& r : library->records) {
        VELTRIX_FUZZ_CHECK(r.data.size() == kProgramDataSize);
        VELTRIX_FUZZ_CHECK(r.name.size() == kNameLength);
        // The category is held as decimal text whose value must fit in one byte.
        VELTRIX_FUZZ_CHECK(!r.category.empty() && std::stoi(r.category) <= 0xFF);
    }
    // Parsing the same file with a smaller cap must succeed and stop at the cap or at the file's
    // last whole record, whichever comes first.
    const auto few = parseLibraryFile(file, kFewRecords);
    VELTRIX_FUZZ_CHECK(few && few->records.size() == std::min(whole, kFewRecords));

    const Bytes saved =
        buildLibraryFile(library->categories, library->records, library->records.size());
    VELTRIX_FUZZ_CHECK(saved.size() == libraryFileSizeFor(library->records.size()));
    const auto back = parseLibraryFile(saved, kLibrarySize);
    VELTRIX_FUZZ_CHECK(back && back->categories == library->categories &&
                       back->records == library->records);
    // Building again from what was read back gives the same bytes, so from here on saving and
    // loading undo each other exactly.
    VELTRIX_FUZZ_CHECK(buildLibraryFile(back->categories, back->records, back->records.size()) ==
                       saved);
    return 0;
}
