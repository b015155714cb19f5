#pragma once

// What the end-to-end tests share: the veltrix-sim program as a child process, finding its
// JACK ports, and an event loop that runs the port layer's hand-overs on the test thread.

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "midi/midi_backend.h"
#include "midi/port_layer.h"
#include "midi/scheduler.h"

extern char** environ;

namespace veltrix::testing {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// veltrix-sim as a child process, always stopped when the test ends, passed or not, with what
// it writes kept in files: its report at exit, or why it refused its command line.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args) {
        static int runs = 0;
        const std::string stem = ::testing::TempDir() + "veltrix-sim-" + std::to_string(getpid()) +
                                 "-" + std::to_string(++runs);
        m_out = stem + ".out";
        m_err = stem + ".err";
        args.insert(args.begin(), VELTRIX_SIM_PATH);
        args.emplace_back("--with-parent");
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, m_out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, m_err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&m_pid, VELTRIX_SIM_PATH, &files, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&files);
    }
    ~SimProcess() {
        stop();
        std::remove(m_out.c_str());
        std::remove(m_err.c_str());
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    [[nodiscard]] bool started() const { return m_pid > 0; }
    // Waits for the program to end by itself; its exit status, or -1 when it did not end.
    int waitForEnd(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_pid > 0 ? -1 : m_status;
    }
    // Asks the program to stop, as the user's Ctrl+C does, and waits; killed after a while.
    int stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            if (waitForEnd(std::chrono::seconds(3)) < 0 && m_pid > 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                m_pid = -1;
                m_status = -1;
            }
        }
        return m_status;
    }
    [[nodiscard]] std::string output() const { return readFile(m_out); }
    [[nodiscard]] std::string errors() const { return readFile(m_err); }

private:
    pid_t m_pid = -1;
    int m_status = -1;
    std::string m_out;
    std::string m_err;
};

// Position of the JACK device whose name holds name, or -1.
inline int findJackDevice(const std::vector<MidiDeviceInfo>& devices, const std::string& name) {
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].api == "JACK" && devices[i].name.find(name) != std::string::npos) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The editor's event loop on the test thread: runs the tasks the port layer hands over from
// RtMidi's thread and, when given a manual scheduler, moves it on in step with the real clock.
class EventLoop {
public:
    using Clock = std::chrono::steady_clock;

    explicit EventLoop(ManualScheduler* scheduler = nullptr) : m_scheduler(scheduler) {}

    void post(PortLayer::Task t) {
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(t));
        }
        m_ready.notify_one();
    }

    // Runs tasks until done() holds (true) or the time is up (false).
    bool runUntil(const std::function<bool()>& done, Clock::duration timeout) {
        using namespace std::chrono_literals;
        const auto deadline = Clock::now() + timeout;
        auto last = Clock::now();
        while (!done()) {
            if (Clock::now() > deadline) {
                return false;
            }
            std::deque<PortLayer::Task> batch;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait_for(lock, 1ms, [this] { return !m_tasks.empty(); });
                batch.swap(m_tasks);
            }
            for (auto& t : batch) {
                t();
            }
            if (m_scheduler != nullptr) {
                const auto now = Clock::now();
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last);
                if (ms.count() > 0) {
                    m_scheduler->advance(ms.count());
                    last += ms;
                }
            }
        }
        return true;
    }

private:
    ManualScheduler* m_scheduler;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<PortLayer::Task> m_tasks;
};

} // namespace veltrix::testing
