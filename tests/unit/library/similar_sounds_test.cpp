/*
 * Tests the similar-sound search. soundGroups splits the program values into named groups, and
 * SimilarSounds holds candidate sounds with their locations and ranks them by a weighted distance
 * to a chosen sound. Each changed value adds its 0..1 difference times its group's weight, divided
 * by the group's size and by the total weight. percentInCommon turns a distance into a percentage,
 * and differsMost names the groups that contribute most. The Similar fixture provides a base sound
 * with known starting values, and the tests check the distance sums, how weights change the order,
 * the reasons text, exclusions, the locations addAll collects, and the text form of the weights.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "library/similar_sounds.h"

namespace veltrix {
namespace {

// Finds a group by its caption. If no group has it, the test fails and 0 is returned, so the
// caller still gets a valid index.
int groupNamed(const std::string& caption) {
    const auto& groups = soundGroups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].caption == caption) {
            return static_cast<int>(g);
        }
    }
    ADD_FAILURE() << "no group " << caption;
    return 0;
}

// Returns a copy of data with each listed position set to its value, stored as a char.
std::string withValues(std::string data, std::initializer_list<std::pair<int, int>> values) {
    for (const auto& [p, v] : values) {
        data[static_cast<std::size_t>(p)] = static_cast<char>(v);
    }
    return data;
}

class Similar : public ::testing::Test {
protected:
    // A base sound with the values the cases below move set to known starting points.
    std::string base = withValues(initialProgram().data, {{16, 0},
                                                          {22, 0},
                                                          {3, 0},
                                                          {35, 0},
                                                          {40, 0},
                                                          {41, 0},
                                                          {42, 0},
                                                          {43, 1},
                                                          {44, 0},
                                                          {49, 1},
                                                          {66, 30},
                                                          {128, 10},
                                                          {129, 50}});
    Catalogue catalogue;
    SimilarSounds similar{catalogue};
    // Every test starts from the default weights, and some tests then change single groups.
    GroupWeights weights = defaultGroupWeights();

    // Sum of all group weights, used as the divisor in the expected shares below.
    [[nodiscard]] int totalWeight() const {
        int total = 0;
        for (int w : weights) {
            total += w;
        }
        return total;
    }
    // Ranks the candidates against the chosen sound and keeps only the location of each, in rank
    // order.
    [[nodiscard]] std::vector<SoundLocation> rankedPlaces(const std::string& chosen,
                                                          std::size_t limit = 100) const {
        std::vector<SoundLocation> out;
        for (const auto& m : similar.rank(chosen, weights, limit)) {
            out.push_back(similar.location(m.candidate));
        }
        return out;
    }
};

TEST(SoundGroups, EveryValueCountsOnceInTheGroupTheEditorShowsItIn) {
    std::multiset<int> seen;
    for (const SoundGroup& g : soundGroups()) {
        seen.insert(g.values.begin(), g.values.end());
    }
    // Every position from 0 to kProgramDataSize - 1 must appear in exactly one group.
    for (int p = 0; p < kProgramDataSize; ++p) {
        EXPECT_EQ(seen.count(p), 1U) << "value " << p;
    }
    struct Case {
        int value;
        const char* group;
    };
    for (const Case& c : {Case{31, "General"}, Case{16, "Low-Pass Filter"},
                          Case{17, "Filter Envelope"}, Case{64, "OSC 1"}, Case{49, "Envelope 3"},
                          Case{128, "Sequencer"}, Case{191, "Sequencer"}, Case{119, "Controls"}}) {
        EXPECT_EQ(soundGroupOf(c.value), groupNamed(c.group)) << c.value;
    }
}

TEST_F(Similar, IdenticalSoundsAreZeroApartAndAllInCommon) {
    // Equal sounds are exactly zero apart, and a distance of zero maps to 100 percent.
    EXPECT_EQ(similar.distance(base, base, weights), 0.0);
    EXPECT_EQ(percentInCommon(0.0), 100);
    EXPECT_TRUE(similar.differsMost(base, base, weights).empty());

    // Value 128 moves one step, from the base's 10 to 11.
    similar.add(withValues(base, {{128, 11}}), {SoundSource::Library, 0});
    similar.add(base, {SoundSource::Bank, 5});
    const auto ranked = similar.rank(base, weights, 10);
    ASSERT_EQ(ranked.size(), 2U);
    // The exact copy ranks first even though it was added second.
    EXPECT_EQ(similar.location(ranked[0].candidate), (SoundLocation{SoundSource::Bank, 5}));
    EXPECT_EQ(ranked[0].percent, 100);
    EXPECT_TRUE(ranked[0].reasons.empty());
    // The smallest change there is still does not read as identical.
    EXPECT_GT(ranked[1].distance, 0.0);
    // The one-step change shows as 99, not 100.
    EXPECT_EQ(ranked[1].percent, 99);
}

TEST_F(Similar, EachChangedValueAddsItsShareOfItsGroupsWeight) {
    // Changed one after the other; `difference` is how far apart the two values are, 0..1.
    struct Case {
        int value;
        int to;
        double difference;
    };
    const Case cases[] = {
        {16, 82, 0.5},   // filter frequency, halfway across 0..164
        {43, 2, 1.0},    // a destination next door is still another destination
        {41, 1, 1.0},    // LFO shapes name shapes: one step is a different shape
        {42, 50, 0.25},  // LFO amount over the Poly-Veltrix's 0..200
        {66, 140, 0.5},  // tempo over 30..250
        {128, 60, 0.5},  // a step level
        {129, 101, 1.0}, // a level against a reset step
        {3, 100, 1.0},   // oscillator level across its whole range
    };
    // The changes build up in sound, so each step's rise over the previous distance isolates one
    // value's contribution.
    std::string sound = base;
    double before = 0.0;
    int lastPercent = 100;
    for (const Case& c : cases) {
        sound = withValues(sound, {{c.value, c.to}});
        const int g = soundGroupOf(c.value);
        // For group g with n values, the share is weight[g] / (n × total weight), and the expected
        // rise is that share times the 0..1 difference.
        const double share =
            weights[static_cast<std::size_t>(g)] /
            (static_cast<double>(soundGroups()[static_cast<std::size_t>(g)].values.size()) *
             totalWeight());
        const double now = similar.distance(base, sound, weights);
        EXPECT_NEAR(now - before, share * c.difference, 1e-12) << "value " << c.value;
        // Adding a difference never raises the percentage.
        EXPECT_LE(percentInCommon(now), lastPercent);
        before = now;
        lastPercent = percentInCommon(now);
    }
    // The ranking's fast sums agree with the exact ones.
    similar.add(sound, {SoundSource::Library, 0});
    // Ranking the one candidate must give the same distance that distance() summed step by step
    // above.
    const auto ranked = similar.rank(base, weights, 1);
    ASSERT_EQ(ranked.size(), 1U);
    EXPECT_NEAR(ranked[0].distance, before, 1e-12);

    // A group with no weight does not count at all.
    weights[static_cast<std::size_t>(soundGroupOf(16))] = 0;
    // Even value 16 at 164, the far end of its range, now leaves the distance at 0.
    EXPECT_EQ(similar.distance(base, withValues(base, {{16, 164}}), weights), 0.0);
}

TEST_F(Similar, GroupWeightsDecideWhichSoundComesFirst) {
    const std::string filterChanged = withValues(base, {{16, 120}, {22, 70}});
    const std::string lfoChanged = withValues(base, {{40, 160}, {41, 3}, {43, 20}});
    // Entry 0 differs from the base only in filter values and entry 1 only in LFO values, so the
    // two group weights alone decide which is closer.
    similar.add(filterChanged, {SoundSource::Library, 0});
    similar.add(lfoChanged, {SoundSource::Library, 1});

    const auto g = [](int value) { return static_cast<std::size_t>(soundGroupOf(value)); };
    struct Case {
        int filterWeight;
        int lfoWeight;
        int first;
    };
    // With weights of 10 and 1, the sound whose changes sit in the lighter group ranks first. A
    // weight of 0 makes its group's changes count for nothing, which puts that sound first.
    for (const Case& c : {Case{10, 1, 1}, Case{1, 10, 0}, Case{0, 5, 0}, Case{5, 0, 1}}) {
        weights[g(16)] = c.filterWeight;
        weights[g(40)] = c.lfoWeight;
        const auto places = rankedPlaces(base);
        ASSERT_EQ(places.size(), 2U);
        EXPECT_EQ(places[0].index, c.first)
            << "filter " << c.filterWeight << ", LFO 1 " << c.lfoWeight;
    }
}

TEST_F(Similar, ReasonsNameTheGroupsThatCountMostFurthestFirst) {
    const std::string other = withValues(base, {
                                                   {16, 164}, // filter: 2 of 6 values wholly
                                                   {22, 100}, //   apart, 33 %
                                                   {49, 7},   // envelope 3: 1 of 8, 13 %
                                                   {3, 50},   // OSC 1: half of 1 of 5, 10 %
                                                   {35, 1},   // delay: a trace
                                               });
    // The groups are listed largest first with their percentages, and only the first carries
    // "apart". The delay, the smallest of the four changed groups, is not among the three shown.
    EXPECT_EQ(reasonsText(similar.differsMost(other, base, weights)),
              "Low-Pass Filter 33 % apart, Envelope 3 13 %, OSC 1 10 %");
    // Left out when it weighs nothing; the trace of the delay then makes the third, shown as
    // at least 1 %.
    weights[static_cast<std::size_t>(soundGroupOf(49))] = 0;
    EXPECT_EQ(reasonsText(similar.differsMost(other, base, weights)),
              "Low-Pass Filter 33 % apart, OSC 1 10 %, Delay 1 %");

    // The reasons that rank attaches to a match equal those differsMost gives with the same
    // weights.
    similar.add(other, {SoundSource::Bank, 0});
    const auto ranked = similar.rank(base, weights, 1);
    ASSERT_EQ(ranked.size(), 1U);
    EXPECT_EQ(reasonsText(ranked[0].reasons), "Low-Pass Filter 33 % apart, OSC 1 10 %, Delay 1 %");
}

TEST_F(Similar, TheChosenSoundAndExcludedOnesAreLeftOut) {
    for (int i = 0; i < 6; ++i) {
        similar.add(withValues(base, {{16, i}}), {SoundSource::Library, i});
    }
    similar.add(std::string(), {SoundSource::Bank, 0}); // an empty slot is no candidate
    similar.add(base, {SoundSource::Bank, 1});
    // There are seven candidates: six library entries and bank slot 1. The empty string added
    // nothing.
    EXPECT_EQ(similar.size(), 7U);

    // Chosen: library entry 0, which holds the base sound itself.
    const SoundLocation self{SoundSource::Library, 0};
    const auto evenEntries = [](const SoundLocation& l) {
        return l.source == SoundSource::Library && l.index % 2 == 0;
    };
    struct Case {
        bool leaveOutEven;
        std::vector<int> libraryIndices; // after the bank copy, closest first
    };
    for (const Case& c : {Case{false, {1, 2, 3, 4, 5}}, Case{true, {1, 3, 5}}}) {
        // Passing self leaves out library entry 0, and the exclusion also drops the even library
        // indices. Library entry i holds value 16 at i, so the remaining entries rank in index
        // order behind the bank copy of the base, which is zero apart.
        const auto ranked = similar.rank(base, weights, 100, self,
                                         c.leaveOutEven ? SimilarSounds::Exclusion(evenEntries)
                                                        : SimilarSounds::Exclusion());
        ASSERT_EQ(ranked.size(), c.libraryIndices.size() + 1);
        EXPECT_EQ(similar.location(ranked[0].candidate), (SoundLocation{SoundSource::Bank, 1}));
        std::vector<int> indices;
        for (std::size_t i = 1; i < ranked.size(); ++i) {
            indices.push_back(similar.location(ranked[i].candidate).index);
        }
        EXPECT_EQ(indices, c.libraryIndices);
    }
    // The limit caps the results at 3.
    EXPECT_EQ(similar.rank(base, weights, 3, self).size(), 3U);
    // An empty chosen sound yields no ranking.
    EXPECT_TRUE(similar.rank(std::string(), weights, 3).empty());
}

TEST_F(Similar, EveryLibraryEntryAndFilledBankSlotIsACandidate) {
    InstrumentData data;
    data.library.resize(3);
    // An entry at or past libraryCount is ignored even when it holds data.
    data.libraryCount = 2; // the third is past the end
    data.library[0].data = base;
    data.library[1].data = withValues(base, {{16, 1}});
    data.library[2].data = base;
    // Bank slots are numbered straight across the banks, so bank 2 slot 7 becomes 2 *
    // kSlotsPerBank + 7. Empty bank slots add no candidate.
    data.programBanks[2][7].data = withValues(base, {{16, 2}});
    similar.addAll(data);
    std::vector<SoundLocation> places;
    for (std::size_t c = 0; c < similar.size(); ++c) {
        places.push_back(similar.location(c));
    }
    EXPECT_EQ(places, (std::vector<SoundLocation>{{SoundSource::Library, 0},
                                                  {SoundSource::Library, 1},
                                                  {SoundSource::Bank, 2 * kSlotsPerBank + 7}}));
}

TEST(GroupWeightsLine, KeepsTheWeightsAndTakesDefaultsForWhatItCannotRead) {
    GroupWeights mine = defaultGroupWeights();
    mine[0] = 0;
    mine[1] = 10;
    mine.back() = 7;
    // Writing the weights as a line and reading the line back gives the same array.
    EXPECT_EQ(groupWeightsFromLine(groupWeightsLine(mine)), mine);

    // An empty line gives all the default weights.
    EXPECT_EQ(groupWeightsFromLine(""), defaultGroupWeights());
    GroupWeights expected = defaultGroupWeights();
    expected[1] = 4;
    // Fields map to groups by position, so the 4 in second place sets weight 1 and every other
    // group keeps its default.
    EXPECT_EQ(groupWeightsFromLine("x 4 11 -1"), expected); // the others out of range or no number
}

} // namespace
} // namespace veltrix
