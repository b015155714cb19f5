/*
 * Refuses a span of a file unless it is one whole SysEx message with the given opcode, and reports
 * the first fault by its offset in the file.
 */
#include "files/message_check.h"

#include <cstdio>
#include <string>

namespace veltrix {

namespace {
constexpr std::size_t kInstrumentAt = 2; // 3rd byte
constexpr std::size_t kOpcodeAt = 4;     // 5th byte
constexpr std::uint8_t kSevenBits = 0x7F;
} // namespace

std::optional<FileRefusal> messageRefusal(const Bytes& file, std::size_t at, std::size_t length,
                                          std::uint8_t opcode, std::string_view what) {
    // The bounds test subtracts rather than adds, so a large at cannot wrap; six bytes is the
    // least length that holds the opcode and a closing F7 after it.
    if (at > file.size() || length > file.size() - at || length <= kOpcodeAt + 1) {
        return refusal::noDumpHeader(at, what);
    }
    const std::uint8_t* m = file.data() + at;
    if (m[0] != kSysExStart || m[kInstrumentAt] != kInstrumentId || m[kOpcodeAt] != opcode ||
        m[length - 1] != kSysExEnd) {
        return refusal::noDumpHeader(at, what);
    }
    for (std::size_t i = 1; i + 1 < length; ++i) {
        if (m[i] > kSevenBits) {
            char why[64];
            std::snprintf(why, sizeof why, "byte %02X at offset %zu inside it", m[i], at + i);
            return refusal::badMessage(at, why);
        }
    }
    return std::nullopt;
}

} // namespace veltrix
