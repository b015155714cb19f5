#pragma once

// The sequencer window's editing aids as rules on step values: resetting a row, the double-click
// cycle of a step, shifting and rotating a row while a slider is dragged, the value a drawn bar
// gives, and solo of step columns and mute of whole sequences. Rows are the four sequences
// (0..3), columns their 16 steps; step index = 16 x row + column, as the store counts.

#include <array>
#include <optional>

#include "instrument/instrument_data.h"

namespace veltrix {

using RowValues = std::array<int, kStepsPerSequence>;
using StepValues = std::array<int, kStepCount>;

// The highest value a step of a row may take: "OFF" exists only in the first sequence.
constexpr int rowMaximum(int row) {
    return row == 0 ? kStepOff : kStepReset;
}
constexpr int stepOfRow(int row, int column) {
    return kStepsPerSequence * row + column;
}

// Shifted, transposed and randomised values never reach "OFF".
inline constexpr int kShiftedMaximum = kStepReset;

// Any step above 0: all 16 go to 0; a row that is all 0 goes to its maximum.
RowValues resetRow(const RowValues& row, int rowIndex);
// 0 becomes the row's maximum, the maximum one less, anything else 0.
int doubleClickedValue(int value, int rowIndex);
// Every value moved by delta and held within 0..101.
RowValues shiftedRow(const RowValues& recorded, int delta);
// Step i takes recorded step (i + by) mod 16: the row turned left by `by` steps.
RowValues rotatedRow(const RowValues& recorded, int by);
// A bar drawn at height y of a row panel whose values stand `scale` pixels apart: the row's
// maximum above the panel, 0 below it, otherwise the nearest value.
int drawnValue(double y, double panelHeight, double scale, int rowIndex);

// A press on a row's shift or rotate slider records the row; each new position of the same
// press sets the row from that record, so moving back within one press restores it. Positions
// are taken relative to the one at the press.
class RowGesture {
public:
    enum class Kind { Shift, Rotate };
    explicit RowGesture(Kind kind) : m_kind(kind) {}

    void press(int position, const RowValues& row);
    // The row for a new position; nothing without a press or for the position handled last.
    std::optional<RowValues> moveTo(int position);
    void release() { m_active = false; }
    [[nodiscard]] bool active() const { return m_active; }

private:
    Kind m_kind;
    bool m_active = false;
    int m_start = 0;
    int m_last = 0;
    RowValues m_recorded{};
};

// Solo flags of the 16 step columns and mute flags of the 4 sequences. The flags only say what
// the store is to hold; the sliders keep what the user set.
class SoloMute {
public:
    [[nodiscard]] bool solo(int column) const {
        return m_solo.at(static_cast<std::size_t>(column));
    }
    [[nodiscard]] bool mute(int row) const { return m_mute.at(static_cast<std::size_t>(row)); }
    [[nodiscard]] bool anySolo() const;
    void toggleSolo(int column);
    void toggleMute(int row);
    void clear();

    // What the store holds after a solo click: the sliders in soloed columns (in every column
    // when none is soloed), each row's maximum in the others.
    [[nodiscard]] StepValues soloStored(const StepValues& sliders) const;
    // What the store holds for a row after a mute click: 0 while muted, else the sliders.
    [[nodiscard]] RowValues muteStored(int row, const StepValues& sliders) const;
    // Whether solo or mute rather than the slider decides what the store holds for a step.
    [[nodiscard]] bool overrides(int step) const;

private:
    std::array<bool, kStepsPerSequence> m_solo{};
    std::array<bool, kSequenceCount> m_mute{};
};

} // namespace veltrix
