/*
 * Builds the data behind the Program editor's pickers and the helpers the list windows share.
 * These are value captions from the catalogue, the destination menu tree, name sorting of
 * fixed-width records, label-to-group and caption-to-envelope lookups, and rename-box placement.
 * It holds no widget state. The tree is rebuilt on each call, and only its sequencer group depends
 * on the parameter.
 */
#include "app/pick_menus.h"

#include <algorithm>
#include <cctype>

namespace veltrix {

namespace {

// Each name field is kNameLength characters, so mode M's field starts right where mode S's ends.
constexpr std::size_t kSortKeyLength = kNameLength;

constexpr int kFilterEnvelopeCaption = 19;
constexpr int kVcaEnvelopeCaption = 20;
constexpr int kEnvelope3Caption = 21;

// An inclusive range of label indexes; one group can own several ranges, such as group 7 with 49,
// 57..60 and 388..389.
struct GroupRange {
    int first;
    int last;
    int group;
};

// Label indexes of the Program editor and the group label each belongs to.
constexpr GroupRange kGroupRanges[] = {
    {1, 16, 1},     {17, 32, 2},    {33, 48, 3},    {49, 49, 7},    {57, 60, 7},    {388, 389, 7},
    {50, 52, 5},    {53, 56, 6},    {61, 76, 8},    {77, 96, 9},    {97, 116, 10},  {117, 120, 11},
    {121, 124, 12}, {125, 127, 13}, {128, 143, 14}, {144, 159, 15}, {160, 171, 16}, {172, 183, 17},
    {184, 195, 18}, {196, 207, 19}, {390, 391, 19}, {208, 219, 20}, {392, 393, 20}, {220, 231, 21},
    {394, 395, 21}, {232, 245, 22}, {396, 397, 22},
};

std::string sortKey(const std::string& record, SortKey key) {
    const std::size_t start = key == SortKey::S ? 0 : kSortKeyLength;
    // A record shorter than the field is padded with blanks, and one that ends before the field
    // starts keys as all blanks, so a short name sorts ahead of a longer printable name with the
    // same start.
    std::string k = start < record.size() ? record.substr(start, kSortKeyLength) : std::string();
    k.resize(kSortKeyLength, ' ');
    std::transform(k.begin(), k.end(), k.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return k;
}

} // namespace

std::vector<std::string> valuePickerItems(const Catalogue& catalogue, int parameter) {
    std::vector<std::string> items;
    const int last = catalogue.maximum(parameter);
    // An out-of-range parameter or a negative maximum gives no items; a maximum of 3 gives four
    // items, for values 0..3.
    if (parameter < 0 || parameter >= kProgramParameterCount || last < 0) {
        return items;
    }
    items.reserve(static_cast<std::size_t>(last) + 1);
    for (int v = 0; v <= last; ++v) {
        // A value without a text still needs its item, or every later item would pick the
        // wrong value; it shows its number.
        items.push_back(catalogue.textOfValue(parameter, v).value_or(std::to_string(v)));
    }
    return items;
}

bool isSequencerDestination(int parameter) {
    return parameter >= kFirstSequencerDestination && parameter <= kLastSequencerDestination;
}

std::vector<DestinationGroup> destinationTree(int parameter) {
    std::vector<DestinationGroup> tree = {
        {"", {{"- - - - -", 0}}},
        {"OSCILLATOR",
         {{"OSC 1 Frequency", 1},
          {"OSC 2 Frequency", 2},
          {"OSC 3 Frequency", 3},
          {"OSC 4 Frequency", 4},
          {"OSC All Frequency", 5},
          {"OSC 1 Level", 6},
          {"OSC 2 Level", 7},
          {"OSC 3 Level", 8},
          {"OSC 4 Level", 9},
          {"OSC All Level", 10},
          {"OSC 1 Pulse Width", 13},
          {"OSC 2 Pulse Width", 14},
          {"OSC All Pulse Width", 15}}},
        {"", {{"NOISE LEVEL", 11}}},
        {"", {{"EXT INPUT LEVEL", 12}}},
        {"FREQUENCY MOD", {{"OSC 4->3", 16}, {"OSC 3->4", 17}}},
        {"RING MOD", {{"OSC 4->3", 18}, {"OSC 3->4", 19}}},
        {"FILTER", {{"Frequency", 20}, {"Split Seperation L/R", 21}}},
        {"", {{"RESONANCE", 22}, {"HI-PASS FREQUENCY", 23}, {"VCA AMOUNT", 24}, {"PAN", 25}}},
        {"FEEDBACK", {{"Frequency", 26}, {"Amount", 27}}},
        {"DELAY",
         {{"Time 1", 28},
          {"Time 2", 29},
          {"Time 3", 30},
          {"Time All", 31},
          {"Amount 1", 32},
          {"Amount 2", 33},
          {"Amount 3", 34},
          {"Amount All", 35},
          {"Feedback 1", 36},
          {"Feedback 2", 37}}},
        {"LFO", {}},
        {"ENVELOPE", {}},
        {"FILTER",
         {{"Filter 1 Frequency (L)", 64},
          {"Filter 2 Frequency  (R)", 65},
          {"Filter 1 Resonance (L)", 66},
          {"Filter 2 Resonance  (R)", 67}}},
        {"", {{"DISTORTION", 68}}},
    };

    constexpr int kFirstLfoValue = 38;
    // tree[10] and tree[11] are the empty LFO and ENVELOPE groups listed above; a group inserted
    // before them would fill the wrong submenu.
    auto& lfo = tree[10].items;
    for (const char* what : {"Frequency", "Amount"}) {
        // base is 38 for the Frequency run (LFO 1..4 at 38..41, All at 42) and 43 for Amount
        // (43..46, All at 47), ending where the envelopes begin.
        const int base = kFirstLfoValue + static_cast<int>(lfo.size());
        for (int n = 1; n <= 4; ++n) {
            lfo.push_back({"LFO " + std::to_string(n) + " " + what, base + n - 1});
        }
        lfo.push_back({std::string("LFO All ") + what, base + 4});
    }

    constexpr int kFirstEnvelopeValue = 48;
    auto& env = tree[11].items;
    for (const char* what : {"Amount", "Attack", "Decay", "Release"}) {
        for (const char* which : {"1", "2", "3", "All"}) {
            // The value is 48 plus the items already listed: Amount 1..3 and All are 48..51,
            // Attack 52..55, Decay 56..59 and Release 60..63, just below the filter entries at 64.
            env.push_back({std::string("Env ") + which + " " + what,
                           kFirstEnvelopeValue + static_cast<int>(env.size())});
        }
    }

    // Appended after DISTORTION, and only for parameters 56..59, with values 69..75.
    if (isSequencerDestination(parameter)) {
        tree.push_back({"SEQUENCER",
                        {{"Sequencer Clock (BPM) multiplier", 69},
                         {"MIDI note number", 70},
                         {"MIDI Velocity", 71},
                         {"MIDI Mod Wheel", 72},
                         {"MIDI Pressure", 73},
                         {"MIDI Breath Controller", 74},
                         {"MIDI Foot Controller", 75}}});
    }
    return tree;
}

std::vector<std::string> sortByName(const std::vector<std::string>& records, SortKey key) {
    std::vector<std::pair<std::string, std::size_t>> keyed;
    keyed.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Each key is paired with its record's index so the sort never moves the records
        // themselves.
        keyed.emplace_back(sortKey(records[i], key), i);
    }
    // Only the key is compared; stable_sort keeps records with equal keys in their input order,
    // and the carried index picks the original record back out.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> sorted;
    sorted.reserve(records.size());
    for (const auto& [k, i] : keyed) {
        sorted.push_back(records[i]);
    }
    return sorted;
}

int parameterGroup(int labelIndex) {
    for (const auto& r : kGroupRanges) {
        // The first range holding the index wins; for example 50 gives 5, 389 gives 7 and 300
        // gives 0.
        if (labelIndex >= r.first && labelIndex <= r.last) {
            return r.group;
        }
    }
    return 0;
}

std::optional<int> envelopeForCaption(int captionIndex) {
    switch (captionIndex) {
    case kFilterEnvelopeCaption:
        return 1;
    case kVcaEnvelopeCaption:
        return 2;
    case kEnvelope3Caption:
        return 3;
    default:
        return std::nullopt;
    }
}

CellRect renameBoxPlacement(const CellRect& grid, const CellRect& cell) {
    // Example: a grid at (10, 20) and a cell at (5, 7) sized 40 by 12 give a box at (15, 27) sized
    // 40 by 12.
    return {grid.x + cell.x, grid.y + cell.y, cell.width, cell.height};
}

} // namespace veltrix
