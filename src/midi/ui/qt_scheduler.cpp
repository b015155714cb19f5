#include "midi/ui/qt_scheduler.h"

#include <QTimer>
#include <algorithm>

namespace veltrix {

QtScheduler::~QtScheduler() {
    for (auto& [id, timer] : m_timers) {
        timer->stop();
    }
}

TimerId QtScheduler::startOneShot(int intervalMs, std::function<void()> callback) {
    return start(intervalMs, false, std::move(callback));
}

TimerId QtScheduler::startRepeating(int intervalMs, std::function<void()> callback) {
    return start(intervalMs, true, std::move(callback));
}

TimerId QtScheduler::start(int intervalMs, bool repeating, std::function<void()> callback) {
    const TimerId id = m_next++;
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeating);
    timer->setInterval(std::max(0, intervalMs));
    m_timers[id] = timer;
    connect(timer, &QTimer::timeout, this, [this, id, repeating, cb = std::move(callback)]() {
        // A copy: the callback may cancel its own timer, and a one-shot timer is finished
        // before its callback runs so that the callback can start a new one.
        const std::function<void()> run = cb;
        if (!repeating) {
            cancel(id);
        }
        run();
    });
    timer->start();
    return id;
}

void QtScheduler::cancel(TimerId id) {
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) {
        return;
    }
    it->second->stop();
    it->second->deleteLater();
    m_timers.erase(it);
}

} // namespace veltrix
