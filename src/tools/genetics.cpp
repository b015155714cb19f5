/*
 * Breeds a mother and a father Program into kOffspringCount kids gene by gene through gene
 * vectors, and clamps each value to its catalogue range. The sequencer wizard and the renaming
 * then act on the finished set. Both check hasAllKids first, so they only act once every kid holds
 * a Program. The exclusion groups and the sequencer indices are tables built once, on first use.
 */
#include "tools/genetics.h"

#include <cmath>

namespace veltrix {

namespace {

// Morph divides by this, so kid 0 gets fraction 0 and the last kid fraction 1.
constexpr int kLastKid = kOffspringCount - 1;
constexpr int kKidNumberDigits = 3;
constexpr double kHalf = 0.5;

// Inclusive at both ends; empty when from is above to.
std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) {
        out.push_back(i);
    }
    return out;
}

// The run of data indices from step 1 to the last step of the given sequence, taken as one
// contiguous block.
std::vector<int> sequence(int number) {
    return range(stepIndex(number, 1) + kFirstStepParameter,
                 stepIndex(number, kStepsPerSequence) + kFirstStepParameter);
}

} // namespace

const std::vector<ExclusionGroup>& exclusionGroups() {
    static const std::vector<ExclusionGroup> groups = {
        {"Oscillator 1", {0, 1, 2, 3, 64}},
        {"Oscillator 2", {4, 5, 6, 7, 68}},
        {"Oscillator 3", {8, 9, 10, 11, 72}},
        {"Oscillator 4", {12, 13, 14, 15, 76}},
        {"Output", {30, 31, 32, 33, 34, 39, 54, 55, 60, 65, 69, 71, 84, 88, 103}},
        {"Sequencer Clk", {66, 67}},
        {"Sequencer Ds", {56, 57, 58, 59}},
        {"Modulation", {85, 86, 87, 90, 91, 92, 93, 94, 95, 96, 97, 98}},
        {"Sequencer 1", sequence(1)},
        {"Sequencer 2", sequence(2)},
        {"Sequencer 3", sequence(3)},
        {"Sequencer 4", sequence(4)},
        {"LFO 1", range(40, 43)},
        {"LFO 2", range(44, 47)},
        {"LFO 3", range(104, 107)},
        {"LFO 4", range(108, 111)},
        {"Filter Envelope", {17, 18, 19, 20, 21, 23}},
        {"VCA Envelope", {24, 25, 26, 27, 28, 29, 89}},
        {"Envelope 3", {48, 49, 50, 51, 52, 53, 112, 113}},
        {"Lo-Pass Filter", {16, 22, 80, 81, 82, 83}},
        {"Delay", {35, 36, 37, 38, 99, 100, 101, 102}},
        {"Shape", {73, 74, 75, 77, 78, 79}},
        {"Controls", {70, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127}},
        {"External Input", {61, 62, 63, 114, 115, 116, 117}},
    };
    return groups;
}

BreedResult breed(BreedRule rule, const ProgramRecord* mother, const ProgramRecord* father,
                  const Exclusions& excluded, const Catalogue& catalogue, RandomSource& random,
                  Offspring& kids, const std::function<void(int kid)>& progress) {
    // Missing parents return before the resize and leave kids untouched; a parent without data
    // still resizes the set and empties every kid.
    if (mother == nullptr || father == nullptr) {
        return BreedResult::MissingParents;
    }
    kids.resize(kOffspringCount);
    if (mother->isEmpty() || father->isEmpty()) {
        for (ProgramRecord& kid : kids) {
            kid = ProgramRecord{};
        }
        return BreedResult::NoData;
    }
    const GeneRanges ranges = geneRanges(catalogue);
    const GeneVector m = genesOf(*mother);
    const GeneVector f = genesOf(*father);
    for (int i = 0; i < kOffspringCount; ++i) {
        const double fraction = static_cast<double>(i) / kLastKid;
        GeneVector kid = m;
        for (int j = 0; j < kGeneCount; ++j) {
            const auto u = static_cast<std::size_t>(j);
            // An excluded data index keeps the mother's value already copied into kid; the name
            // genes 192..207 are never excluded.
            if (j < kProgramDataSize && excluded.test(u)) {
                continue;
            }
            int value = m[u];
            switch (rule) {
            case BreedRule::Mix:
            case BreedRule::Mutate:
                // The draw rounded to the nearest whole number, halves to the even one, is 1
                // exactly when it is above one half.
                value = random.uniformReal() > kHalf ? f[u] : m[u];
                break;
            case BreedRule::Morph:
                // floor rounds toward minus infinity. With m = 10, f = 20 and i = 63, the fraction
                // 63/127 ≈ 0.496 gives 10 + floor(4.96) = 14. With m = 20 and f = 10 it gives 20 +
                // floor(-4.96) = 15.
                value = m[u] + static_cast<int>(std::floor((f[u] - m[u]) * fraction));
                break;
            case BreedRule::Random: {
                const int low = ranges.minimum[u];
                const int high = ranges.maximum[u];
                // For a range of 0..127, floor(128 * r) covers 0..127 evenly when r is in [0, 1);
                // the clamp below catches anything outside.
                value = static_cast<int>(std::floor((high - low + 1) * random.uniformReal() + low));
                break;
            }
            }
            kid[u] = ranges.clamp(j, value);
        }
        // progress gets 1..kOffspringCount, the number of kids done so far.
        kids[static_cast<std::size_t>(i)] = recordFromGenes(kid);
        if (progress) {
            progress(i + 1);
        }
    }
    return BreedResult::Bred;
}

bool hasAllKids(const Offspring& kids) {
    // A set of any other size, such as one that has not yet been bred, counts as incomplete.
    if (kids.size() != kOffspringCount) {
        return false;
    }
    for (const ProgramRecord& kid : kids) {
        if (kid.isEmpty()) {
            return false;
        }
    }
    return true;
}

const std::vector<int>& sequencerSettingIndices() {
    static const std::vector<int> indices = [] {
        std::vector<int> out{56, 57, 58, 59, 66, 67};
        for (int s = kFirstStepParameter; s < kProgramDataSize; ++s) {
            out.push_back(s);
        }
        return out;
    }();
    return indices;
}

WizardResult assignSequencer(SequencerSource source, const ProgramBank& mommysBank,
                             std::optional<int> mommysSlot, RandomSource& random, Offspring& kids,
                             const std::function<void(int kid)>& progress) {
    if (!hasAllKids(kids)) {
        return WizardResult::NotAllKids;
    }
    // An unset or out-of-range slot is refused before any kid is changed.
    if (!mommysSlot || *mommysSlot < 0 || *mommysSlot >= kSlotsPerBank) {
        return WizardResult::MissingMommy;
    }
    for (int i = 0; i < kOffspringCount; ++i) {
        int slot = *mommysSlot;
        if (source == SequencerSource::RandomFromMommysBank) {
            // Draws a slot in 0..kSlotsPerBank-1 for each kid, since the draw stays below 1.
            slot = static_cast<int>(std::floor(kSlotsPerBank * random.uniformReal()));
        }
        const ProgramRecord& from = mommysBank[static_cast<std::size_t>(slot)];
        ProgramRecord& kid = kids[static_cast<std::size_t>(i)];
        if (!from.isEmpty()) {
            for (int j : sequencerSettingIndices()) {
                // Expects each kid to hold kProgramDataSize data bytes, as every kid built by
                // recordFromGenes does.
                kid.data[static_cast<std::size_t>(j)] = from.data[static_cast<std::size_t>(j)];
            }
        }
        if (progress) {
            progress(i + 1);
        }
    }
    return WizardResult::Assigned;
}

bool renameKids(std::string_view text, Offspring& kids) {
    if (!hasAllKids(kids)) {
        return false;
    }
    // A shorter text is blank-padded to 13 characters and a longer one is cut. E.g. kid index 4 is
    // named stem + "005", 16 characters in all.
    std::string stem(text.substr(0, kRenameStemLength));
    stem.resize(kRenameStemLength, ' ');
    for (int i = 0; i < kOffspringCount; ++i) {
        std::string number = std::to_string(i + 1);
        number.insert(0, static_cast<std::size_t>(kKidNumberDigits) - number.size(), '0');
        kids[static_cast<std::size_t>(i)].name = stem + number;
    }
    return true;
}

} // namespace veltrix
