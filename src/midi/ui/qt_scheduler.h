#pragma once

// The Scheduler on Qt's event loop. Precise timers, so a pacing of 11 ms is 11 ms and not the
// next coarse tick.

#include <QObject>
#include <map>

#include "midi/scheduler.h"

class QTimer;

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

private:
    TimerId start(int intervalMs, bool repeating, std::function<void()> callback);

    TimerId m_next = 1;
    std::map<TimerId, QTimer*> m_timers;
};

} // namespace veltrix
