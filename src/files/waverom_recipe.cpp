#include "files/waverom_recipe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace veltrix {

namespace {

// Twelve families of eight shapes; shape number = 8 x family + member + 1.
//
//  1..8   basic: sine, triangle, rising saw, falling saw, square, half-wave rectified sine,
//         full-wave rectified sine, parabolic sine
//  9..16  pulses of width 1/32, 1/16, 3/32, 1/8, 3/16, 1/4, 5/16, 3/8 of the period
// 17..24  single harmonics 2 to 9 (a sine at h times the fundamental)
// 25..32  band-limited saws: harmonics 1..N with amplitude 1/n, N = 2..9
// 33..40  band-limited squares: odd harmonics 1..2M-1 with amplitude 1/n, M = 2..9
// 41..48  organ registrations: fixed mixes of harmonics 1..8 (table below)
// 49..56  hard sync: a sine at 1.5, 2.5, .. 8.5 times the fundamental, restarted every period
// 57..64  formants: harmonic 2..9 fading linearly to silence over the period
// 65..72  soft clipping: tanh(g sin) for drive g = 1.5, 2, 3, 4, 6, 8, 12, 16
// 73..80  staircases: a rising saw quantised to 2..9 levels
// 81..88  wave folding: sin(a sin) for a = 1.5, 2, 2.5, .. 5
// 89..92  ring products: sine times harmonic 2..5
// 93..96  noise: a fixed pseudo-random cycle, smoothed over 1, 2, 4 and 8 samples
//
// Each shape is scaled so that its largest magnitude is 32767, then rounded.

constexpr int kFamilySize = 8;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Shape = std::function<double(double)>; // phase 0..1 -> value

double sine(double t, double h = 1.0) {
    return std::sin(kTwoPi * h * t);
}

double harmonicSum(double t, int highest, int step) {
    double v = 0.0;
    for (int n = 1; n <= highest; n += step) {
        v += sine(t, n) / n;
    }
    return v;
}

constexpr std::array<std::array<double, 8>, kFamilySize> kRegistrations = {{
    {1, 1, 0, 0, 0, 0, 0, 0},
    {1, 0, 1, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 0, 0, 0, 0},
    {1, 0, 0.5, 0, 0.25, 0, 0.125, 0},
    {1, 0.8, 0, 0.6, 0, 0, 0, 0.4},
    {0.5, 1, 0, 0.5, 0, 0.25, 0, 0},
    {1, 0, 0, 1, 0, 0, 0, 1},
    {1, 1, 1, 1, 1, 1, 1, 1},
}};

constexpr std::array<double, kFamilySize> kPulseWidths = {1.0 / 32, 2.0 / 32, 3.0 / 32,  4.0 / 32,
                                                          6.0 / 32, 8.0 / 32, 10.0 / 32, 12.0 / 32};
constexpr std::array<double, kFamilySize> kDrives = {1.5, 2, 3, 4, 6, 8, 12, 16};

// One period of noise from a fixed linear congruential sequence, so every build agrees.
std::array<double, kWavePointCount> noiseCycle() {
    std::array<double, kWavePointCount> out{};
    std::uint32_t x = 20240601U;
    for (auto& v : out) {
        x = x * 1103515245U + 12345U;
        v = static_cast<double>((x >> 16) & 0x7FFFU) / 16383.5 - 1.0;
    }
    return out;
}

std::vector<Shape> recipe() {
    std::vector<Shape> shapes;
    const auto family = [&shapes](const std::function<Shape(int)>& member) {
        for (int k = 0; k < kFamilySize; ++k) {
            shapes.push_back(member(k));
        }
    };
    // Basic shapes.
    shapes.emplace_back([](double t) { return sine(t); });
    shapes.emplace_back([](double t) { return t < 0.5 ? 4 * t - 1 : 3 - 4 * t; });
    shapes.emplace_back([](double t) { return 2 * t - 1; });
    shapes.emplace_back([](double t) { return 1 - 2 * t; });
    shapes.emplace_back([](double t) { return t < 0.5 ? 1.0 : -1.0; });
    shapes.emplace_back([](double t) { return std::max(sine(t), 0.0); });
    shapes.emplace_back([](double t) { return 2 * std::abs(sine(t)) - 1; });
    shapes.emplace_back([](double t) {
        const double u = 4 * t - (t < 0.5 ? 1 : 3);
        return (t < 0.5 ? 1 : -1) * (1 - u * u);
    });
    family([](int k) { return [w = kPulseWidths[k]](double t) { return t < w ? 1.0 : -1.0; }; });
    family([](int k) { return [h = k + 2](double t) { return sine(t, h); }; });
    family([](int k) { return [n = k + 2](double t) { return harmonicSum(t, n, 1); }; });
    family([](int k) { return [n = 2 * (k + 2) - 1](double t) { return harmonicSum(t, n, 2); }; });
    family([](int k) {
        return [k](double t) {
            double v = 0.0;
            for (int n = 0; n < 8; ++n) {
                v += kRegistrations[k][n] * sine(t, n + 1);
            }
            return v;
        };
    });
    family([](int k) { return [r = k + 1.5](double t) { return sine(t, r); }; });
    family([](int k) { return [h = k + 2](double t) { return sine(t, h) * (1 - t); }; });
    family([](int k) { return [g = kDrives[k]](double t) { return std::tanh(g * sine(t)); }; });
    family([](int k) {
        return [n = k + 2](double t) { return std::floor(t * n) / (n - 1) * 2 - 1; };
    });
    family([](int k) { return [a = 1.5 + 0.5 * k](double t) { return std::sin(a * sine(t)); }; });
    for (int h = 2; h <= 5; ++h) {
        shapes.emplace_back([h](double t) { return sine(t) * sine(t, h); });
    }
    const auto noise = noiseCycle();
    for (int width : {1, 2, 4, 8}) {
        shapes.emplace_back([noise, width](double t) {
            const int i = static_cast<int>(std::lround(t * kWavePointCount));
            double sum = 0.0;
            for (int j = 0; j < width; ++j) {
                sum += noise[(i + j) % kWavePointCount];
            }
            return sum / width;
        });
    }
    return shapes;
}

} // namespace

std::array<WaveSamples, kFactoryWaveCount> factoryWaveSamples() {
    const auto shapes = recipe();
    std::array<WaveSamples, kFactoryWaveCount> out{};
    for (int k = 0; k < kFactoryWaveCount && k < static_cast<int>(shapes.size()); ++k) {
        std::array<double, kWavePointCount> v{};
        double peak = 0.0;
        for (int i = 0; i < kWavePointCount; ++i) {
            v[i] = shapes[k](static_cast<double>(i) / kWavePointCount);
            peak = std::max(peak, std::abs(v[i]));
        }
        for (int i = 0; i < kWavePointCount; ++i) {
            const double scaled = peak > 0 ? v[i] / peak * 32767.0 : 0.0;
            out[k][i] = static_cast<std::int16_t>(std::clamp(std::lround(scaled), -32767L, 32767L));
        }
    }
    return out;
}

Bytes factoryWaveRomImage() {
    Bytes out;
    out.reserve(std::size_t{kFactoryWaveCount} * kWaveDataSize);
    for (const auto& samples : factoryWaveSamples()) {
        const std::string wave = waveFromSamples(samples);
        out.insert(out.end(), wave.begin(), wave.end());
    }
    return out;
}

} // namespace veltrix
