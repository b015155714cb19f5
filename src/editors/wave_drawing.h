#pragma once

// Drawing on the working wave of the Wave Shape editor, in wave units: x is the sample
// (0..127), y runs from 0 at the top to 65535 at the bottom, and a sample holds 65535 - y.
// The drawing area is a little wider and taller than the wave so that both ends stay in reach.

#include <string>
#include <string_view>

#include "instrument/instrument_data.h"

namespace veltrix {

inline constexpr int kWaveTop = 65535;    // highest sample value
inline constexpr int kWaveCentre = 32767; // the centre line and the flat, silent wave
inline constexpr double kDrawingWidthUnits = 130;
inline constexpr double kDrawingHeightUnits = 69660;
inline constexpr std::string_view kRomWaveMessage = "Rom Wave Selected.\r\nSelect User Wave First!";

struct WaveSpot {
    int x = 0; // sample 0..127
    int y = 0; // 0 (top) .. 65535 (bottom)
    bool operator==(const WaveSpot&) const = default;
};

// A pointer position in an area of width x height pixels as wave units: each coordinate cut
// to a whole number (rounded down), then held within the wave.
WaveSpot waveSpot(double px, double py, double width, double height);
// The pixel height of a sample value in an area of the given height.
double waveY(double value, double height);

void drawFreeHand(WavePoints& wave, WaveSpot at);
// A Free Hand move from one pointer position to the next: a fast mouse skips samples between
// its reports, so every sample from `from` to `to` (either direction) takes its value on the
// straight line between the two, rounded to a whole number; both ends are exact.
void drawFreeHandStroke(WavePoints& wave, WaveSpot from, WaveSpot to);
// A straight line between two spots, drawn left to right whichever way the mouse went; a line
// with both ends on one sample changes nothing.
void drawLine(WavePoints& wave, WaveSpot start, WaveSpot end);

enum class WavePreset { Reset, Invert, Reverse };
inline constexpr int kWavePresetCount = 3;
std::string_view presetName(WavePreset preset);
void applyPreset(WavePoints& wave, WavePreset preset);

[[nodiscard]] constexpr bool isUserWave(int shape) {
    return shape >= kFirstUserWave && shape < kWaveCount;
}
// "101U" for shape 100: the 1-based number in three digits, U for a user wave, R for ROM.
std::string waveNumberText(int shape);

} // namespace veltrix
