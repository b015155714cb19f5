/*
 * Drives the splash window's start-up through a repeating scheduler timer. Each tick raises a
 * counter, and fixed counts run the data load, the main window's creation and its showing, in that
 * order. After the last step the timer stops for good. The file also converts pixel lengths to the
 * twips the settings file stores.
 */
#include "app/startup.h"

#include <cmath>

namespace veltrix {

namespace {

constexpr int kLoadDataCount = 2;
constexpr int kCreateMainCount = 3;
constexpr int kAfterCreateCount = 8;
constexpr int kShowMainCount = 9;

} // namespace

SplashSequence::SplashSequence(Scheduler& scheduler, int tickMs, Steps steps)
    : m_scheduler(scheduler), m_tickMs(tickMs), m_steps(std::move(steps)) {}

SplashSequence::~SplashSequence() {
    stop();
}

void SplashSequence::start() {
    // Does nothing while a timer runs or once the sequence has finished, so a second start never
    // makes a second timer.
    if (m_timer != 0 || m_finished) {
        return;
    }
    m_timer = m_scheduler.startRepeating(m_tickMs, [this] { tick(); });
}

void SplashSequence::stop() {
    if (m_timer != 0) {
        m_scheduler.cancel(m_timer);
        m_timer = 0;
    }
}

void SplashSequence::tick() {
    ++m_counter;
    if (m_counter == kLoadDataCount) {
        if (m_steps.loadData) {
            m_steps.loadData();
        }
        m_dataLoaded = true;
    } else if (m_counter == kCreateMainCount) {
        if (m_steps.createMainWindow) {
            m_steps.createMainWindow();
        }
        // Jumping to 8 makes the very next tick reach 9, so the window is shown one tick after it
        // is created.
        m_counter = kAfterCreateCount;
    } else if (m_counter == kShowMainCount) {
        // Stop first: showing the main window may run a nested event loop (a message box).
        stop();
        m_finished = true;
        if (m_steps.showMainWindow) {
            m_steps.showMainWindow();
        }
    }
}

int twipsFromPixels(int pixels, double dotsPerInch) {
    if (dotsPerInch <= 0.0) {
        return 0;
    }
    // Example: 100 pixels at 96 dpi gives 100 x 1440 / 96 = 1500 twips. A zero or negative dpi
    // gives 0 instead of dividing by it.
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / dotsPerInch));
}

} // namespace veltrix
