#pragma once

// With VELTRIX_TRACE_STARTUP set in the environment, start-up writes each of its steps to
// stderr with the milliseconds since the editor application was made and since the step
// before, so it is plain where the time to the main window goes:
//
//   start-up     12.4 ms  (+3.1)  settings read

#include <QElapsedTimer>

namespace veltrix {

class StartupTrace {
public:
    StartupTrace();
    // Writes the step when tracing; costs a comparison otherwise.
    void step(const char* what);
    [[nodiscard]] bool enabled() const { return m_enabled; }

private:
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    bool m_enabled = false;
};

} // namespace veltrix
