/*
 * Tests the pick-menu helpers. These are value pickers built from a Catalogue, destination trees
 * split into named groups, sorting of records that hold a 16-character name field, the map from
 * label index to parameter group, and which captions open an envelope editor. Each test drives one
 * free function with a table of inputs and expected outputs.
 */
#include "app/pick_menus.h"

#include <gtest/gtest.h>

#include <set>

namespace veltrix {
namespace {

TEST(ValuePicker, HasOneItemPerValueCaptionedWithItsText) {
    const Catalogue c;
    struct Case {
        int parameter;
        std::size_t count;
        const char* first;
        const char* last;
    };
    // Each row gives a parameter, how many items its picker must hold, and the captions of its
    // first and last items. Parameter 42 has the widest list, with 201 items.
    const Case cases[] = {
        {54, 14, "SEQ/MIDI", "MIDI SQ SP"},
        {62, 3, "STEREO", "RIGHT"},
        {71, 24, "LOW NOTE", "LAST NOTE RT 4UD"},
        {80, 2, "2 P", "4 P"},
        {85, 25, "- - - - -", "OSC 4"},
        {88, 2, "EXPON", "LINEAR"},
        {42, 201, "0", "s100"},
    };
    for (const auto& k : cases) {
        const auto items = valuePickerItems(c, k.parameter);
        ASSERT_EQ(items.size(), k.count) << k.parameter;
        EXPECT_EQ(items.front(), k.first) << k.parameter;
        EXPECT_EQ(items.back(), k.last) << k.parameter;
    }
    // Parameters outside the picked range, such as 128 and -1, give an empty list.
    EXPECT_TRUE(valuePickerItems(c, 128).empty()) << "steps are not picked from this menu";
    EXPECT_TRUE(valuePickerItems(c, -1).empty());
}

TEST(ValuePicker, FollowsTheModelSwitch) {
    Catalogue c;
    // After the model entries are rebuilt for Veltrix, parameter 106 has 101 items and the last
    // one is captioned "100".
    c.rebuildModelEntries(InstrumentModel::Veltrix);
    const auto items = valuePickerItems(c, 106);
    ASSERT_EQ(items.size(), 101U);
    EXPECT_EQ(items.back(), "100");
}

TEST(ValuePicker, AValueWithoutATextKeepsItsPlace) {
    // Sequencer destination 76 has no text; the item still stands for value 76.
    const Catalogue c;
    const auto items = valuePickerItems(c, 56);
    // The 77 items stand for values 0 to 76, so an item's index is its value. A value with no text
    // is captioned with its own number.
    ASSERT_EQ(items.size(), 77U);
    EXPECT_EQ(items[75], "MIDI FOOT CNTR");
    EXPECT_EQ(items[76], "76");
}

// Flattens a tree into its item values, group by group, so that the tests can count duplicates and
// gaps.
std::vector<int> valuesOf(const std::vector<DestinationGroup>& tree) {
    std::vector<int> v;
    for (const auto& g : tree) {
        for (const auto& i : g.items) {
            v.push_back(i.value);
        }
    }
    return v;
}

TEST(DestinationPicker, SequencerGroupOnlyForTheFourSequenceDestinations) {
    // Every program parameter is checked, so a SEQUENCER group that appears outside 56 to 59 fails
    // here.
    for (int p = 0; p < kProgramParameterCount; ++p) {
        const auto tree = destinationTree(p);
        const bool hasSequencer = std::any_of(tree.begin(), tree.end(),
                                              [](const auto& g) { return g.group == "SEQUENCER"; });
        EXPECT_EQ(hasSequencer, p >= 56 && p <= 59) << p;
    }
}

TEST(DestinationPicker, EveryDestinationValueOnceAndNoOther) {
    // Parameter 43 has destination values 0 to 68. Parameter 57, a sequence destination, has seven
    // more values, up to 75.
    for (const auto& [parameter, last] : {std::pair{43, 68}, std::pair{57, 75}}) {
        const std::vector<int> values = valuesOf(destinationTree(parameter));
        // Equal sizes show that no value repeats. A size of last + 1, with ends 0 and last, shows
        // that every value in between is present.
        const std::set<int> distinct(values.begin(), values.end());
        EXPECT_EQ(values.size(), distinct.size()) << parameter;
        EXPECT_EQ(distinct.size(), static_cast<std::size_t>(last + 1)) << parameter;
        EXPECT_EQ(*distinct.begin(), 0);
        EXPECT_EQ(*distinct.rbegin(), last);
    }
}

TEST(DestinationPicker, GroupsAndCaptionsInMenuOrder) {
    const auto tree = destinationTree(58);
    std::vector<std::string> groups;
    for (const auto& g : tree) {
        // Items with an empty group name stand alone rather than in a group, so they are left out
        // of the order. FILTER appears twice because two separate groups carry that name.
        if (!g.group.empty()) {
            groups.push_back(g.group);
        }
    }
    const std::vector<std::string> expected = {
        "OSCILLATOR", "FREQUENCY MOD", "RING MOD", "FILTER", "FEEDBACK",
        "DELAY",      "LFO",           "ENVELOPE", "FILTER", "SEQUENCER"};
    EXPECT_EQ(groups, expected);

    // Returns "group/caption" for the first item with the value, so an ungrouped item starts with
    // a slash. It returns "?" when no item has the value.
    auto captionOf = [&tree](int value) {
        for (const auto& g : tree) {
            for (const auto& i : g.items) {
                if (i.value == value) {
                    return g.group + "/" + i.caption;
                }
            }
        }
        return std::string("?");
    };
    const std::pair<int, const char*> cases[] = {
        {0, "/- - - - -"},
        {15, "OSCILLATOR/OSC All Pulse Width"},
        {11, "/NOISE LEVEL"},
        {21, "FILTER/Split Seperation L/R"},
        {25, "/PAN"},
        {37, "DELAY/Feedback 2"},
        {38, "LFO/LFO 1 Frequency"},
        {42, "LFO/LFO All Frequency"},
        {43, "LFO/LFO 1 Amount"},
        {47, "LFO/LFO All Amount"},
        {48, "ENVELOPE/Env 1 Amount"},
        {55, "ENVELOPE/Env All Attack"},
        {58, "ENVELOPE/Env 3 Decay"},
        {63, "ENVELOPE/Env All Release"},
        {65, "FILTER/Filter 2 Frequency  (R)"},
        {68, "/DISTORTION"},
        {69, "SEQUENCER/Sequencer Clock (BPM) multiplier"},
        {75, "SEQUENCER/MIDI Foot Controller"},
    };
    for (const auto& [value, caption] : cases) {
        EXPECT_EQ(captionOf(value), caption) << value;
    }
}

// The name is padded with spaces to 16 characters and followed by the second field. sortByName
// keys on one of these two fields.
std::string record(const std::string& first, const std::string& second = "") {
    std::string r = first;
    r.resize(16, ' ');
    return r + second;
}

TEST(SortByName, OrdersWithoutRegardToCase) {
    const std::vector<std::string> in = {record("beta"), record("Alpha"), record("gamma")};
    const std::vector<std::string> out = sortByName(in, SortKey::S);
    EXPECT_EQ(out, (std::vector<std::string>{record("Alpha"), record("beta"), record("gamma")}));
}

// SortKey::M orders by the text after the first 16 characters, which here reverses the input.
// SortKey::S keeps this input as it is, since a, b and c are already in order.
TEST(SortByName, ModeMKeysOnTheSecondSixteenCharacters) {
    const std::vector<std::string> in = {record("a", "zulu"), record("b", "Yankee"),
                                         record("c", "xray")};
    const std::vector<std::string> out = sortByName(in, SortKey::M);
    EXPECT_EQ(out, (std::vector<std::string>{in[2], in[1], in[0]}));
    EXPECT_EQ(sortByName(in, SortKey::S), in);
}

TEST(SortByName, EqualNamesKeepTheirOrderAndShortRecordsSortFirst) {
    // Ten or more equal names: a text-compared position would put the tenth before the second.
    std::vector<std::string> in;
    for (int i = 0; i < 12; ++i) {
        // The names alternate between pad and PAD, which are equal when case is ignored. The
        // second field holds the input position, so a stable sort must return them in input order.
        in.push_back(record(i % 2 == 0 ? "pad" : "PAD", std::to_string(i)));
    }
    // An empty record is shorter than any name and must sort first.
    in.push_back("");
    const auto out = sortByName(in, SortKey::S);
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(out.front(), "");
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(out[static_cast<std::size_t>(i) + 1], in[static_cast<std::size_t>(i)]);
    }
    EXPECT_TRUE(sortByName({}, SortKey::S).empty());
}

TEST(ParameterGroup, LabelIndexesMapToTheirGroups) {
    // Each pair is a label index and its group. 246, 387, 398 and -1 map to group 0. 49 and 388 to
    // 397 map to groups that their neighbouring indexes do not.
    const std::pair<int, int> cases[] = {
        {0, 0},    {1, 1},    {16, 1},   {17, 2},   {32, 2},   {33, 3},   {48, 3},   {49, 7},
        {50, 5},   {52, 5},   {53, 6},   {56, 6},   {57, 7},   {60, 7},   {61, 8},   {76, 8},
        {77, 9},   {96, 9},   {97, 10},  {116, 10}, {117, 11}, {120, 11}, {121, 12}, {124, 12},
        {125, 13}, {127, 13}, {128, 14}, {143, 14}, {144, 15}, {159, 15}, {160, 16}, {171, 16},
        {172, 17}, {183, 17}, {184, 18}, {195, 18}, {196, 19}, {207, 19}, {208, 20}, {219, 20},
        {220, 21}, {231, 21}, {232, 22}, {245, 22}, {246, 0},  {387, 0},  {388, 7},  {389, 7},
        {390, 19}, {391, 19}, {392, 20}, {393, 20}, {394, 21}, {395, 21}, {396, 22}, {397, 22},
        {398, 0},  {-1, 0},
    };
    for (const auto& [label, group] : cases) {
        EXPECT_EQ(parameterGroup(label), group) << label;
    }
}

TEST(EnvelopeCaption, OnlyTheThreeEnvelopeNumbersOpenAnEditor) {
    const std::pair<int, std::optional<int>> cases[] = {
        {19, 1}, {20, 2}, {21, 3}, {5, std::nullopt}, {7, std::nullopt}, {22, std::nullopt}};
    for (const auto& [caption, envelope] : cases) {
        EXPECT_EQ(envelopeForCaption(caption), envelope) << caption;
    }
}

} // namespace
} // namespace veltrix
