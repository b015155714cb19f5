#pragma once

// The factory Wave Shapes (shapes 1 to 96) that the editor ships as waverom.dat. They are
// computed here from simple formulas so that the file can be regenerated and checked at any
// time; scripts/make-waverom writes data/waverom.dat from this recipe.

#include <array>
#include <cstdint>
#include <string>

#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix {

using WaveSamples = std::array<std::int16_t, kWavePointCount>;

// Shape k (0..95) as 128 signed samples; every shape peaks at +/-32767.
std::array<WaveSamples, kFactoryWaveCount> factoryWaveSamples();

// The 24576-byte file image: shape 1 first, 256 bytes each, low byte first.
Bytes factoryWaveRomImage();

} // namespace veltrix
