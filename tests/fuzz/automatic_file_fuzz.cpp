// The automatic save file at start-up and exit: a file of an all-data size loads and is
// written back as it was; any other is kept beside under its dated name, byte for byte, and
// start-up goes on with initial banks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "files/all_data_file.h"
#include "files/file_io.h"
#include "tests/fuzz/fuzz_check.h"

using namespace veltrix;

namespace {

std::filesystem::path& folder() {
    static std::filesystem::path dir = [] {
        const std::filesystem::path shm = "/dev/shm";
        std::error_code ec;
        const auto base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        auto d = base / ("veltrix-fuzz-automatic-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(folder(), e);
        });
        return d;
    }();
    return dir;
}

void write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static InstrumentData& data = *new InstrumentData();
    static InstrumentData& initial = *new InstrumentData();
    static const Bytes initialImage = [] {
        initialiseAllData(initial);
        return buildAllDataFile(initial);
    }();
    const auto dir = folder();
    const auto file = dir / kAutomaticSaveFileName;
    const Bytes input(bytes, bytes + size);
    write(file, input);

    const auto outcome = readAutomaticSaveFile(file, data, std::chrono::system_clock::time_point{});
    if (!isAllDataFileSize(size)) {
        VELTRIX_FUZZ_CHECK(outcome.state == AutomaticFileOutcome::State::Damaged);
        VELTRIX_FUZZ_CHECK(outcome.why.reason == FileRefusal::Reason::WrongSize);
        VELTRIX_FUZZ_CHECK(!outcome.keptAs.empty());
        VELTRIX_FUZZ_CHECK(!std::filesystem::exists(file));
        VELTRIX_FUZZ_CHECK(*readWholeFile(outcome.keptAs, kMaxOpenEndedFileSize) == input);
        VELTRIX_FUZZ_CHECK(automaticFileNotice(outcome).find(
                               pathToUtf8(outcome.keptAs.filename())) != std::string::npos);
        std::filesystem::remove(outcome.keptAs);
        // Start-up goes on with the initial banks (what the exit then writes is checked with
        // the loads below).
        VELTRIX_FUZZ_CHECK(data.programBanks[3][127] == initial.programBanks[3][127]);
        VELTRIX_FUZZ_CHECK(data.comboBanks[2][127] == initial.comboBanks[2][127]);
        return 0;
    }
    VELTRIX_FUZZ_CHECK(outcome.state == AutomaticFileOutcome::State::Loaded);
    VELTRIX_FUZZ_CHECK(automaticFileNotice(outcome).empty());

    VELTRIX_FUZZ_CHECK(writeAutomaticSaveFiles(dir, data));
    const Bytes written = *readWholeFile(file, kAllDataFileSize);
    const Bytes combos = *readWholeFile(dir / kComboSaveFileName, kComboSectionSize);
    VELTRIX_FUZZ_CHECK(written.size() == kAllDataFileSize);
    VELTRIX_FUZZ_CHECK(std::equal(
        combos.begin(), combos.end(),
        written.begin() + static_cast<std::ptrdiff_t>(kComboSectionOffset), written.end()));
    // What was loaded is written back; a file without Combos gets the initial ones.
    const auto inputEnd = written.begin() + static_cast<std::ptrdiff_t>(size);
    VELTRIX_FUZZ_CHECK(std::equal(written.begin(), inputEnd, input.begin()));
    VELTRIX_FUZZ_CHECK(
        std::equal(inputEnd, written.end(), initialImage.begin() + (inputEnd - written.begin())));
    return 0;
}
