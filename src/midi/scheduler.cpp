/*
 * Gives the base Scheduler its microsecond helpers on the machine's steady clock and implements
 * ManualScheduler's virtual time. ManualScheduler keeps its timers in a map keyed by ids that only
 * grow, so map order is start order. advance and runUntilIdle both call runNext repeatedly up to a
 * time limit. runNext picks the earliest due timer, moves the clock to it, reschedules or removes
 * it, and only then runs its callback, so the callback sees a consistent timer table.
 */
#include "midi/scheduler.h"

#include <algorithm>
#include <chrono>

namespace veltrix {

std::int64_t Scheduler::nowUs() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TimerId Scheduler::startOneShotUs(std::int64_t delayUs, std::function<void()> callback) {
    // Rounds up so a timer never fires early: 1500 us gives (1500 + 999) / 1000 = 2 ms, 1000 us
    // gives exactly 1 ms, and negative delays become 0.
    const std::int64_t ms = (std::max<std::int64_t>(0, delayUs) + kUsPerMs - 1) / kUsPerMs;
    return startOneShot(static_cast<int>(ms), std::move(callback));
}

TimerId ManualScheduler::add(std::int64_t delayUs, bool repeating, std::function<void()> callback) {
    const TimerId id = m_next++;
    // The due time is taken from the current virtual time, so a timer started inside a callback
    // counts from that callback's moment.
    m_timers[id] = Timer{m_nowUs + delayUs, delayUs, repeating, std::move(callback)};
    return id;
}

TimerId ManualScheduler::startOneShot(int intervalMs, std::function<void()> callback) {
    return add(std::max(0, intervalMs) * kUsPerMs, false, std::move(callback));
}

TimerId ManualScheduler::startOneShotUs(std::int64_t delayUs, std::function<void()> callback) {
    return add(std::max<std::int64_t>(0, delayUs), false, std::move(callback));
}

TimerId ManualScheduler::startRepeating(int intervalMs, std::function<void()> callback) {
    // A zero interval would spin forever in virtual time; a real timer also waits a turn.
    return add(std::max(1, intervalMs) * kUsPerMs, true, std::move(callback));
}

void ManualScheduler::cancel(TimerId id) {
    m_timers.erase(id);
}

bool ManualScheduler::runNext(std::int64_t limitUs) {
    auto best = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        // The strict comparison keeps the first timer in map order on a tie, which is the lowest
        // id, so ties run in start order.
        if (best == m_timers.end() || it->second.dueUs < best->second.dueUs) {
            best = it;
        }
    }
    if (best == m_timers.end() || best->second.dueUs > limitUs) {
        return false;
    }
    // After spend() the clock may already be past the due time; max keeps the clock from going
    // back, and the timer simply runs late.
    m_nowUs = std::max(m_nowUs, best->second.dueUs);
    // Copy the callback: it may cancel or restart its own timer.
    auto callback = best->second.callback;
    if (best->second.repeating) {
        // A repeating timer is rescheduled from now, not from its old due time, so a late timer
        // does not fire a burst to catch up.
        best->second.dueUs = m_nowUs + best->second.intervalUs;
    } else {
        m_timers.erase(best);
    }
    callback();
    return true;
}

void ManualScheduler::advance(std::int64_t ms) {
    const std::int64_t limit = m_nowUs + ms * kUsPerMs;
    while (runNext(limit)) {
    }
    // The clock ends exactly at the limit even when the last timer ran earlier; runUntilIdle, by
    // contrast, leaves it at the last timer run.
    m_nowUs = limit;
}

void ManualScheduler::runUntilIdle(std::int64_t maxMs) {
    const std::int64_t limit = m_nowUs + maxMs * kUsPerMs;
    while (!m_timers.empty() && runNext(limit)) {
    }
}

} // namespace veltrix
