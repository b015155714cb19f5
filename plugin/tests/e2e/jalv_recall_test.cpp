// The LV2 plugin in a real host: jalv on JACK, wired to the veltrix-sim program at cable
// timing, driven through jalv's console as a user without the window drives it. The test
// watches the wires with its own JACK ports: it reads and changes the simulator's edit buffer
// through the simulator's MIDI in, and sees what the plugin sends.
//
// Needs a running JACK server and jalv; without either the test is skipped.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "instrument/messages.h"

extern char** environ;

namespace veltrix {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t at = 0;
    while (at <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::string candidate = dirs.substr(at, end - at) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        at = end + 1;
    }
    return {};
}

// A child process, stopped when the test ends; its stdin is a pipe the test writes to.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
          const std::string& logPath) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        std::vector<std::string> argStore = args;
        std::vector<char*> argv;
        for (auto& a : argStore) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> envStore(extraEnv);
        for (char** e = environ; *e != nullptr; ++e) {
            envStore.emplace_back(*e);
        }
        std::vector<char*> envp;
        for (auto& e : envStore) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, fds[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&files, fds[1]);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, logPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&m_pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&files);
        close(fds[0]);
        m_stdin = fds[1];
    }
    ~Child() {
        if (m_stdin >= 0) {
            close(m_stdin);
        }
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            for (int i = 0; i < 50 && waitpid(m_pid, &status, WNOHANG) == 0; ++i) {
                std::this_thread::sleep_for(20ms);
            }
            if (waitpid(m_pid, &status, WNOHANG) == 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] bool started() const { return m_pid > 0; }
    void type(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(write(m_stdin, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
};

// What arrives at one of the test's MIDI ins.
class Listener {
public:
    explicit Listener(const std::string& client, const std::string& port)
        : m_in(RtMidi::UNIX_JACK, client) {
        m_in.ignoreTypes(false, true, true);
        m_in.setCallback(
            [](double, std::vector<unsigned char>* message, void* self) {
                auto* me = static_cast<Listener*>(self);
                const std::lock_guard lock(me->m_mutex);
                me->m_messages.emplace_back(message->begin(), message->end());
                me->m_arrived.notify_all();
            },
            this);
        m_in.openVirtualPort(port);
    }
    // Waits for a message that matches; it and everything before it are taken.
    std::optional<Bytes> waitFor(const std::function<bool(const Bytes&)>& match,
                                 Clock::duration limit) {
        std::unique_lock lock(m_mutex);
        const auto deadline = Clock::now() + limit;
        for (;;) {
            while (!m_messages.empty()) {
                Bytes m = std::move(m_messages.front());
                m_messages.pop_front();
                if (match(m)) {
                    return m;
                }
            }
            if (m_arrived.wait_until(lock, deadline) == std::cv_status::timeout &&
                m_messages.empty()) {
                return std::nullopt;
            }
        }
    }
    void forget() {
        const std::lock_guard lock(m_mutex);
        m_messages.clear();
    }

private:
    RtMidiIn m_in;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<Bytes> m_messages;
};

std::function<bool(const Bytes&)> kindIs(MessageKind kind) {
    return [kind](const Bytes& m) { return parseMessage(m).kind == kind; };
}

// Every family message starts F0 01 20 01 <opcode>.
std::function<bool(const Bytes&)> opcodeIs(std::uint8_t code) {
    return [code](const Bytes& m) { return m.size() > 4 && m[0] == kSysExStart && m[4] == code; };
}

class JalvRecall : public ::testing::Test {
protected:
    void SetUp() override {
        jalvPath = findProgram("jalv");
        if (jalvPath.empty()) {
            GTEST_SKIP() << "jalv is not installed";
        }
        jack = jack_client_open(("recall-e2e-" + std::to_string(getpid())).c_str(),
                                JackNoStartServer, nullptr);
        if (jack == nullptr) {
            GTEST_SKIP() << "no JACK server is running";
        }
        jack_activate(jack);

        // The bundle alone on the plugin path, so that jalv finds this build's plugin.
        pluginDir = std::filesystem::path(::testing::TempDir()) /
                    ("recall-lv2-" + std::to_string(getpid()));
        std::filesystem::create_directories(pluginDir);
        std::error_code ignored;
        std::filesystem::create_directory_symlink(VELTRIX_RECALL_LV2_BUNDLE,
                                                  pluginDir / "veltrix-recall.lv2", ignored);
    }
    void TearDown() override {
        if (jack != nullptr) {
            jack_client_close(jack);
        }
        if (!pluginDir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(pluginDir, ignored);
        }
    }

    // The full name of the one port whose name matches pattern, once it exists.
    std::string port(const std::string& pattern) {
        const auto deadline = Clock::now() + 10s;
        while (Clock::now() < deadline) {
            const char** ports = jack_get_ports(jack, pattern.c_str(), nullptr, 0);
            if (ports != nullptr) {
                std::string name = ports[0];
                jack_free(static_cast<void*>(ports));
                return name;
            }
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "no JACK port matches " << pattern;
        return {};
    }
    void connect(const std::string& from, const std::string& to) {
        const int rc = jack_connect(jack, from.c_str(), to.c_str());
        ASSERT_TRUE(rc == 0 || rc == EEXIST) << from << " -> " << to;
    }

    std::string jalvPath;
    jack_client_t* jack = nullptr;
    std::filesystem::path pluginDir;
};

TEST_F(JalvRecall, FetchChangeAndSendBringTheFetchedProgramBackIntoTheSimulator) {
    const std::string tag = std::to_string(getpid());
    const std::string simName = "Recall Sim " + tag;
    const std::string jalvName = "recall-jalv-" + tag;
    const std::string logs = ::testing::TempDir() + "recall-e2e-" + tag;
    Child sim({VELTRIX_SIM_PATH, "--api", "jack", "--model", "poly", "--timing", "cable", "--name",
               simName, "--with-parent"},
              {}, logs + "-sim.log");
    ASSERT_TRUE(sim.started());
    Child jalv({jalvPath, "-n", jalvName, "-x", "urn:veltrix-soundeditor:recall"},
               {"LV2_PATH=" + pluginDir.string()}, logs + "-jalv.log");
    ASSERT_TRUE(jalv.started());

    // The test's ports: one to the simulator's MIDI in, one hearing the simulator, one hearing
    // the plugin.
    RtMidiOut toSim(RtMidi::UNIX_JACK, "recall-e2e-out-" + tag);
    toSim.openVirtualPort("to-sim");
    Listener fromSim("recall-e2e-sim-" + tag, "from-sim");
    Listener fromPlugin("recall-e2e-plugin-" + tag, "from-plugin");

    const std::string simIn = port("in[^:]*:Recall Sim " + tag + "$");
    const std::string simOut = port("out[^:]*:Recall Sim " + tag + "$");
    const std::string pluginIn = port(jalvName + ":lv2_events_in");
    const std::string pluginOut = port(jalvName + ":lv2_events_out");
    const std::string testOut = port("recall-e2e-out-" + tag + ":.*");
    const std::string testSim = port("recall-e2e-sim-" + tag + ":.*");
    const std::string testPlugin = port("recall-e2e-plugin-" + tag + ":.*");
    ASSERT_FALSE(simIn.empty() || simOut.empty() || pluginIn.empty() || pluginOut.empty());
    connect(pluginOut, simIn);
    connect(simOut, pluginIn);
    connect(testOut, simIn);
    connect(simOut, testSim);
    connect(pluginOut, testPlugin);

    // The simulator's edit buffer, asked for again when a request goes unanswered (the first
    // may meet a simulator that has opened its ports but not yet started listening).
    auto editBuffer = [&]() -> std::optional<std::string> {
        for (int attempt = 0; attempt < 4; ++attempt) {
            fromSim.forget();
            const Bytes request = msg::requestEditBuffer();
            toSim.sendMessage(request.data(), request.size());
            const auto dump = fromSim.waitFor(kindIs(MessageKind::EditBufferDump), 3s);
            if (dump) {
                return parseMessage(*dump).data;
            }
        }
        return std::nullopt;
    };
    // A trigger goes on and, once the plugin has acted (its first message is out), off again.
    auto press = [&](const std::string& symbol, std::uint8_t firstOut) {
        fromPlugin.forget();
        jalv.type(symbol + " = 1");
        const bool acted = fromPlugin.waitFor(opcodeIs(firstOut), 5s).has_value();
        jalv.type(symbol + " = 0");
        return acted;
    };

    const std::optional<std::string> fetched = editBuffer();
    ASSERT_TRUE(fetched.has_value()) << "the simulator does not answer";

    fromSim.forget();
    ASSERT_TRUE(press("fetch", opcode::kRequestMainSettings));
    // The fetch ends with the name of the slot the Program came from.
    ASSERT_TRUE(fromSim.waitFor(kindIs(MessageKind::ProgramName), 5s).has_value());
    std::this_thread::sleep_for(100ms); // the plugin's next cycles take the name

    const int value = static_cast<unsigned char>((*fetched)[10]);
    const Bytes knob = msg::parameterChange(10, value == 0 ? 1 : value - 1);
    toSim.sendMessage(knob.data(), knob.size());
    const std::optional<std::string> changed = editBuffer();
    ASSERT_TRUE(changed.has_value());
    ASSERT_NE(*changed, *fetched);

    ASSERT_TRUE(press("send", opcode::kEditBufferDump));
    std::optional<std::string> now;
    const auto deadline = Clock::now() + 5s;
    do {
        std::this_thread::sleep_for(100ms);
        now = editBuffer();
    } while ((!now || *now != *fetched) && Clock::now() < deadline);
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(*now, *fetched);
}

} // namespace
} // namespace veltrix
