#include "editors/random_source.h"

#include <chrono>
#include <cmath>

namespace veltrix {

SeededRandomSource SeededRandomSource::fromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return SeededRandomSource(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

int SeededRandomSource::uniformInt(int lowest, int highest) {
    if (highest <= lowest) {
        return lowest;
    }
    return std::uniform_int_distribution<int>(lowest, highest)(m_engine);
}

double SeededRandomSource::uniformReal() {
    // generate_canonical may round up to 1.0 on some libraries; callers scale by the
    // half-open range, so it is kept strictly.
    const double r = std::generate_canonical<double, 53>(m_engine);
    return r < 1.0 ? r : std::nextafter(1.0, 0.0);
}

} // namespace veltrix
