/*
 * Keeps timers in a map keyed by ever-increasing TimerId, each with an absolute due time from
 * nowUs(). add() creates every timer. runDue() fires due timers: a repeating timer stays in the
 * map with a new due time, and a one-shot is erased before its callback runs. usUntilNext() lets
 * the loop sleep until the earliest due time.
 */
#include "sim/loop_scheduler.h"

#include <algorithm>

namespace veltrix {

std::int64_t LoopScheduler::nowUs() const {
    // A clock passed to the constructor replaces the base Scheduler's time.
    return m_clock ? m_clock() : Scheduler::nowUs();
}

TimerId LoopScheduler::add(std::int64_t delayUs, std::int64_t intervalUs,
                           std::function<void()> callback) {
    const TimerId id = m_next++;
    m_timers[id] =
        Timer{nowUs() + std::max<std::int64_t>(0, delayUs), intervalUs, std::move(callback)};
    return id;
}

TimerId LoopScheduler::startOneShot(int intervalMs, std::function<void()> callback) {
    return add(static_cast<std::int64_t>(intervalMs) * kUsPerMs, 0, std::move(callback));
}

TimerId LoopScheduler::startOneShotUs(std::int64_t delayUs, std::function<void()> callback) {
    return add(delayUs, 0, std::move(callback));
}

TimerId LoopScheduler::startRepeating(int intervalMs, std::function<void()> callback) {
    // A zero interval would keep the loop from ever waiting.
    const std::int64_t interval = std::max(1, intervalMs) * kUsPerMs;
    return add(interval, interval, std::move(callback));
}

void LoopScheduler::cancel(TimerId id) {
    m_timers.erase(id);
}

int LoopScheduler::runDue() {
    const std::int64_t now = nowUs();
    // Ids at or above this belong to timers started by callbacks during this call; the scan skips
    // them until the next call.
    const TimerId startedBefore = m_next;
    int ran = 0;
    for (;;) {
        auto due = m_timers.end();
        // Finds the earliest due timer by a linear scan. Ties keep the lowest id because the map
        // iterates in id order and the comparison is strict.
        for (auto it = m_timers.begin(); it != m_timers.end() && it->first < startedBefore; ++it) {
            if (it->second.dueUs <= now &&
                (due == m_timers.end() || it->second.dueUs < due->second.dueUs)) {
                due = it;
            }
        }
        if (due == m_timers.end()) {
            return ran;
        }
        // Copied: the callback may cancel or restart its own timer.
        auto callback = due->second.callback;
        if (due->second.intervalUs > 0) {
            // A loop held up for several intervals fires once and keeps the cadence from now,
            // rather than firing the missed ones in a burst.
            Timer& t = due->second;
            t.dueUs += t.intervalUs;
            // Example: interval 10000, due 100000, now 135000. The next due time of 110000 is
            // already past, so it becomes 145000 and the timer fires only once.
            if (t.dueUs <= now) {
                t.dueUs = now + t.intervalUs;
            }
        } else {
            // A one-shot is erased before its callback runs, so the callback cancelling its own id
            // finds nothing.
            m_timers.erase(due);
        }
        callback();
        ++ran;
    }
}

std::optional<std::int64_t> LoopScheduler::usUntilNext() const {
    if (m_timers.empty()) {
        return std::nullopt;
    }
    const auto next = std::min_element(m_timers.begin(), m_timers.end(), [](auto& a, auto& b) {
        return a.second.dueUs < b.second.dueUs;
    });
    // An overdue timer gives 0, not a negative wait.
    return std::max<std::int64_t>(0, next->second.dueUs - nowUs());
}

} // namespace veltrix
