/*
 * Times each step against a clock started with the object. The previous time starts at zero, so
 * the first step's increase equals its total.
 */
#include "app/ui/startup_trace.h"

#include <QtGlobal>

#include <cstdio>

namespace veltrix {

StartupTrace::StartupTrace() : m_enabled(qEnvironmentVariableIsSet("VELTRIX_TRACE_STARTUP")) {
    m_clock.start();
}

void StartupTrace::step(const char* what) {
    if (!m_enabled) {
        return;
    }
    constexpr double kNsPerMs = 1e6;
    const qint64 now = m_clock.nsecsElapsed();
    std::fprintf(stderr, "start-up %8.1f ms  (+%.1f)  %s\n", static_cast<double>(now) / kNsPerMs,
                 static_cast<double>(now - m_lastNs) / kNsPerMs, what);
    m_lastNs = now;
}

} // namespace veltrix
