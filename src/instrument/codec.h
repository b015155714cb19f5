#pragma once

// Seven-bits-in-eight packing of record data for SysEx dumps. Data is cut into groups of
// seven bytes; each group travels as a flag byte holding the groups' top bits followed by the
// group's bytes with their top bits cleared. Only the three record lengths of the instrument
// are accepted; anything else gives an empty result.

#include <cstddef>

#include "instrument/bytes.h"

namespace veltrix {

inline constexpr std::size_t kComboPackedSize = 92;
inline constexpr std::size_t kProgramPackedSize = 220;
inline constexpr std::size_t kWavePackedSize = 293;

// Packed size for an unpacked length, 0 when the length is not one the instrument uses.
std::size_t packedSize(std::size_t unpackedSize);
// Unpacked size for a packed length, 0 when the length is not one the instrument uses.
std::size_t unpackedSize(std::size_t packedSize);

Bytes pack(const Bytes& data);
Bytes unpack(const Bytes& packed);

// The same on byte strings, as records hold them.
std::string packString(const std::string& data);
std::string unpackString(const std::string& packed);

} // namespace veltrix
