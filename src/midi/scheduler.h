#pragma once

// Time seam: everything the editor does on a timer goes through a Scheduler, so tests can run
// timer-driven work in virtual time. The Qt implementation lives in the ui layer.

#include <cstdint>
#include <functional>
#include <map>

namespace veltrix {

using TimerId = std::uint64_t;

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Runs callback once after intervalMs (0 = at the next turn of the event loop).
    virtual TimerId startOneShot(int intervalMs, std::function<void()> callback) = 0;
    // Runs callback every intervalMs until cancelled.
    virtual TimerId startRepeating(int intervalMs, std::function<void()> callback) = 0;
    // Cancelling an unknown or finished timer does nothing.
    virtual void cancel(TimerId id) = 0;
};

// Virtual time for tests and benchmarks: nothing runs until advance() is called.
class ManualScheduler : public Scheduler {
public:
    TimerId startOneShot(int intervalMs, std::function<void()> callback) override;
    TimerId startRepeating(int intervalMs, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    // Moves virtual time forward, running due timers in time order (ties in start order).
    void advance(std::int64_t ms);
    // Runs timers until none is left or maxMs of virtual time has passed.
    void runUntilIdle(std::int64_t maxMs = 24LL * 3600 * 1000);

    [[nodiscard]] std::int64_t now() const { return m_now; }
    [[nodiscard]] std::size_t pending() const { return m_timers.size(); }

private:
    struct Timer {
        std::int64_t due;
        int interval;
        bool repeating;
        std::function<void()> callback;
    };
    bool runNext(std::int64_t limit);

    std::int64_t m_now = 0;
    TimerId m_next = 1;
    std::map<TimerId, Timer> m_timers;
};

} // namespace veltrix
