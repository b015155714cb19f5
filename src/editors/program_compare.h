#pragma once

// Two Programs side by side, parameter by parameter: every value that differs, under its
// catalogue name with both value texts, gathered in the groups of the Program editor so the
// user finds a difference where the editor shows that parameter. The compare view of the
// instrument comparison, the bank window and the snapshots all read this.

#include <string>
#include <vector>

#include "instrument/catalogue.h"
#include "instrument/instrument_data.h"

namespace veltrix {

struct ParameterDifference {
    int parameter = 0; // 0..127, or 128..191 for a sequencer step
    std::string name;  // the catalogue's name
    int valueA = 0;
    int valueB = 0;
    std::string textA; // the value text, or the number where the value has no text
    std::string textB;
    bool operator==(const ParameterDifference&) const = default;
};

struct DifferenceGroup {
    std::string caption; // the Program editor's group caption; "General" for its untitled one
    std::vector<ParameterDifference> rows;
};

struct ProgramComparison {
    bool emptyA = false; // the record holds no Program
    bool emptyB = false;
    bool nameDiffers = false;
    std::string nameA;
    std::string nameB;
    std::vector<DifferenceGroup> groups; // only groups with a difference, in editor order

    [[nodiscard]] int parameterCount() const;
    [[nodiscard]] bool identical() const {
        return emptyA == emptyB && !nameDiffers && groups.empty();
    }
};

// Parameters and steps in the order the comparison lists them: the Program editor's groups,
// then the sequencer steps with the sequencer group, then anything no group shows.
[[nodiscard]] ProgramComparison comparePrograms(const ProgramRecord& a, const ProgramRecord& b,
                                                const Catalogue& catalogue);

// How many of the 192 values differ; an empty record against a Program counts every value.
[[nodiscard]] int differingValueCount(const std::string& dataA, const std::string& dataB);

} // namespace veltrix
