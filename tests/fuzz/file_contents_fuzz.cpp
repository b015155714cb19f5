// Any file handed to veltrix-syx or a preview: recognised (by a name the first byte picks, or
// by its size and content alone), its contents read through the kind's reader, checked record
// by record against the catalogue of the model the first byte picks, and its Programs compared
// with themselves.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_check.h"
#include "files/file_contents.h"
#include "files/file_kind.h"
#include "files/program_diff.h"
#include "tests/fuzz/fuzz_check.h"

using namespace veltrix;

namespace {

// Every ending and fixed name, and a name that tells nothing.
constexpr std::array kNames{"x.qvl", "veltr.dat",   "veltrc.dat", "x.qbp", "x.qbc",
                            "x.qwb", "waverom.dat", "x.syx",      "x.qvp", "x.qvc",
                            "x.qlr", "x.qls",       "x.qwt",      "x.qsq", "x.bin"};

const Catalogue& catalogue(bool mono) {
    static const std::array<Catalogue, 2> catalogues = [] {
        std::array<Catalogue, 2> c;
        c[0].rebuildModelEntries(InstrumentModel::PolyVeltrix);
        c[1].rebuildModelEntries(InstrumentModel::Veltrix);
        return c;
    }();
    return catalogues[mono ? 1 : 0];
}

// Every record is checked by the same code wherever it stands in the file, and a random one
// fills the problem list with a text for nearly every value. The first and last few records
// of a large file stand for the rest, so the run's time goes to new inputs.
template <typename T> void keepEnds(std::vector<T>& records) {
    constexpr std::size_t kEach = 4;
    if (records.size() > 2 * kEach) {
        records.erase(records.begin() + kEach, records.end() - kEach);
    }
}

FileContents endsOf(const FileContents& c) {
    FileContents ends = c;
    keepEnds(ends.programs);
    keepEnds(ends.combos);
    keepEnds(ends.waves);
    keepEnds(ends.sequences);
    return ends;
}

void checkContents(const FileContents& c, const Bytes& bytes, bool mono) {
    for (const FileProgram& p : c.programs) {
        VELTRIX_FUZZ_CHECK(p.record.data.empty() || p.record.data.size() == kProgramDataSize);
        VELTRIX_FUZZ_CHECK(!p.bank || (*p.bank >= 0 && *p.bank < kProgramBankCount));
    }
    for (const FileCombo& k : c.combos) {
        VELTRIX_FUZZ_CHECK(k.record.data.empty() || k.record.data.size() == kComboDataSize);
        VELTRIX_FUZZ_CHECK(!k.bank || (*k.bank >= 0 && *k.bank < kComboBankCount));
    }
    for (const FileWave& w : c.waves) {
        VELTRIX_FUZZ_CHECK(w.wave.size() == kWaveDataSize);
        VELTRIX_FUZZ_CHECK(w.number >= -1 && w.number < kWaveCount);
    }
    for (const MessageCount& m : c.messages) {
        VELTRIX_FUZZ_CHECK(m.count > 0 && !m.kind.empty());
    }
    for (const FileProblem& problem : checkFile(endsOf(c), bytes, catalogue(mono))) {
        VELTRIX_FUZZ_CHECK(!problem.what.empty());
    }
    // A file never differs from itself.
    VELTRIX_FUZZ_CHECK(diffPrograms(c.programs, c.programs, std::nullopt, catalogue(mono)).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    constexpr std::uint8_t kMonoBit = 0x80;
    const std::string name = kNames[(data[0] & ~kMonoBit) % kNames.size()];
    const bool mono = (data[0] & kMonoBit) != 0;
    const Bytes bytes(data + 1, data + size);
    const FileRecognition recognition = recogniseFile(name, bytes);
    VELTRIX_FUZZ_CHECK(recognition.byName == !kindsByName(name).empty());
    VELTRIX_FUZZ_CHECK(recognition.kinds.size() <= 2);
    for (FileKind kind : recognition.kinds) {
        const auto contents = readFileContents(kind, name, bytes);
        if (!contents) {
            VELTRIX_FUZZ_CHECK(!contents.refusal().text.empty());
            continue;
        }
        VELTRIX_FUZZ_CHECK(contents->kind == kind);
        checkContents(*contents, bytes, mono);
    }
    return 0;
}
