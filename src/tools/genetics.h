#pragma once

// Breeding: 128 offspring ("kids") of a mother and a father Program by one of four rules,
// with chosen parameter groups excluded so they always come from the mother; the sequencer
// wizard and the renaming that work on all kids at once.
//
//   SeededRandomSource random(7);
//   Exclusions none;
//   Offspring kids;
//   BreedResult r = breed(BreedRule::Mix, mother, father, none, catalogue, random, kids);

#include <array>
#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/random_source.h"
#include "instrument/catalogue.h"
#include "instrument/instrument_data.h"
#include "tools/gene_vector.h"

namespace veltrix {

inline constexpr std::string_view kSelectParents = "Please select Parent 1 and 2!";
inline constexpr std::string_view kNoParentData = "No Data, Dump the Program first!";
inline constexpr std::string_view kSelectMommy = "Please select Mommy!";
inline constexpr int kRenameStemLength = 13;

enum class BreedRule { Mix, Morph, Mutate, Random };

// One flag per data index 0..191; a set flag gives every kid the mother's value there.
using Exclusions = std::bitset<kProgramDataSize>;

// A check box of "Exclude Program Parameters:" and the indices it sets.
struct ExclusionGroup {
    const char* caption;
    std::vector<int> indices;
};
[[nodiscard]] const std::vector<ExclusionGroup>& exclusionGroups();

using Offspring = std::vector<ProgramRecord>; // 128 records; an empty record is no kid

enum class BreedResult { Bred, MissingParents, NoData };

// Kid i (0..127) at index j starts as the mother's value; unless j is excluded:
//  Mix, Mutate: the father's value when a draw r in [0, 1) rounds to 1 (r > 0.5);
//  Morph: m + floor((f - m) * i / 127), so kid 0 is the mother and kid 127 the father;
//  Random: anywhere in the index's range, whatever the parents hold.
// Every value is then held within its catalogue range. Parents that are missing leave the
// kids as they were; a parent without data empties them.
BreedResult breed(BreedRule rule, const ProgramRecord* mother, const ProgramRecord* father,
                  const Exclusions& excluded, const Catalogue& catalogue, RandomSource& random,
                  Offspring& kids, const std::function<void(int kid)>& progress = {});

// True when every one of the 128 kids holds a Program.
[[nodiscard]] bool hasAllKids(const Offspring& kids);

// The indices the sequencer wizard copies: sequence destinations, tempo, clock divide and
// the 64 steps.
[[nodiscard]] const std::vector<int>& sequencerSettingIndices();

enum class SequencerSource { SelectedMommy, RandomFromMommysBank };
enum class WizardResult { Assigned, NotAllKids, MissingMommy };

// Gives every kid the sequencer settings of the mother's selected slot, or of a slot of her
// bank drawn per kid. A source slot without data leaves that kid as it is.
WizardResult assignSequencer(SequencerSource source, const ProgramBank& mommysBank,
                             std::optional<int> mommysSlot, RandomSource& random, Offspring& kids,
                             const std::function<void(int kid)>& progress = {});

// Names kid i with the first 13 characters of text (blank-padded) and its number 001..128.
// Only when all 128 kids are there; returns whether it renamed.
bool renameKids(std::string_view text, Offspring& kids);

} // namespace veltrix
