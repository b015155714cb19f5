#pragma once

// Full records to load files into: a reader that stores only part of a bank leaves the rest
// as it was, and a full bank can be written again, so each reader meets its writer.

#include "instrument/instrument_data.h"

namespace veltrix::fuzz {

// Every slot a distinct Program with a name; every Combo distinct; user Wave Shapes 97..128.
const ProgramBank& fullProgramBank();
const ComboBank& fullComboBank();
const WaveShapes& fullWaveShapes();

} // namespace veltrix::fuzz
