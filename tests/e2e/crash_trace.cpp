// A crash of an end-to-end test (several threads, a peer process, a JACK server) seldom
// repeats: the frames of the crashing thread are written to stderr before the process ends,
// so the test's log tells where it happened.

#if defined(__linux__) || defined(__APPLE__)

#include <csignal>
#include <execinfo.h>
#include <initializer_list>
#include <unistd.h>

namespace {

constexpr int kDepth = 64;

extern "C" void writeTrace(int signal) {
    void* frames[kDepth];
    const int depth = backtrace(frames, kDepth);
    constexpr char kHead[] = "\n*** the test crashed; frames of the crashing thread:\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, kHead, sizeof kHead - 1);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    std::raise(signal); // the handler was reset: the process ends as it would have
}

struct InstallTrace {
    InstallTrace() {
        struct sigaction action {};
        action.sa_handler = writeTrace;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (int s : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) {
            sigaction(s, &action, nullptr);
        }
    }
} const installTrace;

} // namespace

#endif
