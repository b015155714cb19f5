#include "editors/random_source.h"

#include <chrono>
#include <limits>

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
    // The top 53 bits of one draw scaled by 2^-53: every double of that grid in [0, 1) is
    // equally likely and 1.0 never comes, which callers that scale by a half-open range need.
    // (generate_canonical may round up to 1.0 on some libraries and costs a logarithm per
    // call in libstdc++; breeding draws tens of thousands at a click.)
    constexpr int kUnusedBits = 64 - std::numeric_limits<double>::digits;
    constexpr double kScale = 1.0 / static_cast<double>(std::uint64_t{1} << 53);
    return static_cast<double>(m_engine() >> kUnusedBits) * kScale;
}

} // namespace veltrix
