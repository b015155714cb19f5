#pragma once

// The MIDI cable's speed: 31,250 baud, ten bits a byte (start bit, eight data bits, stop bit),
// so 3,125 bytes a second each way and 0.32 ms a byte. Whatever the editor sends or awaits
// takes at least this long on a real instrument's cable.

#include <cstddef>
#include <cstdint>

#include "midi/scheduler.h"

namespace veltrix {

inline constexpr int kMidiBaud = 31250;
inline constexpr int kBitsPerMidiByte = 10;

// Microseconds that bytes take on a cable of baud bits a second, rounded up.
constexpr std::int64_t wireUs(std::size_t bytes, int baud = kMidiBaud) {
    constexpr std::int64_t kUsPerSecond = 1000000;
    const auto bits = static_cast<std::int64_t>(bytes) * kBitsPerMidiByte * kUsPerSecond;
    return (bits + baud - 1) / baud;
}

// The same in whole milliseconds, rounded up.
constexpr int wireMs(std::size_t bytes, int baud = kMidiBaud) {
    return static_cast<int>((wireUs(bytes, baud) + kUsPerMs - 1) / kUsPerMs);
}

static_assert(wireUs(1) == 320);
static_assert(wireMs(226) == 73);

} // namespace veltrix
