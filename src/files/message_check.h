#pragma once

// Files that promise SysEx messages at fixed places (single Program and Combo files, the SysEx
// Wave Shape bank) are checked here before their data is taken.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "files/file_refusal.h"
#include "instrument/bytes.h"
#include "instrument/messages.h"

namespace veltrix {

// Why the `length` bytes at `at` are not one whole message with that opcode: no header of that
// kind (`what` names it) or no F7 at its end, or a byte of eight bits between F0 and F7, which
// no instrument sends. As on the MIDI input, only the instrument byte of the header is
// checked. Nothing when they are one.
std::optional<FileRefusal> messageRefusal(const Bytes& file, std::size_t at, std::size_t length,
                                          std::uint8_t opcode, std::string_view what);

} // namespace veltrix
