#pragma once

// Whether every note that went out was ended: the note-ons minus the note-offs, counted per
// channel and note. A note-on with velocity 0 counts as a note-off, as the instrument takes it.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "instrument/bytes.h"

namespace veltrix::testing {

// (channel, note) -> note-ons not yet ended; only the non-zero counts are kept.
inline std::map<std::pair<int, int>, int> unendedNotes(const std::vector<Bytes>& messages) {
    std::map<std::pair<int, int>, int> open;
    for (const Bytes& m : messages) {
        if (m.size() < 3) {
            continue;
        }
        const int kind = m[0] & 0xF0;
        const std::pair<int, int> at{m[0] & 0x0F, m[1]};
        if (kind == 0x90 && m[2] > 0) {
            ++open[at];
        } else if (kind == 0x80 || kind == 0x90) {
            if (--open[at] == 0) {
                open.erase(at);
            }
        }
    }
    return open;
}

} // namespace veltrix::testing
