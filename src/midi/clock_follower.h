#pragma once

// Follows MIDI clock from the instrument and tells which sequencer step is playing, so the
// step pointers of the editing windows can move with the instrument's sequencer.

namespace veltrix {

inline constexpr int kClockDivideCount = 13;     // clock divide values 0..12
inline constexpr int kClockDivideParameter = 67; // Program parameter holding the clock divide

class ClockFollower {
public:
    // Divides outside 0..12 use 8 clocks in both tables.
    [[nodiscard]] static int clocksPerStep(int divide);
    [[nodiscard]] static int clocksBeforeWrap(int divide);

    // One MIDI clock; returns the step index to point at. The index can pass 15 and then
    // names a cell of the following sequences.
    int clock(int divide, int sequenceLength);
    void reset() { m_count = 0; }
    [[nodiscard]] int count() const { return m_count; }

private:
    int m_count = 0;
};

} // namespace veltrix
