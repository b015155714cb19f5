#pragma once

// The group weights of "Find Similar" live in line 19 of the settings file, one of the reserved
// lines written back as held: the weights as numbers in group order. An empty line (a file of
// an older version) gives the default weights.

namespace veltrix {

inline constexpr int kSimilarWeightsLine = 19;

} // namespace veltrix
