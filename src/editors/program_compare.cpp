/*
 * Compares two Program records value by value and sorts the differences into the Program editor's
 * groups. The cell order is derived once from programEditorGroups(). Each parameter goes to the
 * first group that shows it, the sequencer group also takes the step cells, and every cell no
 * group claims goes to a final "Other" group. comparePrograms walks that order and keeps only
 * groups with a difference; differingValueCount just counts differing bytes.
 */
#include "editors/program_compare.h"

#include <array>

#include "editors/program_editor_layout.h"

namespace veltrix {

namespace {

constexpr const char* kUntitledGroup = "General";
constexpr const char* kOtherGroup = "Other";

std::string valueText(const Catalogue& catalogue, int parameter, int value) {
    const auto text = catalogue.textOfValue(parameter, value);
    // An empty text counts as no text, so the number is shown instead.
    return text && !text->empty() ? *text : std::to_string(value);
}

int valueAt(const std::string& data, int cell) {
    // The byte is read as unsigned so values above 127 stay positive.
    return static_cast<std::uint8_t>(data[static_cast<std::size_t>(cell)]);
}

// Each group's cells in reading order; the sequencer group also takes the 64 steps.
struct CellGroup {
    std::string caption;
    std::vector<int> cells;
};

std::vector<CellGroup> cellGroups() {
    std::vector<CellGroup> out;
    // Marks cells already given to a group, so a parameter shown in two groups is listed once,
    // under the first.
    std::array<bool, kProgramDataSize> placed{};
    for (const LayoutGroup& g : programEditorGroups()) {
        CellGroup cg;
        cg.caption = g.caption.empty() ? kUntitledGroup : g.caption;
        for (const auto& column : g.columns) {
            for (const auto& row : column) {
                for (const auto& field : row) {
                    // Field numbers outside the data are skipped.
                    if (field.parameter >= 0 && field.parameter < kProgramDataSize &&
                        !placed[static_cast<std::size_t>(field.parameter)]) {
                        placed[static_cast<std::size_t>(field.parameter)] = true;
                        cg.cells.push_back(field.parameter);
                    }
                }
            }
        }
        if (g.stepCells) {
            for (int s = 0; s < kStepCount; ++s) {
                placed[static_cast<std::size_t>(kFirstStepParameter + s)] = true;
                cg.cells.push_back(kFirstStepParameter + s);
            }
        }
        out.push_back(std::move(cg));
    }
    CellGroup other{kOtherGroup, {}};
    // Gathers every cell up to kProgramDataSize that no group took, so no value is left out of the
    // comparison.
    for (int c = 0; c < kProgramDataSize; ++c) {
        if (!placed[static_cast<std::size_t>(c)]) {
            other.cells.push_back(c);
        }
    }
    out.push_back(std::move(other));
    return out;
}

const std::vector<CellGroup>& groupsInOrder() {
    static const std::vector<CellGroup> groups = cellGroups();
    return groups;
}

} // namespace

int ProgramComparison::parameterCount() const {
    // Counts the differing parameters by summing the rows of all groups.
    int n = 0;
    for (const auto& g : groups) {
        n += static_cast<int>(g.rows.size());
    }
    return n;
}

ProgramComparison comparePrograms(const ProgramRecord& a, const ProgramRecord& b,
                                  const Catalogue& catalogue) {
    ProgramComparison out;
    out.emptyA = a.isEmpty();
    out.emptyB = b.isEmpty();
    out.nameA = padName(a.name);
    out.nameB = padName(b.name);
    out.nameDiffers = out.nameA != out.nameB;
    // With either record empty, groups stays empty, so identical() then depends only on the
    // emptiness flags and the names.
    if (out.emptyA || out.emptyB) {
        return out; // nothing to set against each other value by value
    }
    for (const CellGroup& g : groupsInOrder()) {
        DifferenceGroup dg;
        dg.caption = g.caption;
        for (const int cell : g.cells) {
            const int va = valueAt(a.data, cell);
            const int vb = valueAt(b.data, cell);
            if (va != vb) {
                dg.rows.push_back({cell, catalogue.name(cell), va, vb,
                                   valueText(catalogue, cell, va), valueText(catalogue, cell, vb)});
            }
        }
        if (!dg.rows.empty()) {
            out.groups.push_back(std::move(dg));
        }
    }
    return out;
}

int differingValueCount(const std::string& dataA, const std::string& dataB) {
    const bool fullA = dataA.size() == kProgramDataSize;
    const bool fullB = dataB.size() == kProgramDataSize;
    // When neither side is a full Program there is no difference. When exactly one is full, all
    // kProgramDataSize values count as different, whatever its bytes hold.
    if (!fullA && !fullB) {
        return 0;
    }
    if (fullA != fullB) {
        return kProgramDataSize;
    }
    int n = 0;
    for (std::size_t i = 0; i < kProgramDataSize; ++i) {
        n += dataA[i] != dataB[i] ? 1 : 0;
    }
    return n;
}

} // namespace veltrix
