#include "midi/scheduler.h"

#include <algorithm>
#include <limits>

namespace veltrix {

TimerId ManualScheduler::startOneShot(int intervalMs, std::function<void()> callback) {
    const TimerId id = m_next++;
    m_timers[id] = Timer{m_now + std::max(0, intervalMs), intervalMs, false, std::move(callback)};
    return id;
}

TimerId ManualScheduler::startRepeating(int intervalMs, std::function<void()> callback) {
    const TimerId id = m_next++;
    // A zero interval would spin forever in virtual time; a real timer also waits a turn.
    const int interval = std::max(1, intervalMs);
    m_timers[id] = Timer{m_now + interval, interval, true, std::move(callback)};
    return id;
}

void ManualScheduler::cancel(TimerId id) {
    m_timers.erase(id);
}

bool ManualScheduler::runNext(std::int64_t limit) {
    auto best = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (best == m_timers.end() || it->second.due < best->second.due) {
            best = it;
        }
    }
    if (best == m_timers.end() || best->second.due > limit) {
        return false;
    }
    const TimerId id = best->first;
    m_now = std::max(m_now, best->second.due);
    // Copy the callback: it may cancel or restart its own timer.
    auto callback = best->second.callback;
    if (best->second.repeating) {
        best->second.due = m_now + best->second.interval;
    } else {
        m_timers.erase(best);
    }
    (void)id;
    callback();
    return true;
}

void ManualScheduler::advance(std::int64_t ms) {
    const std::int64_t limit = m_now + ms;
    while (runNext(limit)) {
    }
    m_now = limit;
}

void ManualScheduler::runUntilIdle(std::int64_t maxMs) {
    const std::int64_t limit = m_now + maxMs;
    while (!m_timers.empty() && runNext(limit)) {
    }
}

} // namespace veltrix
