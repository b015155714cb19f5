/*
 * Tests the Catalogue, which holds the name, range and value-text list of each Program parameter
 * and Combo setting. Parameters of one kind share a single list object, which the tests compare by
 * pointer. A value's text is its entry in that list, counted from value 0. A value beyond the
 * list, a negative value or an unknown parameter has no text. Switching the instrument model
 * rebuilds only the LFO amount entries.
 */
#include "instrument/catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace veltrix {
namespace {

// One list to check: its parameter, the first and last texts, and how many texts it holds.
struct ListEnds {
    int parameter;
    std::string first;
    std::string last;
    std::size_t size;
};

// One representative parameter per list: both ends and the length of what the user reads.
TEST(Catalogue, EveryListHasItsTextsAtBothEnds) {
    // Only list 66 (tempo) starts with an empty text, because its values begin at 30 and the list
    // is indexed from 0.
    const Catalogue c;
    const ListEnds cases[] = {
        {0, "C-2", "B8", 132},                    // notes
        {1, "-50", "50", 101},                    // +-50
        {2, "SAW", "P-99", 103},                  // shape
        {3, "0", "164", 165},                     // number
        {10, "R-01", "U-33", 129},                // wave
        {17, "-99", "99", 199},                   // +-99
        {30, "L<<<->>>R", "R<<<->>>L", 7},        // pan
        {34, "OFF", "ON", 2},                     // off/on
        {35, "0", "st6", 167},                    // delay time
        {40, "0", "16C/step", 161},               // LFO rate
        {41, "TRIANGLE", "RANDOM", 5},            // LFO shape
        {42, "0", "s100", 201},                   // LFO amount, Poly-Veltrix
        {43, "- - - - -", "MIDI FOOT CNTR", 76},  // destination
        {54, "SEQ/MIDI", "MIDI SQ SP", 14},       // trigger
        {55, "NO MIDI", "36", 74},                // key offset
        {62, "STEREO", "RIGHT", 3},               // output
        {64, "0", "OFF", 201},                    // glide
        {66, "", "250 BPM", 251},                 // tempo
        {67, "1/2n", "64nt", 13},                 // clock divide
        {71, "LOW NOTE", "LAST NOTE RT 4UD", 24}, // key mode
        {74, "OFF", "SEQ 4", 5},                  // sequence
        {80, "2 P", "4 P", 2},                    // poles
        {84, "0 OUT", "99 IN", 200},              // hi-pass
        {85, "- - - - -", "OSC 4", 25},           // source
        {88, "EXPON", "LINEAR", 2},               // envelope shape
        {128, "0", "OFF", 103},                   // step
    };
    // valueTexts gives a null pointer for a parameter without a list.
    for (const auto& k : cases) {
        const auto list = c.valueTexts(k.parameter);
        ASSERT_NE(list, nullptr) << k.parameter;
        EXPECT_EQ(list->size(), k.size) << k.parameter;
        EXPECT_EQ(list->front(), k.first) << k.parameter;
        EXPECT_EQ(list->back(), k.last) << k.parameter;
    }
}

struct ValueText {
    int parameter;
    int value;
    std::string text;
};

// Wave: 96 ROM texts R-01..R-96 come first, so 95 is R-96 and 96 is U-01. Hi-pass: 0..99 count "N
// OUT", then 100 is "0 IN". Glide: 101 is F2. Key offset: 37 is "----", between -1 and 1.
TEST(Catalogue, ValuesShowTheirTexts) {
    const Catalogue c;
    const ValueText cases[] = {
        {66, 30, "30 BPM"},     {66, 29, ""},        {10, 95, "R-96"},
        {10, 96, "U-01"},       {10, 127, "U-32"},   {2, 3, "P-00"},
        {103, 150, "50 IN"},    {103, 99, "99 OUT"}, {103, 100, "0 IN"},
        {64, 100, "100"},       {64, 101, "F2"},     {64, 199, "F100"},
        {64, 200, "OFF"},       {128, 101, "RST"},   {191, 102, "OFF"},
        {1, 50, "0"},           {17, 0, "-99"},      {55, 1, "-36"},
        {55, 36, "-1"},         {55, 37, "----"},    {55, 38, "1"},
        {35, 150, "150"},       {35, 151, "s32"},    {35, 160, "s16"},
        {40, 154, "seq /4"},    {42, 101, "s1"},     {42, 150, "s50"},
        {0, 60, "C3"},          {0, 61, "C#3"},      {59, 75, "MIDI FOOT CNTR"},
        {43, 68, "DISTORTION"}, {16, 164, "164"},    {98, 35, "DELAY AMT All"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(c.textOfValue(k.parameter, k.value), k.text) << k.parameter << "=" << k.value;
    }
}

// Each case falls outside a list: 76 is one past the 76 destination texts of 56 and 59, 7 past the
// 7 pan texts, 251 past tempo's 251 entries. -1 is a negative value or parameter, and 192 has no
// list.
TEST(Catalogue, ValuesWithoutAnEntryHaveNoText) {
    const Catalogue c;
    const std::pair<int, int> cases[] = {{56, 76},  {59, 76},   {30, 7},   {30, -1},
                                         {66, 251}, {128, 103}, {192, 65}, {-1, 0}};
    for (const auto& [p, v] : cases) {
        EXPECT_EQ(c.textOfValue(p, v), std::nullopt) << p << "=" << v;
        // textOfValueOrNoText puts "no text" where textOfValue gives nothing.
        EXPECT_EQ(c.textOfValueOrNoText(p, v), "no text") << p << "=" << v;
    }
    EXPECT_EQ(c.textOfValueOrNoText(56, 75), "MIDI FOOT CNTR");
}

TEST(Catalogue, NamesAndRanges) {
    const Catalogue c;
    struct Row {
        int parameter;
        const char* name;
        int minimum;
        int maximum;
    };
    const Row cases[] = {
        {0, "OSC1 FREQ", 0, 120},
        {10, "OSC3 Shape", 0, 127},
        {16, "Frequency", 0, 164},
        {25, "Amount", 0, 100},
        {43, "LFO 1 Dstn", 0, 68},
        {55, "Key Off/Trn ", 0, 73},
        {56, "Seq 1 Dstn", 0, 76},
        {66, "Program Tempo", 30, 250},
        {75, "Ring Mod OSC4->OSC3", 0, 100},
        {127, "Foot Cnt Dest", 0, 68},
        {128, "Seq 1 Step 1", 0, 102},
        {143, "Seq 1 Step 16", 0, 102},
        {144, "Seq 2 Step 1", 0, 101},
        {191, "Seq 4 Step 16", 0, 101},
        {192, "", 32, 127},
        {207, "", 32, 127},
        {208, "", 0, 0},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(c.name(k.parameter), k.name) << k.parameter;
        EXPECT_EQ(c.minimum(k.parameter), k.minimum) << k.parameter;
        EXPECT_EQ(c.maximum(k.parameter), k.maximum) << k.parameter;
    }
}

// Checks every value from minimum to maximum of every Program data parameter. The sequencer
// destinations 56..59 allow 76, but their list ends at 75, so only that value is allowed to lack a
// text.
TEST(Catalogue, EveryValueInRangeHasATextExceptTheLastSequencerDestination) {
    const Catalogue c;
    for (int p = 0; p < kProgramDataSize; ++p) {
        const bool sequencerDestination = p >= 56 && p <= 59;
        for (int v = c.minimum(p); v <= c.maximum(p); ++v) {
            const bool gap = sequencerDestination && v == 76;
            ASSERT_EQ(c.textOfValue(p, v).has_value(), !gap) << p << "=" << v;
        }
    }
}

// The default Catalogue is Poly-Veltrix. Switching to Veltrix caps the LFO amounts at 100 with 101
// plain texts, so 150 loses its text. Switching back restores 200, where 150 reads s50. In both
// models, every LFO amount parameter still points at parameter 42's list.
TEST(Catalogue, ModelSwitchRebuildsTheLfoAmountEntries) {
    Catalogue c;
    c.rebuildModelEntries(InstrumentModel::Veltrix);
    for (int p : kLfoAmountParameters) {
        EXPECT_EQ(c.maximum(p), 100) << p;
        EXPECT_EQ(c.valueTexts(p)->size(), 101U) << p;
        EXPECT_EQ(c.valueTexts(p)->back(), "100") << p;
        EXPECT_EQ(c.textOfValue(p, 150), std::nullopt) << p;
        EXPECT_EQ(c.valueTexts(p), c.valueTexts(42)) << p;
    }
    c.rebuildModelEntries(InstrumentModel::PolyVeltrix);
    for (int p : kLfoAmountParameters) {
        EXPECT_EQ(c.maximum(p), 200) << p;
        EXPECT_EQ(c.textOfValue(p, 150), "s50") << p;
        EXPECT_EQ(c.textOfValue(p, 200), "s100") << p;
        EXPECT_EQ(c.valueTexts(p), c.valueTexts(42)) << p;
    }
    // Nothing else moves with the model.
    EXPECT_EQ(c.maximum(41), 4);
    // The parameters next to the LFO amounts, 41 and 43, keep their maxima.
    EXPECT_EQ(c.maximum(43), 68);
}

// Parameters in one group must share a list by pointer, and the pointer set must hold one entry
// per group, so no two kinds share a list.
TEST(Catalogue, ParametersOfTheSameKindShareOneList) {
    const Catalogue c;
    const std::vector<std::vector<int>> groups = {
        {0, 4, 8, 12},                                          // notes
        {3, 7, 11, 15, 16, 18, 31, 39, 60, 63, 69, 70, 112},    // number
        {10, 14},                                               // wave
        {17, 48, 86, 91, 94, 97, 114, 116, 118, 120, 122, 126}, // +-99
        {35, 99, 101},                                          // delay time
        {40, 44, 104, 108},                                     // LFO rate
        {42, 46, 106, 110},                                     // LFO amount
        {43, 47, 49, 56, 59, 87, 92, 107, 111, 127},            // destination
        {64, 68, 72, 76},                                       // glide
        {84, 103},                                              // hi-pass
        {34, 65},                                               // off/on
        {128, 143, 144, 175, 191},                              // step
    };
    std::set<const TextList*> distinct;
    for (const auto& g : groups) {
        for (int p : g) {
            EXPECT_EQ(c.valueTexts(p), c.valueTexts(g.front())) << p;
        }
        distinct.insert(c.valueTexts(g.front()).get());
    }
    EXPECT_EQ(distinct.size(), groups.size()) << "different kinds must not share a list";
}

// Twelve notes per octave from C-2 at 0, so 60 is octave 60 / 12 - 2 = 3, that is C3. Notes past
// 131 or below 0 have no name.
TEST(Catalogue, NoteNames) {
    const std::pair<int, const char*> cases[] = {{0, "C-2"},  {11, "B-2"}, {12, "C-1"},
                                                 {24, "C0"},  {60, "C3"},  {70, "A#3"},
                                                 {131, "B8"}, {132, ""},   {-1, ""}};
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(Catalogue::noteName(n), text) << n;
    }
}

// Named controllers show their names; others show "Cc# " with the number, at least two digits.
TEST(Catalogue, ControllerNames) {
    const std::pair<int, const char*> cases[] = {
        {0, "Bank Change"}, {8, "BALANCE"},      {9, "Cc# 09"},    {10, "Panpot"},
        {32, "BankSelLSB"}, {66, "Sustenuto P"}, {68, "Cc# 68"},   {69, "Hold 2"},
        {97, "Data Decr"},  {98, "Cc# 98"},      {120, "Cc# 120"}, {127, "Cc# 127"}};
    for (const auto& [cc, text] : cases) {
        EXPECT_EQ(Catalogue::controllerName(cc), text) << cc;
    }
}

// For each Combo setting: its labels, grid row, range and slider figure, and the long and short
// texts of one value. Program 127 reads "128" and has no short text. Transpose 36 is the centre,
// "--". Fine Freq 100 reads +50.
TEST(Catalogue, ComboSettings) {
    const Catalogue c;
    struct Row {
        int setting;
        const char* name;
        const char* shortName;
        int gridRow, minimum, maximum, figure;
        int value;
        std::optional<std::string> longText, shortText;
    };
    const Row cases[] = {
        {0, "No. of Poly Voices", "Poly", 7, 0, 4, 5, 1, "Poly 4", "P- 4"},
        {1, "Program", "Prg", 2, 0, 127, 14, 127, "128", std::nullopt},
        {2, "Bank", "Bn", 1, 0, 3, 4, 3, "D", std::nullopt},
        {3, "MIDI Mode", "M-Mode", 9, 0, 3, 4, 3, "All - notes and controllers", "ALL"},
        {4, "MIDI Channel", "Chn.", 5, 0, 16, 17, 16, "16", "16"},
        {5, "Sequencer", "Seq", 13, 0, 1, 2, 1, "ON", "ON"},
        {6, "Tempo", "Tempo", 15, 30, 250, 26, 120, "120 BPM", "120 BPM"},
        {7, "Clock Divide", "Clock-Div", 17, 0, 12, 13, 12, "Sixty-Fourth Notes triplets", "64nt"},
        {8, "Trigger Select", "Trigger Sel", 19, 0, 12, 14, 0,
         "All - The envelopes will be triggered by either the sequencer or MIDI notes", "SEQ/MIDI"},
        {9, "Transpose", "Tran", 21, 0, 72, 8, 36, "--", "--"},
        {10, "Fine Freq", "Det", 23, 0, 100, 11, 100, "+50", "+50"},
        {11, "Volume level", "Vol", 11, 0, 100, 11, 100, "100", "100"},
        {12, "Low Key", "Key-L", 25, 0, 127, 14, 127, "G8", "G8"},
        {13, "High Key", "Key-H", 27, 0, 127, 14, 0, "C-2", "C-2"},
        {14, "Low Velocity", "Vel-L", 29, 0, 127, 14, 1, "1", "1"},
        {15, "High Velocity", "Vel-H", 31, 0, 127, 14, 127, "127", "127"},
    };
    for (const auto& k : cases) {
        const auto& s = c.comboSetting(k.setting);
        EXPECT_EQ(s.name, k.name);
        EXPECT_EQ(s.shortName, k.shortName);
        EXPECT_EQ(s.gridRow, k.gridRow) << k.name;
        EXPECT_EQ(s.minimum, k.minimum) << k.name;
        EXPECT_EQ(s.maximum, k.maximum) << k.name;
        EXPECT_EQ(s.sliderFigure, k.figure) << k.name;
        EXPECT_EQ(c.comboLongText(k.setting, k.value), k.longText) << k.name;
        EXPECT_EQ(c.comboShortText(k.setting, k.value), k.shortText) << k.name;
    }
}

// Transpose 36 and Fine Freq 50 are the "--" centres, so one value either side reads -1 or +1.
// Setting 16 and Poly value 5 have no long text.
TEST(Catalogue, ComboListsAtTheirEdges) {
    const Catalogue c;
    const ValueText longCases[] = {
        {9, 0, "-36"},
        {9, 35, "-1"},
        {9, 37, "+1"},
        {9, 72, "+36"},
        {10, 0, "-50"},
        {10, 49, "-1"},
        {10, 50, "--"},
        {4, 0, "ALL"},
        {1, 0, "001"},
        {8, 13, "MIDI trigger - the sequence plays once when a MIDI note is received"},
    };
    for (const auto& k : longCases) {
        EXPECT_EQ(c.comboLongText(k.parameter, k.value), k.text) << k.parameter << "=" << k.value;
    }
    // The Combo's short trigger list has no "EXT IN GATE", so it runs out one value earlier.
    EXPECT_EQ(c.comboShortText(8, 8), "EXT IN G/R");
    EXPECT_EQ(c.comboShortText(8, 12), "MIDI SQ SP");
    // The short trigger list ends at 12, while the long list still has 13.
    EXPECT_EQ(c.comboShortText(8, 13), std::nullopt);
    EXPECT_EQ(c.comboLongText(16, 0), std::nullopt);
    EXPECT_EQ(c.comboLongText(0, 5), std::nullopt);
    // The sequencer setting uses the same list for long and short texts.
    EXPECT_EQ(c.comboSetting(5).longTexts, c.comboSetting(5).shortTexts);
    // The key settings share the Program notes list.
    EXPECT_EQ(c.comboSetting(12).longTexts, c.valueTexts(0)) << "notes are one list";
}

} // namespace
} // namespace veltrix
