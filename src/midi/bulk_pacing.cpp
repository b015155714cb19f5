/*
 * Maps a bulk job to the pacing kind whose slider value it uses, and labels a slider value.
 */
#include "midi/bulk_pacing.h"

#include "instrument/instrument_data.h"

namespace veltrix {

PacingKind pacingKindOf(int bulkJob) {
    switch (bulkJob) {
    case bulkjob::kUserWaves:
        return PacingKind::Waves;
    case bulkjob::kEverything:
        return PacingKind::Everything;
    default:
        break;
    }
    // Combo bank jobs up to the all-combos job form one range; any other job, unknown ones
    // included, is paced as Programs.
    if (bulkJob >= bulkjob::kComboBankA && bulkJob <= bulkjob::kAllCombos) {
        return PacingKind::Combos;
    }
    return PacingKind::Programs;
}

std::string pacingLabel(int value) {
    // The label leaves out the base millisecond: value 5 reads "50 mS" though the interval is 51
    // ms.
    return std::to_string(value * kPacingStepMs) + " mS";
}

} // namespace veltrix
