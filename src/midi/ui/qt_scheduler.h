#pragma once

// The Scheduler on Qt's event loop. Precise timers, so a pacing of 11 ms is 11 ms and not the
// next coarse tick. A bulk job starts and cancels a few timers for every item, so they are the
// scheduler's own timer events rather than a timer object each.

#include <QObject>
#include <map>

#include "midi/scheduler.h"

namespace veltrix {

class QtScheduler : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit QtScheduler(QObject* parent = nullptr) : QObject(parent) {}
    ~QtScheduler() override;

    TimerId startOneShot(int intervalMs, std::function<void()> callback) override;
    TimerId startRepeating(int intervalMs, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    [[nodiscard]] std::size_t pending() const { return m_timers.size(); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Timer {
        int qtTimer = 0;
        bool repeating = false;
        std::function<void()> callback;
    };
    TimerId start(int intervalMs, bool repeating, std::function<void()> callback);

    TimerId m_next = 1;
    std::map<TimerId, Timer> m_timers;
    std::map<int, TimerId> m_byQtTimer;
};

} // namespace veltrix
