/*
 * Maps each incoming MIDI clock to a sequencer step. m_count counts clocks, and dividing it by the
 * divide's clocks per step gives the step. The count restarts at the divide's wrap limit, or right
 * after the returned step equals the sequence length.
 */
#include "midi/clock_follower.h"

#include <array>

namespace veltrix {

namespace {

constexpr int kOutOfTable = 8;
constexpr std::array<int, kClockDivideCount> kClocksPerStep = {48, 24, 12, 12, 12, 8, 6,
                                                               6,  6,  4,  3,  2,  1};
constexpr std::array<int, kClockDivideCount> kClocksBeforeWrap = {768, 768, 768, 768, 768, 192, 96,
                                                                  96,  96,  96,  96,  96,  48};

bool inTable(int divide) {
    return divide >= 0 && divide < kClockDivideCount;
}

} // namespace

int ClockFollower::clocksPerStep(int divide) {
    return inTable(divide) ? kClocksPerStep[static_cast<std::size_t>(divide)] : kOutOfTable;
}

int ClockFollower::clocksBeforeWrap(int divide) {
    return inTable(divide) ? kClocksBeforeWrap[static_cast<std::size_t>(divide)] : kOutOfTable;
}

int ClockFollower::clock(int divide, int sequenceLength) {
    if (m_count >= clocksBeforeWrap(divide)) {
        m_count = 0;
    }
    const int step = m_count / clocksPerStep(divide);
    ++m_count;
    // With divide 1 (24 clocks per step) and length 4, the 97th clock computes 96 / 24 = 4,
    // returns step 4 and restarts the count, so the next clock gives step 0.
    if (step == sequenceLength) {
        m_count = 0;
    }
    return step;
}

} // namespace veltrix
