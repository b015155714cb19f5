/*
 * Runs the simulator program at VELTRIX_SIM_PATH as a child process through posix_spawn, with the
 * caller's arguments and the parent's environment. The destructor sends SIGTERM, polls waitpid
 * every 20 ms for up to three seconds, then sends SIGKILL and waits, so the child is reaped either
 * way. Copying is deleted so that only one object signals and reaps a given pid.
 */
#pragma once

// The veltrix-sim program as a child process of an end-to-end test; always stopped when the
// test ends, passed or not.

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace veltrix::testing {

class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args) {
        // The program path becomes argv[0], so the caller's arguments start at argv[1].
        args.insert(args.begin(), VELTRIX_SIM_PATH);
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, VELTRIX_SIM_PATH, nullptr, nullptr, argv.data(), environ) != 0) {
            // A failed spawn leaves m_pid at -1, so started() is false and the destructor does
            // nothing.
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

} // namespace veltrix::testing
