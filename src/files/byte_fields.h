#pragma once

// Fixed-width fields of the binary formats. Writing fits a record string to its field so the
// layout never shifts; reading takes a field as a byte string, checked against the buffer.

#include <algorithm>
#include <cstddef>
#include <string>

#include "instrument/bytes.h"

namespace veltrix {

// Appends exactly width bytes: the string cut, or padded with fill.
inline void appendField(Bytes& out, const std::string& s, std::size_t width, char fill) {
    const std::size_t n = std::min(s.size(), width);
    // As bytes, so the copy is one block move and not a conversion per character.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s.data());
    out.insert(out.end(), bytes, bytes + n);
    out.insert(out.end(), width - n, static_cast<std::uint8_t>(fill));
}

// Bytes [offset, offset + length) as a string; empty when they are not all inside.
inline std::string fieldAt(const Bytes& in, std::size_t offset, std::size_t length) {
    if (offset > in.size() || length > in.size() - offset) {
        return {};
    }
    return std::string(in.begin() + static_cast<std::ptrdiff_t>(offset),
                       in.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

} // namespace veltrix
