#include "sim/loop_scheduler.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace veltrix {
namespace {

// The scheduler on a clock the test moves by hand.
struct LoopTest : ::testing::Test {
    std::int64_t now = 1'000'000;
    LoopScheduler loop{[this] { return now; }};
    std::string ran;

    std::function<void()> mark(char c) {
        return [this, c] { ran += c; };
    }
};

TEST_F(LoopTest, RunsOnlyWhatIsDueEarliestFirstTiesInStartOrder) {
    loop.startOneShot(5, mark('c'));
    loop.startOneShotUs(320, mark('a')); // one cable byte: not rounded up to a millisecond
    loop.startOneShot(2, mark('b'));
    loop.startOneShot(2, mark('B'));
    EXPECT_EQ(loop.usUntilNext(), 320);

    now += 319;
    EXPECT_EQ(loop.runDue(), 0);
    EXPECT_EQ(loop.usUntilNext(), 1);
    now += 1;
    EXPECT_EQ(loop.runDue(), 1);
    EXPECT_EQ(ran, "a");

    now += 10'000; // late: everything overdue runs in the order it fell due
    EXPECT_EQ(loop.usUntilNext(), 0);
    EXPECT_EQ(loop.runDue(), 3);
    EXPECT_EQ(ran, "abBc");
    EXPECT_EQ(loop.pending(), 0U);
    EXPECT_FALSE(loop.usUntilNext().has_value());
}

TEST_F(LoopTest, WhatACallbackStartsWaitsForTheNextTurn) {
    loop.startOneShot(0, [this] {
        ran += 'a';
        loop.startOneShot(0, mark('b'));
        loop.startOneShotUs(-5, mark('c')); // a delay already past is "now"
    });
    EXPECT_EQ(loop.runDue(), 1);
    EXPECT_EQ(ran, "a");
    EXPECT_EQ(loop.usUntilNext(), 0);
    EXPECT_EQ(loop.runDue(), 2);
    EXPECT_EQ(ran, "abc");
}

TEST_F(LoopTest, CancelledTimersNeverRunEvenWhenCancelledByAnEarlierOne) {
    TimerId later = 0;
    loop.startOneShot(1, [this, &later] {
        ran += 'a';
        loop.cancel(later);
    });
    later = loop.startOneShot(1, mark('x'));
    const TimerId gone = loop.startOneShot(3, mark('y'));
    loop.cancel(gone);
    loop.cancel(gone); // twice, and unknown ids, do nothing
    loop.cancel(12345);
    now += 5'000;
    loop.runDue();
    EXPECT_EQ(ran, "a");
    EXPECT_EQ(loop.pending(), 0U);
}

TEST_F(LoopTest, RepeatingKeepsItsCadenceAndSkipsWhatALongStallMissed) {
    TimerId tick = loop.startRepeating(10, mark('t'));
    const std::int64_t start = now;
    now = start + 10'400; // a little late: the next stays on the 10 ms grid
    loop.runDue();
    EXPECT_EQ(loop.usUntilNext(), 9'600);
    now = start + 20'000;
    loop.runDue();
    EXPECT_EQ(ran, "tt");

    now = start + 75'000; // five intervals missed: one tick, then 10 ms from now
    EXPECT_EQ(loop.runDue(), 1);
    EXPECT_EQ(ran, "ttt");
    EXPECT_EQ(loop.usUntilNext(), 10'000);

    loop.cancel(tick);
    now += 50'000;
    EXPECT_EQ(loop.runDue(), 0);

    // A zero interval would spin; it repeats once a millisecond instead.
    tick = loop.startRepeating(0, mark('z'));
    EXPECT_EQ(loop.usUntilNext(), 1'000);
    loop.cancel(tick);
}

TEST(LoopSchedulerClock, WithoutAClockItUsesTheMachinesSteadyClock) {
    using namespace std::chrono;
    const auto us = [] {
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    };
    LoopScheduler loop;
    const std::int64_t before = us();
    const std::int64_t seen = loop.nowUs();
    const std::int64_t after = us();
    EXPECT_LE(before, seen);
    EXPECT_LE(seen, after);
    bool ran = false;
    loop.startOneShot(0, [&ran] { ran = true; });
    loop.runDue();
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace veltrix
