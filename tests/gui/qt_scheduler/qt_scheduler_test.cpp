/*
 * Tests QtScheduler with real timers on the Qt event loop. One-shot and repeating callbacks are
 * identified by TimerId. A timer can be cancelled before it fires or from inside its own callback,
 * and a callback can start a new timer. After each test the pending count must be back at zero.
 */
#include "midi/ui/qt_scheduler.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace veltrix {
namespace {

TEST(QtScheduler, OneShotRunsOnceAndCancelledNever) {
    QtScheduler s;
    std::vector<char> runs;
    s.startOneShot(5, [&] { runs.push_back('a'); });
    const TimerId cancelled = s.startOneShot(1, [&] { runs.push_back('x'); });
    s.startOneShot(15, [&] { runs.push_back('b'); });
    // The 1 ms timer is cancelled before the event loop runs, so it never gets a chance to fire.
    s.cancel(cancelled);
    s.cancel(9999); // unknown: nothing happens
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs.size() == 2; }, 2000));
    // Waiting past the 15 ms timer gives a late 'x' time to show up.
    QTest::qWait(30);
    EXPECT_EQ(runs, (std::vector<char>{'a', 'b'}));
    EXPECT_EQ(s.pending(), 0U);
}

TEST(QtScheduler, CallbackMayStartAnotherTimer) {
    QtScheduler s;
    int chain = 0;
    std::function<void()> step = [&] {
        if (++chain < 3) {
            // This passes a copy of step each time. chain reaches 3 after three runs, and the
            // third run starts nothing.
            s.startOneShot(1, step);
        }
    };
    s.startOneShot(1, step);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chain == 3; }, 2000));
    EXPECT_EQ(s.pending(), 0U);
}

TEST(QtScheduler, RepeatingRunsUntilItCancelsItself) {
    QtScheduler s;
    int ticks = 0;
    TimerId id = 0;
    id = s.startRepeating(2, [&] {
        if (++ticks == 4) {
            // startRepeating returns before any tick runs, so id is already set when the callback
            // reads it by reference.
            s.cancel(id);
        }
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks == 4; }, 2000));
    // This covers about ten more 2 ms intervals, which would reveal ticks after the cancel.
    QTest::qWait(20);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(s.pending(), 0U);
}

// A precise timer does not fire early by a coarse tick; the lower bound is all that is
// checked, as a loaded machine may always be late.
TEST(QtScheduler, IntervalIsNotShortened) {
    QtScheduler s;
    QElapsedTimer clock;
    qint64 firedAfter = -1;
    clock.start();
    s.startOneShot(11, [&] { firedAfter = clock.elapsed(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return firedAfter >= 0; }, 2000));
    // The request is 11 ms, and one millisecond less is allowed.
    EXPECT_GE(firedAfter, 10);
}

} // namespace
} // namespace veltrix
