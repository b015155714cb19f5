#pragma once

// How every reader walks a SysEx stream: from an F0 to the next F7, whatever lies between.
// Bytes outside such a span are skipped; an F0 with no F7 after it ends the walk.

#include <algorithm>
#include <cstddef>

#include "instrument/bytes.h"
#include "instrument/messages.h"

namespace veltrix {

// Calls handle(offset, length) for every F0..F7 span, in file order.
template <typename Handler> void forEachSysExSpan(const Bytes& file, Handler handle) {
    std::size_t pos = 0;
    while (pos < file.size()) {
        const auto begin = file.begin() + static_cast<std::ptrdiff_t>(pos);
        const auto end = std::find(begin, file.end(), kSysExEnd);
        if (end == file.end()) {
            return;
        }
        const auto start = std::find(begin, file.end(), kSysExStart);
        if (start == file.end()) {
            return;
        }
        if (start < end) {
            const auto offset = static_cast<std::size_t>(start - file.begin());
            const auto length = static_cast<std::size_t>(end - start) + 1;
            handle(offset, length);
        }
        pos = static_cast<std::size_t>(end - file.begin()) + 1;
    }
}

} // namespace veltrix
