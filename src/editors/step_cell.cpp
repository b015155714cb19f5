#include "editors/step_cell.h"

#include <algorithm>

#include "instrument/instrument_data.h"

namespace veltrix {

StepBar stepBar(int value) {
    if (value == kStepOff) {
        return {StepBarKind::Hidden, 0};
    }
    if (value == kStepReset) {
        return {StepBarKind::Reset, kResetBarHeight};
    }
    // Values beyond the reset code cannot be stored; keep a stray one inside the row.
    const int level = std::clamp(value, 0, static_cast<int>(kStepReset) - 1);
    return {StepBarKind::Level, kStepBarPerValue * level};
}

} // namespace veltrix
