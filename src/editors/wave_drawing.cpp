/*
 * Maps pointer positions to a sample column and a value row (WaveSpot) and edits WavePoints in
 * place: single points, interpolated freehand strokes, straight lines with a whole-number slope
 * and three presets. Rows count down from kWaveTop, so a sample's value is kWaveTop minus its row.
 * waveNumberText and presetName give the label texts.
 */
#include "editors/wave_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace veltrix {

namespace {

constexpr int kLastSample = kWavePointCount - 1;
constexpr int kLineTop = kWaveTop + 1; // a line's start point counts from 65536

// Cut to a whole number (rounded down, so a pointer just left of the area is sample 0), then
// held within 0..highest.
int heldWithin(double v, int highest) {
    // Example: -0.3 floors to -1, which is held at 0.
    return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(highest)));
}

double& sample(WavePoints& wave, int i) {
    return wave[static_cast<std::size_t>(i)];
}

} // namespace

WaveSpot waveSpot(double px, double py, double width, double height) {
    if (width <= 0 || height <= 0) {
        // A zero or negative area gives the default WaveSpot rather than dividing by zero.
        return {};
    }
    // Pixel coordinates are first scaled to drawing units, then cut and held to a valid sample and
    // row.
    return {heldWithin(px * kDrawingWidthUnits / width, kLastSample),
            heldWithin(py * kDrawingHeightUnits / height, kWaveTop)};
}

double waveY(double value, double height) {
    // The inverse of the row mapping: value kWaveTop is drawn at y 0 and smaller values lower.
    return (kWaveTop - value) * height / kDrawingHeightUnits;
}

void drawFreeHand(WavePoints& wave, WaveSpot at) {
    sample(wave, at.x) = kWaveTop - at.y;
}

void drawFreeHandStroke(WavePoints& wave, WaveSpot from, WaveSpot to) {
    // A stroke within one column sets only its end point.
    if (from.x == to.x) {
        drawFreeHand(wave, to);
        return;
    }
    const double first = kWaveTop - from.y;
    const double last = kWaveTop - to.y;
    const int step = to.x > from.x ? 1 : -1;
    const double span = to.x - from.x;
    // Both ends are written in either direction, and the break after i equals to.x stops leftward
    // strokes too. Example: from column 2 at 100 to column 4 at 200 writes 100, 150 and 200.
    for (int i = from.x;; i += step) {
        sample(wave, i) =
            static_cast<double>(std::lround(first + (last - first) * (i - from.x) / span));
        if (i == to.x) {
            break;
        }
    }
}

void drawLine(WavePoints& wave, WaveSpot start, WaveSpot end) {
    if (start.x == end.x) {
        // A line of zero width draws nothing, unlike a freehand stroke.
        return;
    }
    if (start.x > end.x) {
        std::swap(start, end);
    }
    // Integer division truncates toward zero, as the line has always been drawn.
    const int slope = (start.y - end.y) / (end.x - start.x);
    for (int i = start.x; i <= end.x; ++i) {
        // Values start at kLineTop - start.y, one above the freehand value for that spot, and move
        // by slope per column, so a truncated slope can stop short of end.y; the clamp holds them
        // in 0..kWaveTop, e.g. a start at row 0 is held at kWaveTop.
        const long long v = kLineTop - start.y + static_cast<long long>(slope) * (i - start.x);
        sample(wave, i) = static_cast<double>(std::clamp<long long>(v, 0, kWaveTop));
    }
}

std::string_view presetName(WavePreset preset) {
    switch (preset) {
    case WavePreset::Reset:
        return "RESET";
    case WavePreset::Invert:
        return "INVERT";
    case WavePreset::Reverse:
        return "REVERSE";
    }
    // An enum value outside the three presets gets an empty name.
    return {};
}

void applyPreset(WavePoints& wave, WavePreset preset) {
    const auto first = wave.begin();
    // Only the first kWavePointCount samples change; Invert mirrors each value about the middle of
    // 0..kWaveTop.
    const auto last = wave.begin() + kWavePointCount;
    switch (preset) {
    case WavePreset::Reset:
        std::fill(first, last, static_cast<double>(kWaveCentre));
        break;
    case WavePreset::Invert:
        std::for_each(first, last, [](double& s) { s = kWaveTop - s; });
        break;
    case WavePreset::Reverse:
        std::reverse(first, last);
        break;
    }
}

std::string waveNumberText(int shape) {
    char buf[16];
    // The number is one-based and three digits wide, followed by U for a user wave or R otherwise:
    // shape 0 gives "001" and its letter.
    std::snprintf(buf, sizeof buf, "%03d%c", shape + 1, isUserWave(shape) ? 'U' : 'R');
    return buf;
}

} // namespace veltrix
