/*
 * Builds the fixed description of the Program editor and classifies parameters by control kind.
 * buildGroups assembles the groups once, in reading order, from helpers that fill in numbered
 * parameters. programEditorGroups hands out that single table, which groupOfParameter searches and
 * the comparison reuses for its ordering. parameterKind depends only on the parameter number and
 * never looks at the table, so a parameter gets the same kind of control whichever group shows it.
 */
#include "editors/program_editor_layout.h"

#include <algorithm>
#include <array>

namespace veltrix {

namespace {

// 34 is Grunge and 65 is Sync in the untitled group.
constexpr std::array kOnOff = {34, 65};
// Only oscillators 3 and 4 have their shapes here (8 + 2 and 12 + 2); the shapes of oscillators 1
// and 2, 2 and 6, stay plain sliders.
constexpr std::array kShape = {10, 14};
// Parameters whose values are picked rather than slid, such as the modulation sources 85, 90, 93
// and 96.
constexpr std::array kList = {54, 62, 71, 80, 85, 88, 90, 93, 96};
// Each of these follows its amount by one in the layout: 43 after LFO 1's 42, 87 after slot 1's
// 86, and 119 after 118.
constexpr std::array kDestination = {43,  47,  49,  87,  92,  95,  98,  107,
                                     111, 115, 117, 119, 121, 123, 125, 127};
// The rows Seq 1..4 of the sequencer group.
constexpr int kFirstSequencerDestination = 56;
constexpr int kLastSequencerDestination = 59;

// A linear search, which is enough for sets of at most sixteen entries.
template <std::size_t N> bool contains(const std::array<int, N>& set, int p) {
    return std::find(set.begin(), set.end(), p) != set.end();
}

// A group with one column; every group except Modulation is built this way.
LayoutGroup single(std::string caption, std::vector<LayoutRow> rows) {
    LayoutGroup g;
    g.caption = std::move(caption);
    g.columns.push_back(std::move(rows));
    return g;
}

LayoutGroup oscillator(int n) {
    // Each oscillator takes four consecutive numbers from 0, so oscillator 3 uses 8..11 for
    // frequency, fine tune, shape and level, while its glide comes from the separate table (72).
    const int base = 4 * (n - 1);
    constexpr std::array kGlide = {64, 68, 72, 76};
    LayoutGroup g = single("OSC " + std::to_string(n), {{{"Freq", base}},
                                                        {{"Fine Tune", base + 1}},
                                                        {{"Shape", base + 2}},
                                                        {{"Level", base + 3}},
                                                        {{"Glide", kGlide[n - 1]}}});
    g.analog = n <= 2;
    return g;
}

// An LFO's four parameters are consecutive from base, so LFO 3 at 104 has its destination at 107.
LayoutGroup lfo(int n, int base) {
    return single("LFO " + std::to_string(n), {{{"Frequency", base}},
                                               {{"Shape", base + 1}},
                                               {{"Amount", base + 2}},
                                               {{"Destination", base + 3}}});
}

std::vector<LayoutGroup> buildGroups() {
    std::vector<LayoutGroup> groups;
    // Rows with two fields put two parameters side by side, such as Sync 65 with Key Mode 71.
    groups.push_back(single("", {{{"Volume", 31}},
                                 {{"Pan", 30}},
                                 {{"Tempo", 66}},
                                 {{"Clock Divide", 67}},
                                 {{"Key Off/Tran", 55}},
                                 {{"Sync", 65}, {"Key Mode", 71}},
                                 {{"Noise Volume", 60}},
                                 {{"OSC Slop", 69}},
                                 {{"Linear/Expon Env", 88}},
                                 {{"Hi-Pass Filter Cutoff", 84}},
                                 {{"Distortion", 103}},
                                 {{"Grunge", 34}, {"Env Trig", 54}},
                                 {{"Out Hack Amt", 39}},
                                 {{"Feedback Frq", 32}},
                                 {{"Feedback Amt", 33}}}));
    groups.push_back(single("Low-Pass Filter", {{{"Frequency", 16}},
                                                {{"Resonance", 22}},
                                                {{"Env Velocity", 81}},
                                                {{"Audio Mod", 82}},
                                                {{"Split", 83}, {"Pole", 80}}}));
    groups.push_back(single("Delay", {{{"Delay 1 Time", 35}},
                                      {{"Delay 1 Level", 36}},
                                      {{"Delay 2 Time", 99}},
                                      {{"Delay 2 Level", 100}},
                                      {{"Delay 3 Time", 101}},
                                      {{"Delay 3 Level", 102}},
                                      {{"Dly > Dly Input", 37}},
                                      {{"Dly > Flt Input", 38}}}));
    groups.push_back(single("Osc 3 and 4 Mods", {{{"FM OSC4->3", 73}},
                                                 {{"FM OSC3->4", 77}},
                                                 {{"Rg Md OSC4>3", 75}},
                                                 {{"Rg Md OSC3>4", 79}},
                                                 {{"Osc 4/3 Shape Mod", 78}},
                                                 {{"Osc 3/4 Shape Mod", 74}}}));
    for (int n = 1; n <= 4; ++n) {
        groups.push_back(oscillator(n));
    }
    LayoutGroup filterEnv = single("Filter Envelope", {{{"Amount", 17}},
                                                       {{"Attack", 18}},
                                                       {{"Decay", 19}},
                                                       {{"Sustain", 20}},
                                                       {{"Release", 21}},
                                                       {{"Kbd Amt", 23}}});
    // This matches envelopeKind(1), whose times 18..21 are the Attack to Release rows here.
    filterEnv.envelope = 1;
    groups.push_back(std::move(filterEnv));
    LayoutGroup vcaEnv = single("VCA Envelope", {{{"Level", 24}},
                                                 {{"Amount", 25}},
                                                 {{"Attack", 26}},
                                                 {{"Decay", 27}},
                                                 {{"Sustain", 28}},
                                                 {{"Release", 29}},
                                                 {{"Velocity", 89}}});
    vcaEnv.envelope = 2;
    groups.push_back(std::move(vcaEnv));
    LayoutGroup env3 = single("Envelope 3", {{{"Destination", 49}},
                                             {{"Amount", 48}},
                                             {{"Attack", 50}},
                                             {{"Decay", 51}},
                                             {{"Sustain", 52}},
                                             {{"Release", 53}},
                                             {{"Delay", 112}},
                                             {{"Velocity", 113}}});
    env3.envelope = 3;
    groups.push_back(std::move(env3));

    LayoutGroup modulation;
    modulation.caption = "Modulation";
    // Each slot takes three consecutive numbers but lists them as source, destination, amount, so
    // slot 1 at 85 shows 85, 87, 86.
    constexpr std::array kSlotBase = {85, 90, 93, 96};
    for (std::size_t slot = 0; slot < kSlotBase.size(); ++slot) {
        const int source = kSlotBase[slot];
        // slot counts from 0, so the column captions read 1..4.
        modulation.columnCaptions.push_back(std::to_string(slot + 1));
        modulation.columns.push_back(
            {{{"Source", source}}, {{"Destination", source + 2}}, {{"Amount", source + 1}}});
    }
    groups.push_back(std::move(modulation));

    groups.push_back(lfo(1, 40));
    groups.push_back(lfo(2, 44));
    groups.push_back(lfo(3, 104));
    groups.push_back(lfo(4, 108));

    LayoutGroup sequencer =
        single("Sequencer", {{{"Seq 1", 56}}, {{"Seq 2", 57}}, {{"Seq 3", 58}}, {{"Seq 4", 59}}});
    // The step cells have no rows in this table; the flag alone tells readers such as the
    // comparison to list them with this group.
    sequencer.stepCells = true;
    groups.push_back(std::move(sequencer));

    // Each control's amount is paired with a captionless destination field, from 118 with 119
    // through 126 with 127.
    groups.push_back(single("Controls", {{{"Velocity", 118}, {"", 119}},
                                         {{"Mod Wheel ", 120}, {"", 121}},
                                         {{"Pressure ", 122}, {"", 123}},
                                         {{"Breath Cnt", 124}, {"", 125}},
                                         {{"Foot Cnt", 126}, {"", 127}},
                                         {{"Pitch Bend Rg", 70}}}));
    groups.push_back(single("External Input", {{{"Volume", 61}},
                                               {{"Mode", 62}},
                                               {{"Hack Amt", 63}},
                                               {{"Peak Dst", 114}, {"", 115}},
                                               {{"Env Follow ", 116}, {"", 117}}}));
    return groups;
}

} // namespace

ParameterKind parameterKind(int parameter) {
    // The sets are tested in this order, but no number belongs to more than one of them, and a
    // number in none of them gets a slider.
    if (contains(kOnOff, parameter)) {
        return ParameterKind::OnOff;
    }
    if (contains(kShape, parameter)) {
        return ParameterKind::Shape;
    }
    if (contains(kList, parameter)) {
        return ParameterKind::List;
    }
    if (contains(kDestination, parameter)) {
        return ParameterKind::Destination;
    }
    if (parameter >= kFirstSequencerDestination && parameter <= kLastSequencerDestination) {
        return ParameterKind::SequencerDestination;
    }
    // Everything else gets a slider, including every oscillator frequency and all envelope times.
    return ParameterKind::Slider;
}

bool hasSlider(ParameterKind kind) {
    // A Shape keeps its slider; only OnOff and the three picker kinds go without one.
    return kind == ParameterKind::Slider || kind == ParameterKind::Shape;
}

const std::vector<LayoutGroup>& programEditorGroups() {
    // Built on the first call and kept, so every caller gets the same vector and group positions
    // never change between calls.
    static const std::vector<LayoutGroup> groups = buildGroups();
    return groups;
}

int groupOfParameter(int parameter) {
    const auto& groups = programEditorGroups();
    // Returns the first group in reading order that shows the parameter, so a number shown twice
    // maps to the earlier group.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const auto& column : groups[g].columns) {
            for (const auto& row : column) {
                for (const auto& field : row) {
                    if (field.parameter == parameter) {
                        return static_cast<int>(g);
                    }
                }
            }
        }
    }
    return -1;
}

} // namespace veltrix
