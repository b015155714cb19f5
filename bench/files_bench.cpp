// Reading a full all-data file and writing it back, as the load and save commands and the
// automatic save at exit do: from disk through the parser into the banks, and from the banks
// through an atomic write back to disk.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "files/all_data_file.h"
#include "files/atomic_write.h"

namespace {

using namespace veltrix;

void fill(InstrumentData& data) {
    std::mt19937 rng(5);
    const auto text = [&rng](std::size_t n) {
        std::string s(n, '\0');
        for (auto& c : s) {
            c = static_cast<char>(rng() & 0xFF);
        }
        return s;
    };
    for (auto& bank : data.programBanks) {
        for (auto& r : bank) {
            r.data = text(kProgramDataSize);
            r.name = text(kNameLength);
        }
    }
    for (auto& w : data.waveShapes) {
        w = text(kWaveDataSize);
    }
    for (int b = 0; b < kComboBankCount; ++b) {
        for (auto& c : data.comboBanks[b]) {
            c.data = text(kComboDataSize);
            c.name = c.data.substr(kComboNameOffset);
        }
    }
}

struct Scratch {
    Scratch() {
        folder = std::filesystem::temp_directory_path() /
                 ("veltrix-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
};

// The whole round trip on disk: read and parse 145408 bytes, build them again, write atomically.
void BM_AllDataReadAndWriteBack(benchmark::State& state) {
    Scratch scratch;
    const auto file = scratch.folder / "all.qvl";
    InstrumentData data;
    fill(data);
    atomicWrite(file, buildAllDataFile(data));
    for (auto _ : state) {
        const auto bytes = readAllDataFile(file);
        applyAllDataFile(*bytes, data);
        atomicWrite(file, buildAllDataFile(data));
    }
    state.SetBytesProcessed(state.iterations() * 2 * static_cast<long>(kAllDataFileSize));
}
BENCHMARK(BM_AllDataReadAndWriteBack)->Unit(benchmark::kMicrosecond);

// The parts without the disk, to see where the time goes.
void BM_AllDataParse(benchmark::State& state) {
    InstrumentData data;
    fill(data);
    const Bytes file = buildAllDataFile(data);
    for (auto _ : state) {
        applyAllDataFile(file, data);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AllDataParse)->Unit(benchmark::kMicrosecond);

void BM_AllDataBuild(benchmark::State& state) {
    InstrumentData data;
    fill(data);
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildAllDataFile(data));
    }
}
BENCHMARK(BM_AllDataBuild)->Unit(benchmark::kMicrosecond);

} // namespace
