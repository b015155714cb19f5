#pragma once

// "Debug Sysex": the sent and received SysEx lists of the monitor side by side. Closing the
// window only hides it; the app destroys or hides it for good when monitoring is switched off.

#include <QWidget>

#include "midi/sysex_monitor.h"

class QTreeWidget;

namespace veltrix {

class SysExMonitorWindow : public QWidget, public SysExMonitorView {
    Q_OBJECT
public:
    explicit SysExMonitorWindow(SysExMonitor& monitor, QWidget* parent = nullptr);
    ~SysExMonitorWindow() override;

    void rowAppended(MonitorDirection direction, const MonitorRow& row) override;
    void firstRowRemoved(MonitorDirection direction) override;

private:
    QTreeWidget* list(MonitorDirection direction) const;

    SysExMonitor& m_monitor;
    QTreeWidget* m_transmitted = nullptr;
    QTreeWidget* m_received = nullptr;
};

} // namespace veltrix
