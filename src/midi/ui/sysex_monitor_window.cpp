/*
 * Shows the monitor's transmitted and received SysEx rows in two monospaced two-column lists side
 * by side. The constructor loads the rows the monitor already holds and then registers the window
 * as the monitor's view. From then on, rowAppended and firstRowRemoved keep each list in step, and
 * the destructor unregisters the window.
 */
#include "midi/ui/sysex_monitor_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include "app/ui/theme.h"

namespace veltrix {

namespace {

constexpr int kNumberColumnWidth = 60;

QTreeWidget* makeList(QWidget* parent, const QString& name) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    theme::setFontRole(list, theme::Font::Monospace); // message bytes line up in columns
    list->setColumnCount(2);
    // Hidden, but a screen reader names the columns by them.
    list->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Message")});
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    // The number column keeps its width; the text column takes what the window gives.
    list->header()->setStretchLastSection(true);
    list->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    list->header()->resizeSection(0, kNumberColumnWidth);
    return list;
}

// A new item with the number in the first column and the text in the second; both strings are read
// as Latin-1, one character per byte.
QTreeWidgetItem* item(const MonitorRow& row) {
    return new QTreeWidgetItem(QStringList{QString::fromLatin1(row.number.c_str()),
                                           QString::fromLatin1(row.text.c_str())});
}

} // namespace

SysExMonitorWindow::SysExMonitorWindow(SysExMonitor& monitor, QWidget* parent)
    : QWidget(parent), m_monitor(monitor) {
    setObjectName(QStringLiteral("DebugSyx"));
    setWindowTitle(QStringLiteral("Debug Sysex"));
    m_transmitted = makeList(this, QStringLiteral("lstTransmitted"));
    m_received = makeList(this, QStringLiteral("lstReceived"));
    m_transmitted->setAccessibleName(QStringLiteral("Transmitted Sysex commands"));
    m_received->setAccessibleName(QStringLiteral("Received Sysex commands"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Transmitted Sysex commands"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Received Sysex commands"), this), 0, 1);
    grid->addWidget(m_transmitted, 1, 0);
    grid->addWidget(m_received, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    resize(640, 300);

    // Existing rows are loaded before setView, so later rows come only through rowAppended; each
    // list then scrolls to its newest row.
    for (auto d : {MonitorDirection::Transmitted, MonitorDirection::Received}) {
        for (const auto& row : m_monitor.rows(d)) {
            list(d)->addTopLevelItem(item(row));
        }
        list(d)->scrollToBottom();
    }
    m_monitor.setView(this);
}

SysExMonitorWindow::~SysExMonitorWindow() {
    // Leaves the monitor without a pointer to this window once it is gone.
    m_monitor.setView(nullptr);
}

QTreeWidget* SysExMonitorWindow::list(MonitorDirection direction) const {
    return direction == MonitorDirection::Transmitted ? m_transmitted : m_received;
}

void SysExMonitorWindow::rowAppended(MonitorDirection direction, const MonitorRow& row) {
    QTreeWidget* l = list(direction);
    l->addTopLevelItem(item(row));
    // Keeps the newest message in view as rows are added.
    l->scrollToItem(l->topLevelItem(l->topLevelItemCount() - 1));
}

void SysExMonitorWindow::firstRowRemoved(MonitorDirection direction) {
    // takeTopLevelItem gives null on an empty list, and deleting null does nothing.
    delete list(direction)->takeTopLevelItem(0);
}

} // namespace veltrix
