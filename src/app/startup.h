#pragma once

// The pieces of start-up and shut-down that need no window: the values set before anything
// else, the splash window's counting, and the conversions the settings file needs.

#include <functional>
#include <string>

#include "midi/scheduler.h"

namespace veltrix {

inline constexpr int kKeyboardBaseNote = 48; // "Octave 2"
inline constexpr const char* kLineBreak = "\r\n";

// Help topics the editor opens.
inline constexpr int kHelpContents = 0;
inline constexpr int kHelpKeyboardAssignment = 3;
inline constexpr int kHelpMidiSetup = 8;
inline constexpr int kHelpSequencer = 14;
inline constexpr int kHelpWaveEditor = 15;

// The splash window's steps keep their order; only the pause between ticks is ours to choose.
inline constexpr int kSplashTickMs = 40;

// What start-up sets and the rest of the run reads.
struct ShellValues {
    int keyboardBaseNote = kKeyboardBaseNote;
    std::string lineBreak = kLineBreak;
    bool mainWindowLoaded = false;
};

// The splash window's timer: a counter that starts at 0 and counts each tick. At 2 the data is
// read, at 3 the main window is created and the counter jumps to 8, at 9 the main window is
// shown and the timer stops.
class SplashSequence {
public:
    struct Steps {
        std::function<void()> loadData;
        std::function<void()> createMainWindow;
        std::function<void()> showMainWindow;
    };

    SplashSequence(Scheduler& scheduler, int tickMs, Steps steps);
    ~SplashSequence();
    SplashSequence(const SplashSequence&) = delete;
    SplashSequence& operator=(const SplashSequence&) = delete;

    void start();
    // Stops counting; the steps not yet run never run.
    void stop();

    [[nodiscard]] int counter() const { return m_counter; }
    [[nodiscard]] bool running() const { return m_timer != 0; }
    [[nodiscard]] bool dataLoaded() const { return m_dataLoaded; }
    [[nodiscard]] bool finished() const { return m_finished; }

private:
    void tick();

    Scheduler& m_scheduler;
    int m_tickMs;
    Steps m_steps;
    int m_counter = 0;
    TimerId m_timer = 0;
    bool m_dataLoaded = false;
    bool m_finished = false;
};

// The settings file keeps the main window's placement in twips (1/1440 inch).
inline constexpr int kTwipsPerInch = 1440;
[[nodiscard]] int twipsFromPixels(int pixels, double dotsPerInch);

} // namespace veltrix
