#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltrix {

// Raw bytes as they travel on the MIDI wire or sit in a file.
using Bytes = std::vector<std::uint8_t>;

// Record data and names are byte strings: one character per value, codes 0..255.
inline Bytes toBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
inline std::string toString(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

} // namespace veltrix
