#pragma once

// The Scheduler of a program that runs its own loop (veltrix-sim): timers on the machine's
// steady clock, to the microsecond, run when the loop calls runDue(). The loop asks how long
// it may wait for other work before the next timer falls due. Everything happens on the
// loop's thread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "midi/scheduler.h"

namespace veltrix {

class LoopScheduler : public Scheduler {
public:
    // Microseconds on a steady clock; unset, the machine's.
    using Clock = std::function<std::int64_t()>;

    explicit LoopScheduler(Clock clock = {}) : m_clock(std::move(clock)) {}

    TimerId startOneShot(int intervalMs, std::function<void()> callback) override;
    TimerId startRepeating(int intervalMs, std::function<void()> callback) override;
    void cancel(TimerId id) override;
    [[nodiscard]] std::int64_t nowUs() const override;
    // Not rounded: the loop can wait to the microsecond, and a cable byte is 320 of them.
    TimerId startOneShotUs(std::int64_t delayUs, std::function<void()> callback) override;

    // Runs the timers due by now, earliest first (ties in start order). A timer started while
    // they run waits for the next call, even with no delay, as on any event loop's next turn.
    // Returns how many ran.
    int runDue();
    // How long until the next timer falls due (0 when one is due), or nothing without timers.
    [[nodiscard]] std::optional<std::int64_t> usUntilNext() const;
    [[nodiscard]] std::size_t pending() const { return m_timers.size(); }

private:
    struct Timer {
        std::int64_t dueUs;
        std::int64_t intervalUs; // 0 for a one-shot
        std::function<void()> callback;
    };
    TimerId add(std::int64_t delayUs, std::int64_t intervalUs, std::function<void()> callback);

    Clock m_clock;
    TimerId m_next = 1;
    std::map<TimerId, Timer> m_timers;
};

} // namespace veltrix
