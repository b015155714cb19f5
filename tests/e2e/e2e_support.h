#pragma once

// What the end-to-end tests share: the veltrix-sim program as a child process, finding its
// JACK ports, and an event loop that runs the port layer's hand-overs on the test thread.

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <functional>
#include <mutex>
#include <spawn.h>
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

// The simulator as a child process; always stopped when the test ends, passed or not.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args) {
        args.insert(args.begin(), VELTRIX_SIM_PATH);
        // Should the test die, the simulator goes too instead of holding ctest's output open.
        args.emplace_back("--with-parent");
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, VELTRIX_SIM_PATH, nullptr, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
    }
    ~SimProcess() {
        using namespace std::chrono_literals;
        if (m_pid <= 0) {
            return;
        }
        kill(m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                return;
            }
            std::this_thread::sleep_for(20ms);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    [[nodiscard]] bool started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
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
