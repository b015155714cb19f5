#pragma once

#include <QObject>

class QSocketNotifier;

namespace veltrix {

// Turns SIGTERM, SIGINT and SIGHUP (a desktop logout, a kill, Ctrl+C in a terminal, the
// terminal closed) into an ordinary event on the user-interface thread, so they close the
// editor the same way "Exit" does and nothing is lost. The handler itself only writes one byte to a
// pipe: nothing else is safe inside a signal handler.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts back the handlers that were there before.
    ~TerminationSignals() override;

    [[nodiscard]] bool installed() const { return m_installed; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
    bool m_installed = false;
};

} // namespace veltrix
