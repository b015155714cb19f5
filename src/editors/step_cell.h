#pragma once

// The bar a Program editor step cell draws for a step value. Heights are in step-row units:
// a row is kStepRowPitch high and the bar rises from the row's baseline.

namespace veltrix {

inline constexpr double kStepRowPitch = 270;
inline constexpr double kStepBarPerValue = 2.5;
inline constexpr double kResetBarHeight = 30;

enum class StepBarKind { Hidden, Level, Reset };

struct StepBar {
    StepBarKind kind = StepBarKind::Level;
    double height = 0; // units above the baseline
    bool operator==(const StepBar&) const = default;
};

StepBar stepBar(int value);

} // namespace veltrix
