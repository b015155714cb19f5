/*
 * Rules on step values for the sequencer window, plus two small holders of state. The free
 * functions take whole rows by value, return new ones and keep nothing. RowGesture keeps the row
 * recorded at a press, so each move is worked out again from that record rather than from the last
 * result. SoloMute keeps the solo and mute flags that soloStored, muteStored and overrides read to
 * decide what the store holds in place of the sliders.
 */
#include "editors/sequencer_rows.h"

#include <algorithm>
#include <cmath>

namespace veltrix {

RowValues resetRow(const RowValues& row, int rowIndex) {
    // A single step above 0 sends the whole row to 0. Only a row with no positive step goes to the
    // maximum, so resetting any row twice leaves it at the maximum.
    const bool anyAbove = std::any_of(row.begin(), row.end(), [](int v) { return v > 0; });
    RowValues out{};
    out.fill(anyAbove ? 0 : rowMaximum(rowIndex));
    return out;
}

int doubleClickedValue(int value, int rowIndex) {
    const int maximum = rowMaximum(rowIndex);
    if (value == 0) {
        return maximum;
    }
    // For a row with maximum M, repeated double-clicks run 0 → M → M−1 → 0. Any other value, M−1
    // included, goes to 0.
    return value == maximum ? maximum - 1 : 0;
}

RowValues shiftedRow(const RowValues& recorded, int delta) {
    RowValues out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The clamp uses kShiftedMaximum, not the row's maximum, so a shift of the first row never
        // produces its OFF value.
        out[i] = std::clamp(recorded[i] + delta, 0, kShiftedMaximum);
    }
    return out;
}

RowValues rotatedRow(const RowValues& recorded, int by) {
    const int n = kStepsPerSequence;
    // Brings a negative `by` into 0..15. For by = −1, turn is 15, so step 0 takes recorded step
    // 15: the row turns right by one.
    const int turn = ((by % n) + n) % n;
    RowValues out{};
    for (int i = 0; i < n; ++i) {
        out[static_cast<std::size_t>(i)] = recorded[static_cast<std::size_t>((i + turn) % n)];
    }
    return out;
}

int drawnValue(double y, double panelHeight, double scale, int rowIndex) {
    const int maximum = rowMaximum(rowIndex);
    // Above the panel (negative y) gives the maximum. Below the panel, or with no usable scale,
    // gives 0.
    if (y < 0) {
        return maximum;
    }
    if (y > panelHeight || scale <= 0) {
        return 0;
    }
    // Values count down from the top. With maximum M and scale 2, y = 50 gives M − 25, rounded to
    // the nearest value and held within 0..M.
    const auto v = static_cast<int>(std::lround(maximum - y / scale));
    return std::clamp(v, 0, maximum);
}

void RowGesture::press(int position, const RowValues& row) {
    m_active = true;
    m_start = position;
    m_last = position;
    m_recorded = row;
}

std::optional<RowValues> RowGesture::moveTo(int position) {
    // A repeat of the last position reports nothing, so the caller only sets sliders when the row
    // really changes. The offset is always taken from the press position, so going back to it
    // restores the recorded row.
    if (!m_active || position == m_last) {
        return std::nullopt;
    }
    m_last = position;
    const int moved = position - m_start;
    return m_kind == Kind::Shift ? shiftedRow(m_recorded, moved) : rotatedRow(m_recorded, moved);
}

bool SoloMute::anySolo() const {
    return std::any_of(m_solo.begin(), m_solo.end(), [](bool on) { return on; });
}

void SoloMute::toggleSolo(int column) {
    auto& flag = m_solo.at(static_cast<std::size_t>(column));
    flag = !flag;
}

void SoloMute::toggleMute(int row) {
    auto& flag = m_mute.at(static_cast<std::size_t>(row));
    flag = !flag;
}

void SoloMute::clear() {
    m_solo.fill(false);
    m_mute.fill(false);
}

StepValues SoloMute::soloStored(const StepValues& sliders) const {
    const bool any = anySolo();
    StepValues out{};
    for (int row = 0; row < kSequenceCount; ++row) {
        for (int column = 0; column < kStepsPerSequence; ++column) {
            const auto s = static_cast<std::size_t>(stepOfRow(row, column));
            // While any column is soloed, the columns that are not soloed store the row's maximum.
            // With no solo on, every slider passes straight through.
            out[s] = (!any || solo(column)) ? sliders[s] : rowMaximum(row);
        }
    }
    return out;
}

RowValues SoloMute::muteStored(int row, const StepValues& sliders) const {
    RowValues out{};
    for (int column = 0; column < kStepsPerSequence; ++column) {
        out[static_cast<std::size_t>(column)] =
            mute(row) ? 0 : sliders[static_cast<std::size_t>(stepOfRow(row, column))];
    }
    return out;
}

bool SoloMute::overrides(int step) const {
    const int row = step / kStepsPerSequence;
    const int column = step % kStepsPerSequence;
    // Mute covers its whole row. Solo overrides a step only when some column is soloed and this
    // one is not.
    return mute(row) || (anySolo() && !solo(column));
}

} // namespace veltrix
