/*
 * Tests program breeding and the sequencer wizard. breed fills the kids from a mother and a father
 * under one of four rules, keeping excluded data indices from the mother; assignSequencer and
 * renameKids then change those kids. Parents come from the shared fixture's catalogue, and seeded
 * or scripted random sources make each draw repeatable. The cases cover the exclusion groups,
 * Random ignoring the parents, Morph's steps, Mix's rounding of the draw, failures for missing or
 * empty parents, progress, sequencer copying and numbered renaming.
 */
#include "tools/genetics.h"

#include <gtest/gtest.h>

#include <set>

#include "tools_fixture.h"

namespace veltrix::testing {
namespace {

// Every breeding rule, so a test can loop over them.
constexpr BreedRule kRules[] = {BreedRule::Mix, BreedRule::Morph, BreedRule::Mutate,
                                BreedRule::Random};

// Both parents come from the catalogue under the given names; the exclusion set starts empty.
struct Breeding : ::testing::Test {
    Catalogue catalogue;
    ProgramRecord mother = programAt(catalogue, false, "Mommy");
    ProgramRecord father = programAt(catalogue, true, "Daddy");
    Exclusions excluded;
    Offspring kids;
};

TEST_F(Breeding, ExcludedIndicesComeFromTheMotherUnderEveryRule) {
    for (const ExclusionGroup& group : exclusionGroups()) {
        for (int j : group.indices) {
            // Sets every index that any group names.
            excluded.set(static_cast<std::size_t>(j));
        }
    }
    excluded.reset(0); // one index left free shows the rule still works elsewhere
    for (BreedRule rule : kRules) {
        for (std::uint64_t seed : {1U, 2U, 3U}) {
            SeededRandomSource random(seed);
            ASSERT_EQ(breed(rule, &mother, &father, excluded, catalogue, random, kids),
                      BreedResult::Bred);
            for (const ProgramRecord& kid : kids) {
                // Index 0 is skipped because it was left free.
                for (int j = 1; j < kProgramDataSize; ++j) {
                    if (excluded.test(static_cast<std::size_t>(j))) {
                        ASSERT_EQ(valueAt(kid, j), valueAt(mother, j))
                            << static_cast<int>(rule) << " index " << j;
                    }
                }
            }
        }
    }
}

// No index may appear in two groups, and together the 24 groups must set every bit.
TEST_F(Breeding, TheGroupsCoverEveryDataIndexOnce) {
    Exclusions all;
    for (const ExclusionGroup& group : exclusionGroups()) {
        for (int j : group.indices) {
            EXPECT_FALSE(all.test(static_cast<std::size_t>(j))) << group.caption << " " << j;
            all.set(static_cast<std::size_t>(j));
        }
    }
    EXPECT_EQ(exclusionGroups().size(), 24U);
    EXPECT_TRUE(all.all());
}

TEST_F(Breeding, RandomIgnoresTheParentsAndStaysInEveryRange) {
    excluded.set(10);
    const ProgramRecord otherMother = programAt(catalogue, true, "Other");
    const ProgramRecord otherFather = programAt(catalogue, false, "Parents");
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // Two sources with the same seed give the same draws, so any difference between the kid
        // sets can only come from the parents.
        SeededRandomSource a(seed);
        SeededRandomSource b(seed);
        Offspring other;
        breed(BreedRule::Random, &mother, &father, excluded, catalogue, a, kids);
        breed(BreedRule::Random, &otherMother, &otherFather, excluded, catalogue, b, other);
        for (int i = 0; i < kOffspringCount; ++i) {
            const GeneVector k = genesOf(kids[static_cast<std::size_t>(i)]);
            const GeneVector o = genesOf(other[static_cast<std::size_t>(i)]);
            for (int j = 0; j < kGeneCount; ++j) {
                const auto u = static_cast<std::size_t>(j);
                ASSERT_GE(k[u], catalogue.minimum(j)) << seed << " " << j;
                ASSERT_LE(k[u], catalogue.maximum(j)) << seed << " " << j;
                // Index 10 is excluded, so it keeps each set's own mother's value; every other
                // gene must match across the two sets.
                if (j == 10) {
                    ASSERT_EQ(k[u], valueAt(mother, j));
                    ASSERT_EQ(o[u], valueAt(otherMother, j));
                } else {
                    ASSERT_EQ(k[u], o[u]) << seed << " " << j;
                }
            }
        }
    }
    // Over many kids the draws reach both ends of a small range.
    std::set<int> grunge;
    // These are the last seed's kids; index 34 must take both 0 and 1 and nothing else.
    for (const ProgramRecord& kid : kids) {
        grunge.insert(valueAt(kid, 34));
    }
    EXPECT_EQ(grunge, (std::set<int>{0, 1}));
}

TEST_F(Breeding, MorphRunsFromTheMotherToTheFather) {
    constexpr int kOscShape = 10; // 0..127
    mother.data[kOscShape] = 0;
    father.data[kOscShape] = static_cast<char>(127);
    SeededRandomSource random(1);
    breed(BreedRule::Morph, &mother, &father, excluded, catalogue, random, kids);
    EXPECT_EQ(valueAt(kids[0], kOscShape), 0);
    // Across kids 0 to 127 this value runs from 0 to 127, so here each kid's value equals its
    // index, as kid 64 shows.
    EXPECT_EQ(valueAt(kids[64], kOscShape), 64);
    EXPECT_EQ(valueAt(kids[127], kOscShape), 127);
    // The end kids are whole copies of the parents, names included.
    EXPECT_EQ(kids[0].data, mother.data);
    EXPECT_EQ(kids[0].name, mother.name);
    EXPECT_EQ(kids[127].data, father.data);
    EXPECT_EQ(kids[127].name, father.name);
}

TEST_F(Breeding, MixTakesTheFatherOnlyWhenTheDrawRoundsToOne) {
    // 0.5 rounds to the even 0: the mother's; anything above is the father's.
    struct Case {
        double draw;
        bool father;
    };
    // Draws fall either side of 0.5.
    const Case cases[] = {{0.0, false}, {0.5, false}, {0.5000001, true}, {0.99, true}};
    // Mutate picks the parent by the same draw as Mix.
    for (BreedRule rule : {BreedRule::Mix, BreedRule::Mutate}) {
        for (const Case& c : cases) {
            ScriptedRandom random;
            random.reals = {c.draw};
            breed(rule, &mother, &father, excluded, catalogue, random, kids);
            const ProgramRecord& expected = c.father ? father : mother;
            EXPECT_EQ(kids[5].data, expected.data) << c.draw;
            EXPECT_EQ(kids[5].name, expected.name) << c.draw;
        }
    }
    // A parent value outside its range is held in it.
    father.data[66] = static_cast<char>(251);
    ScriptedRandom random;
    random.reals = {0.9};
    breed(BreedRule::Mix, &mother, &father, excluded, catalogue, random, kids);
    // A 0.9 draw takes the father's 251, which is held to 250, the catalogue maximum for index 66.
    EXPECT_EQ(valueAt(kids[0], 66), 250);
}

TEST_F(Breeding, MissingParentsKeepTheKidsAndEmptyParentsClearThem) {
    SeededRandomSource random(3);
    breed(BreedRule::Mix, &mother, &father, excluded, catalogue, random, kids);
    const Offspring before = kids;
    // A null parent returns MissingParents and leaves the kids as they were.
    EXPECT_EQ(breed(BreedRule::Mix, nullptr, &father, excluded, catalogue, random, kids),
              BreedResult::MissingParents);
    EXPECT_EQ(breed(BreedRule::Mix, &mother, nullptr, excluded, catalogue, random, kids),
              BreedResult::MissingParents);
    EXPECT_EQ(kids, before);
    const ProgramRecord empty;
    // An empty parent returns NoData and clears every kid.
    EXPECT_EQ(breed(BreedRule::Random, &mother, &empty, excluded, catalogue, random, kids),
              BreedResult::NoData);
    EXPECT_FALSE(hasAllKids(kids));
    for (const ProgramRecord& kid : kids) {
        EXPECT_TRUE(kid.isEmpty());
    }
}

TEST_F(Breeding, ProgressCountsTheKids) {
    SeededRandomSource random(3);
    std::vector<int> seen;
    breed(BreedRule::Mix, &mother, &father, excluded, catalogue, random, kids,
          [&](int kid) { seen.push_back(kid); });
    // Progress is reported once per kid, counting from 1 to 128.
    ASSERT_EQ(seen.size(), 128U);
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen.back(), 128);
}

// Starts from Morph kids and a bank whose slot 3 holds a source Program and whose other slots are
// empty.
struct Wizard : Breeding {
    ProgramBank bank{};
    SeededRandomSource random{9};

    void SetUp() override {
        breed(BreedRule::Morph, &mother, &father, excluded, catalogue, random, kids);
        bank[3] = programAt(catalogue, true, "Seq Source");
        for (int j : sequencerSettingIndices()) {
            // Sequencer values cycle from 1 to 7 with the index.
            bank[3].data[static_cast<std::size_t>(j)] = static_cast<char>(j % 7 + 1);
        }
    }
};

TEST_F(Wizard, SelectedMommysSequencerGoesToEveryKid) {
    const Offspring before = kids;
    ASSERT_EQ(assignSequencer(SequencerSource::SelectedMommy, bank, 3, random, kids),
              WizardResult::Assigned);
    for (int i = 0; i < kOffspringCount; ++i) {
        const auto& kid = kids[static_cast<std::size_t>(i)];
        const auto& was = before[static_cast<std::size_t>(i)];
        for (int j = 0; j < kProgramDataSize; ++j) {
            // The sequencer settings are indices 56 to 59, 66, 67 and everything from 128 up; all
            // other data keeps the kid's own value.
            const bool seq = (j >= 56 && j <= 59) || j == 66 || j == 67 || j >= 128;
            ASSERT_EQ(valueAt(kid, j), seq ? valueAt(bank[3], j) : valueAt(was, j))
                << i << " " << j;
        }
        EXPECT_EQ(kid.name, was.name);
    }
}

TEST_F(Wizard, RandomSourcesWithoutDataLeaveTheirKids) {
    const Offspring before = kids;
    ScriptedRandom pick;
    pick.reals = {3.0 / 128, 4.0 / 128}; // slot 3 holds a Program, slot 4 is empty
    ASSERT_EQ(assignSequencer(SequencerSource::RandomFromMommysBank, bank, 0, pick, kids),
              WizardResult::Assigned);
    // Kid 0 drew slot 3 and took its sequencer; kid 1 drew empty slot 4 and is unchanged.
    EXPECT_EQ(valueAt(kids[0], 128), valueAt(bank[3], 128));
    EXPECT_EQ(kids[1], before[1]);
    EXPECT_EQ(valueAt(kids[2], 66), valueAt(bank[3], 66));
}

TEST_F(Wizard, NeedsAllKidsThenAMommy) {
    Offspring few = kids;
    few[7] = ProgramRecord{};
    const Offspring fewBefore = few;
    // One empty kid gives NotAllKids, and nothing changes.
    EXPECT_EQ(assignSequencer(SequencerSource::SelectedMommy, bank, std::nullopt, random, few),
              WizardResult::NotAllKids);
    EXPECT_EQ(few, fewBefore);
    const Offspring before = kids;
    // With every kid present but no slot selected, the result is MissingMommy, and nothing
    // changes.
    EXPECT_EQ(assignSequencer(SequencerSource::SelectedMommy, bank, std::nullopt, random, kids),
              WizardResult::MissingMommy);
    EXPECT_EQ(kids, before);
}

// Each name is the text cut or space-padded to 13 characters, then a three-digit one-based kid
// number: "A very long name" becomes "A very long n001".
TEST_F(Wizard, RenamingNumbersEveryKid) {
    struct Case {
        std::string text, first, last;
    };
    const Case cases[] = {
        {"Pad", "Pad          001", "Pad          128"},
        {"", "             001", "             128"},
        {"A very long name", "A very long n001", "A very long n128"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(renameKids(c.text, kids));
        EXPECT_EQ(kids[0].name, c.first);
        EXPECT_EQ(kids[127].name, c.last);
        EXPECT_EQ(kids[9].name.substr(13), "010");
    }
    // With one kid empty renameKids refuses, and the other kids keep their previous names.
    kids[0] = ProgramRecord{};
    EXPECT_FALSE(renameKids("X", kids));
    EXPECT_EQ(kids[1].name, "A very long n002");
}

} // namespace
} // namespace veltrix::testing
