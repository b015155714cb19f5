#pragma once

// The morpher and the genetics window work on a Program as 208 numbers: the 192 data values
// (128 parameters, 64 steps) followed by the 16 name characters as character codes, so names
// blend and breed code by code like parameters. Each index has its range in the catalogue
// (the name characters 32..127).

#include <array>
#include <cstdint>

#include "instrument/catalogue.h"
#include "instrument/instrument_data.h"

namespace veltrix {

inline constexpr int kGeneCount = kProgramDataSize + kNameLength; // 208
inline constexpr int kFirstNameGene = kProgramDataSize;           // 192

using GeneVector = std::array<int, kGeneCount>;

// The record's 208 numbers; a name shorter than 16 characters counts as blank-padded. The
// record must hold a Program (192 data bytes).
[[nodiscard]] GeneVector genesOf(const ProgramRecord& record);
// A Program record from 208 numbers, each already within its range.
[[nodiscard]] ProgramRecord recordFromGenes(const GeneVector& genes);

// The lowest and highest value of each index, taken from the catalogue once, so the inner
// loops of a blend or a breed read two plain tables.
struct GeneRanges {
    std::array<int, kGeneCount> minimum{};
    std::array<int, kGeneCount> maximum{};

    [[nodiscard]] int clamp(int index, int value) const {
        const auto i = static_cast<std::size_t>(index);
        return value < minimum[i] ? minimum[i] : (value > maximum[i] ? maximum[i] : value);
    }
};
[[nodiscard]] GeneRanges geneRanges(const Catalogue& catalogue);

} // namespace veltrix
