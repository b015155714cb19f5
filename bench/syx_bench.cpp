// The command-line companion as a user runs it: the whole process, from start to exit, on an
// all-data file (info, validate), on two all-data files that differ in every bank (diff), and
// on a library of 100,000 Programs (info). Each iteration starts veltrix-syx afresh with its
// output going nowhere, so start-up, reading, parsing and printing all count.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/all_data_file.h"
#include "files/library_files.h"
#include "sim/simulated_instrument.h"

extern char** environ;

namespace {

using namespace veltrix;

constexpr std::size_t kLibraryEntries = 100000;

void writeFile(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The files, written once by the editor's own writers, as the simulated instrument's banks.
class Files {
public:
    Files() : m_dir(std::filesystem::temp_directory_path() / "veltrix-syx-bench") {
        std::filesystem::create_directories(m_dir);
        auto data = std::make_unique<InstrumentData>();
        SimulatedInstrument().copyMemoryTo(*data);
        writeFile(path("a.qvl"), buildAllDataFile(*data));
        // One parameter and one name changed in every Program: 1024 lines of differences.
        std::vector<ProgramRecord> records;
        for (auto& bank : data->programBanks) {
            for (auto& r : bank) {
                r.data[kFirstStepParameter] =
                    static_cast<char>((r.data[kFirstStepParameter] + 1) % 100);
                r.name[0] = 'X';
                records.push_back(r);
            }
        }
        writeFile(path("b.qvl"), buildAllDataFile(*data));
        std::vector<ProgramRecord> library;
        library.reserve(kLibraryEntries);
        for (std::size_t i = 0; i < kLibraryEntries; ++i) {
            library.push_back(records[i % records.size()]);
            library.back().category = std::to_string(i % kCategoryCount);
        }
        CategoryNames categories;
        writeFile(path("big.qlr"), buildLibraryFile(categories, library, library.size()));
    }
    ~Files() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    [[nodiscard]] std::string path(const std::string& name) const {
        return (m_dir / name).string();
    }

private:
    std::filesystem::path m_dir;
};

const Files& files() {
    static const Files f;
    return f;
}

struct Ended {
    int status = -1;
    double cpuSeconds = 0; // user and system time of the process
};

// Starts veltrix-syx with the arguments, output to /dev/null, and waits for it.
Ended runSyx(std::vector<std::string> args) {
    args.insert(args.begin(), VELTRIX_SYX_PATH);
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return {};
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// Wall-clock time of the whole process; the run must end with the expected status. On a
// machine shared with other work the wall clock includes waiting for a core, so the process's
// own processor time is reported beside it (cpu_ms, per run).
void timeProcess(benchmark::State& state, const std::vector<std::string>& args, int expected) {
    double cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Ended ended = runSyx(args);
        const auto end = std::chrono::steady_clock::now();
        if (ended.status != expected) {
            state.SkipWithError("veltrix-syx ended with an unexpected status");
            return;
        }
        cpu += ended.cpuSeconds;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

// Start-up and exit alone, as the floor under every figure below.
void SyxVersionOnly(benchmark::State& state) {
    timeProcess(state, {"--version"}, 0);
}
BENCHMARK(SyxVersionOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

void SyxInfoAllData(benchmark::State& state) {
    timeProcess(state, {"info", files().path("a.qvl")}, 0);
}
BENCHMARK(SyxInfoAllData)->UseManualTime()->Unit(benchmark::kMillisecond);

void SyxValidateAllData(benchmark::State& state) {
    timeProcess(state, {"validate", files().path("a.qvl")}, 0);
}
BENCHMARK(SyxValidateAllData)->UseManualTime()->Unit(benchmark::kMillisecond);

void SyxDiffAllData(benchmark::State& state) {
    timeProcess(state, {"diff", files().path("a.qvl"), files().path("b.qvl")}, 1);
}
BENCHMARK(SyxDiffAllData)->UseManualTime()->Unit(benchmark::kMillisecond);

void SyxInfoLibrary100k(benchmark::State& state) {
    timeProcess(state, {"info", files().path("big.qlr")}, 0);
}
BENCHMARK(SyxInfoLibrary100k)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
