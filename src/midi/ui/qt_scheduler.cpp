/*
 * Maps each scheduler TimerId to a Qt timer of this object and back, and passes Qt timer events to
 * the stored callbacks. One-shot timers are removed before their callback runs; repeating ones
 * stay until cancelled.
 */
#include "midi/ui/qt_scheduler.h"

#include <QTimerEvent>
#include <algorithm>

namespace veltrix {

// Stops the Qt timers still running; a timer Qt failed to start has id 0 and is not in this map.
QtScheduler::~QtScheduler() {
    for (const auto& [qtTimer, id] : m_byQtTimer) {
        killTimer(qtTimer);
    }
}

TimerId QtScheduler::startOneShot(int intervalMs, std::function<void()> callback) {
    return start(intervalMs, false, std::move(callback));
}

TimerId QtScheduler::startRepeating(int intervalMs, std::function<void()> callback) {
    return start(intervalMs, true, std::move(callback));
}

TimerId QtScheduler::start(int intervalMs, bool repeating, std::function<void()> callback) {
    // Ids start at 1 and only grow, so 0 never names a timer. A negative interval is raised to 0.
    // When Qt cannot start a timer it returns 0; the entry is kept but never fires, and cancel
    // still removes it.
    const TimerId id = m_next++;
    const int qtTimer = startTimer(std::max(0, intervalMs), Qt::PreciseTimer);
    m_timers[id] = Timer{qtTimer, repeating, std::move(callback)};
    if (qtTimer != 0) {
        m_byQtTimer[qtTimer] = id;
    }
    return id;
}

void QtScheduler::timerEvent(QTimerEvent* event) {
    const auto byQt = m_byQtTimer.find(event->timerId());
    // An event from a Qt timer with no entry stops that timer, so it does not keep arriving.
    if (byQt == m_byQtTimer.end()) {
        killTimer(event->timerId());
        return;
    }
    const TimerId id = byQt->second;
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) {
        return;
    }
    // A copy: the callback may cancel its own timer, and a one-shot timer is finished before
    // its callback runs so that the callback can start a new one.
    const std::function<void()> run = it->second.callback;
    if (!it->second.repeating) {
        cancel(id);
    }
    run();
}

void QtScheduler::cancel(TimerId id) {
    const auto it = m_timers.find(id);
    // An unknown or already finished id does nothing.
    if (it == m_timers.end()) {
        return;
    }
    if (it->second.qtTimer != 0) {
        killTimer(it->second.qtTimer);
        m_byQtTimer.erase(it->second.qtTimer);
    }
    m_timers.erase(it);
}

} // namespace veltrix
