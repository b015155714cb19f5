/*
 * Checks the splash sequence, which runs its three steps on a manually advanced scheduler: read
 * data, create the main window, then show it. Each step gets its own tick, after a first tick that
 * only counts. Also checks the pixel-to-twip conversion used to place the window.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrix {
namespace {

TEST(SplashSequence, ReadsDataThenCreatesThenShowsTheMainWindowOnLaterTicks) {
    ManualScheduler scheduler;
    std::vector<std::string> log;
    constexpr int kTick = 300;
    SplashSequence splash(scheduler, kTick,
                          {[&] { log.push_back("load@" + std::to_string(scheduler.now())); },
                           [&] { log.push_back("create@" + std::to_string(scheduler.now())); },
                           [&] { log.push_back("show@" + std::to_string(scheduler.now())); }});
    splash.start();
    scheduler.advance(kTick);
    EXPECT_TRUE(log.empty()) << "the first tick only counts";
    EXPECT_FALSE(splash.dataLoaded());

    // With a tick of 300, the first tick ends at 300 and does nothing, so load runs at 600, create
    // at 900 and show at 1200. After that nothing is left queued.
    scheduler.runUntilIdle();
    const std::vector<std::string> expected = {"load@600", "create@900", "show@1200"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(splash.finished());
    EXPECT_FALSE(splash.running());
    EXPECT_EQ(splash.counter(), 9);
    EXPECT_EQ(scheduler.pending(), 0U);
}

TEST(SplashSequence, StoppedBeforeTheDataTickRunsNothing) {
    ManualScheduler scheduler;
    int steps = 0;
    SplashSequence splash(scheduler, 10, {[&] { ++steps; }, [&] { ++steps; }, [&] { ++steps; }});
    splash.start();
    // The first tick has passed, but the data tick at 20 has not, so stopping here cancels every
    // step.
    scheduler.advance(10);
    splash.stop();
    scheduler.runUntilIdle();
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(splash.dataLoaded());
}

TEST(Startup, WindowPlacementInTwips) {
    // Twips are pixels × 1440 / dpi. At 96 dpi each pixel is 15 twips, so 774 gives 11610 and 570
    // gives 8550. A zero dpi yields 0.
    EXPECT_EQ(twipsFromPixels(96, 96.0), 1440);
    EXPECT_EQ(twipsFromPixels(774, 96.0), 11610);
    EXPECT_EQ(twipsFromPixels(570, 96.0), 8550);
    EXPECT_EQ(twipsFromPixels(100, 0.0), 0);
}

} // namespace
} // namespace veltrix
