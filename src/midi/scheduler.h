#pragma once

// Time seam: everything the editor does on a timer goes through a Scheduler, so tests can run
// timer-driven work in virtual time. The Qt implementation lives in the ui layer.
//
// Timers take whole milliseconds, as the editor's pacing does. The simulated instrument's
// cable needs finer steps (a MIDI byte takes 0.32 ms), so a scheduler also tells the time and
// takes one-shot delays in microseconds; a real clock rounds those up to its millisecond.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

namespace veltrix {

using TimerId = std::uint64_t;

inline constexpr std::int64_t kUsPerMs = 1000;

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Runs callback once after intervalMs (0 = at the next turn of the event loop).
    virtual TimerId startOneShot(int intervalMs, std::function<void()> callback) = 0;
    // Runs callback every intervalMs until cancelled.
    virtual TimerId startRepeating(int intervalMs, std::function<void()> callback) = 0;
    // Cancelling an unknown or finished timer does nothing.
    virtual void cancel(TimerId id) = 0;

    // Microseconds on a steady clock: the monotonic clock of the machine, or virtual time.
    [[nodiscard]] virtual std::int64_t nowUs() const;
    // Runs callback once after delayUs; here rounded up to whole milliseconds.
    virtual TimerId startOneShotUs(std::int64_t delayUs, std::function<void()> callback);
};

// Virtual time for tests and benchmarks: nothing runs until advance() is called.
class ManualScheduler : public Scheduler {
public:
    TimerId startOneShot(int intervalMs, std::function<void()> callback) override;
    TimerId startRepeating(int intervalMs, std::function<void()> callback) override;
    void cancel(TimerId id) override;
    [[nodiscard]] std::int64_t nowUs() const override { return m_nowUs; }
    // Exact to the microsecond in virtual time.
    TimerId startOneShotUs(std::int64_t delayUs, std::function<void()> callback) override;

    // Moves virtual time forward, running due timers in time order (ties in start order).
    void advance(std::int64_t ms);
    // Runs timers until none is left or maxMs of virtual time has passed.
    void runUntilIdle(std::int64_t maxMs = 24LL * 3600 * 1000);
    // The caller is busy for us microseconds: the clock moves on and nothing runs meanwhile, as
    // an event loop runs no timer while its thread works. What came due runs, late, at the next
    // advance.
    void spend(std::int64_t us) { m_nowUs += std::max<std::int64_t>(0, us); }

    // Whole milliseconds of virtual time passed.
    [[nodiscard]] std::int64_t now() const { return m_nowUs / kUsPerMs; }
    [[nodiscard]] std::size_t pending() const { return m_timers.size(); }

private:
    struct Timer {
        std::int64_t dueUs;
        std::int64_t intervalUs;
        bool repeating;
        std::function<void()> callback;
    };
    TimerId add(std::int64_t delayUs, bool repeating, std::function<void()> callback);
    bool runNext(std::int64_t limitUs);

    std::int64_t m_nowUs = 0;
    TimerId m_next = 1;
    std::map<TimerId, Timer> m_timers;
};

} // namespace veltrix
