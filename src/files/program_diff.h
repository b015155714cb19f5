#pragma once

// What differs between the Programs of two files, Program by Program and parameter by
// parameter, with the catalogue's names and value texts, so a person can see what changed
// between two versions of a bank.

#include <optional>
#include <string>
#include <vector>

#include "files/file_contents.h"
#include "instrument/catalogue.h"

namespace veltrix {

struct ProgramDifference {
    enum class Kind {
        Value,   // one parameter or step
        Name,    // the names differ
        OnlyInA, // the slot holds a Program in the first file only
        OnlyInB,
    };
    Kind kind = Kind::Value;
    std::string label;         // the slot label of the first file, else the second's
    int parameter = -1;        // Value: 0..191
    std::string parameterName; // Value: the catalogue's name
    int valueA = 0;            // Value: the values
    int valueB = 0;
    std::string textA; // Value: the value texts (the number where the value has none); Name:
    std::string textB; // the names
    bool operator==(const ProgramDifference&) const = default;
};

// Pairs the Programs by slot (or by place in a library). When one file holds several banks and
// the other one bank, the bank of the same letter is compared (bank A for a raw bank);
// onlyBank narrows a file of several banks to that bank.
std::vector<ProgramDifference> diffPrograms(const std::vector<FileProgram>& a,
                                            const std::vector<FileProgram>& b,
                                            std::optional<int> onlyBank,
                                            const Catalogue& catalogue);

} // namespace veltrix
