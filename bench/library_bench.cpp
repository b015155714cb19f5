// A collector's library: 100,000 Programs over the 32 categories (skewed, so one category is
// much larger than the rest), a tenth of them copies of others. Loading the file, showing the
// largest category, a name search, finding identical sounds and saving must each stay well
// inside what a user notices.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "files/atomic_write.h"
#include "files/file_commands.h"
#include "files/file_io.h"
#include "files/library_files.h"
#include "library/name_categories.h"
#include "library/program_library.h"
#include "library/similar_sounds.h"

namespace veltrix {
namespace {

constexpr int kEntries = 100'000;

std::filesystem::path benchFolder() {
    return std::filesystem::path(VELTRIX_BENCH_OUTPUT_DIR);
}

std::vector<ProgramRecord> generatedLibrary() {
    std::mt19937 rng(16);
    std::vector<ProgramRecord> records(kEntries);
    static constexpr const char* kWords[] = {"Pad",   "Bass", "Lead",   "Brass", "Sweep",
                                             "Pluck", "Bell", "String", "Choir", "Zap"};
    for (int i = 0; i < kEntries; ++i) {
        ProgramRecord& r = records[static_cast<std::size_t>(i)];
        if (i > 0 && i % 10 == 0) {
            r.data = records[rng() % static_cast<std::size_t>(i)].data;
        } else {
            r.data.resize(kProgramDataSize);
            for (auto& b : r.data) {
                b = static_cast<char>(rng() & 0x7F);
            }
        }
        r.name = padName(std::string(kWords[rng() % 10]) + " " + std::to_string(i));
        // Half of the library in category 6, the rest spread evenly.
        const int category = (i % 2 == 0) ? 6 : static_cast<int>(rng() % kCategoryCount);
        r.category = std::to_string(category);
    }
    return records;
}

CategoryNames categoryNames() {
    CategoryNames names = defaultCategoryNames();
    for (int c = 16; c < kCategoryCount; ++c) {
        names[static_cast<std::size_t>(c)] = "Mine " + std::to_string(c);
    }
    return names;
}

const std::filesystem::path& libraryFile() {
    static const std::filesystem::path file = [] {
        const auto path = benchFolder() / "bench_library.qlr";
        const auto records = generatedLibrary();
        atomicWrite(path, buildLibraryFile(categoryNames(), records, records.size()));
        return path;
    }();
    return file;
}

struct LoadedLibrary {
    InstrumentData data;
    CategoryNames names;
    FileCommands files{data, names, {}};
    ProgramLibrary library{data};
    bool loaded = files.loadLibraryFromPath(libraryFile()).ok();
};

// The file read, parsed into the library and every category counted, as the window does
// after a load.
void BM_LoadLibrary(benchmark::State& state) {
    const auto& file = libraryFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<InstrumentData>();
        CategoryNames names;
        FileCommands files(*data, names, {});
        state.ResumeTiming();
        const bool ok = files.loadLibraryFromPath(file).ok();
        const CategoryCounts counts = ProgramLibrary(*data).counts();
        benchmark::DoNotOptimize(counts);
        if (!ok || data->libraryCount != kEntries) {
            state.SkipWithError("library not loaded");
        }
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);

void BM_ShowLargestCategory(benchmark::State& state) {
    LoadedLibrary lib;
    const CategoryCounts counts = lib.library.counts();
    const int largest =
        static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    for (auto _ : state) {
        const auto rows = lib.library.entriesOf(largest);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(counts[static_cast<std::size_t>(largest)]);
}
BENCHMARK(BM_ShowLargestCategory)->Unit(benchmark::kMillisecond);

void BM_SearchNames(benchmark::State& state) {
    LoadedLibrary lib;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto hits = lib.library.search("sWeEp 12");
        found = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchNames)->Unit(benchmark::kMillisecond);

void BM_FindDuplicates(benchmark::State& state) {
    LoadedLibrary lib;
    std::size_t groups = 0;
    for (auto _ : state) {
        const auto found = lib.library.duplicates();
        groups = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_FindDuplicates)->Unit(benchmark::kMillisecond);

// "Find Similar" for one library entry against the whole library and the four banks, the
// candidates gathered once (as the window keeps them while it stays open) and the best 250
// explained. The median must stay within 20 ms in a Release build.
void BM_FindSimilar(benchmark::State& state) {
    LoadedLibrary lib;
    const Catalogue catalogue;
    SimilarSounds similar(catalogue);
    similar.addAll(lib.data);
    const GroupWeights weights = defaultGroupWeights();
    int chosen = 0;
    for (auto _ : state) {
        const auto matches =
            similar.rank(lib.data.library[static_cast<std::size_t>(chosen)].data, weights, 250,
                         SoundLocation{SoundSource::Library, chosen});
        benchmark::DoNotOptimize(matches.data());
        chosen = (chosen + 7919) % kEntries;
    }
    state.counters["candidates"] = static_cast<double>(similar.size());
}
BENCHMARK(BM_FindSimilar)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();

// "Categorise from Names": every name against the built-in rules, the entries that would move
// listed for the preview. Has to stay within 100 ms (median) in Release.
void BM_CategorisePreview(benchmark::State& state) {
    LoadedLibrary lib;
    const auto rules = builtInCategoryRules(lib.names);
    std::size_t proposed = 0;
    for (auto _ : state) {
        const auto found = proposeCategories(lib.data.library, lib.data.libraryCount, rules);
        proposed = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["proposed"] = static_cast<double>(proposed);
}
BENCHMARK(BM_CategorisePreview)->Unit(benchmark::kMillisecond);

// Built and written through the atomic write (temporary file, fsync, rename).
void BM_SaveLibrary(benchmark::State& state) {
    LoadedLibrary lib;
    const auto target = benchFolder() / "bench_library_saved.qlr";
    for (auto _ : state) {
        const Bytes file = buildLibraryFile(lib.names, lib.data.library,
                                            static_cast<std::size_t>(lib.data.libraryCount));
        if (!atomicWrite(target, file)) {
            state.SkipWithError("save failed");
        }
        state.counters["bytes"] = static_cast<double>(file.size());
    }
}
BENCHMARK(BM_SaveLibrary)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltrix
