#pragma once

// The user's pacing of bulk jobs: one value 0..100 per kind of job, kept for the whole run and
// saved with the settings. A value v puts v x 10 + 1 ms between two items, so even 0 leaves the
// instrument a millisecond to store what it got.

#include <array>
#include <string>

namespace veltrix {

enum class PacingKind { Programs, Waves, Everything, Combos };

inline constexpr int kPacingKindCount = 4;
inline constexpr int kPacingMinimum = 0;
inline constexpr int kPacingMaximum = 100;
inline constexpr int kPacingStepMs = 10;
inline constexpr int kPacingBaseMs = 1;

// Program banks (1..4) and all Program banks (7); the Wave Shape bank (6); everything (8);
// Combo banks (9..11) and all Combo banks (12).
PacingKind pacingKindOf(int bulkJob);

constexpr int pacingIntervalMs(int value) {
    return value * kPacingStepMs + kPacingBaseMs;
}

// The slider's label: the value x 10 and " mS".
std::string pacingLabel(int value);

inline constexpr const char* kPacingToolTip = "Time interval between sound dumps";

struct BulkPacing {
    std::array<int, kPacingKindCount> values{};

    [[nodiscard]] int& of(PacingKind kind) { return values[static_cast<std::size_t>(kind)]; }
    [[nodiscard]] int of(PacingKind kind) const { return values[static_cast<std::size_t>(kind)]; }
};

} // namespace veltrix
