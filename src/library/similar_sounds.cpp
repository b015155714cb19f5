/*
 * Measures how far apart two Programs sound and ranks stored Programs by closeness to a chosen
 * one. The Program editor's layout is turned once into groups of value indices, each value in
 * exactly one group, each group with a default weight. A value's difference is 0..1 by its kind, a
 * group's distance is the mean over its values, and a Program's distance is the weight-averaged
 * group distance. SimilarSounds keeps candidates as one flat byte array with their locations
 * alongside; rank scores all of them through a per-value cost table, then recomputes exact figures
 * and reasons for those it returns.
 */
#include "library/similar_sounds.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "editors/program_editor_layout.h"

namespace veltrix {

namespace {

// Value indices from here on are the sequencer steps, compared as levels rather than through the
// catalogue.
constexpr int kFirstStep = kFirstStepParameter;
constexpr int kStepLevelMaximum = 100; // above it a step is "RST" or "OFF", not a level
// One cost-table row per value holds a cost for each possible byte.
constexpr int kByteValues = 256;
constexpr const char* kUntitledGroup = "General";

// LFO shapes and the shape modulation's sequence choice name things although the editor gives
// them sliders: a triangle is no nearer a square than a saw is.
constexpr std::array kNamedSliders = {41, 45, 105, 109, 74, 78};

// How much each group of the Program editor counts unless the user says otherwise: what the
// ear hears first (filter, oscillators, envelopes) most, playing aids least.
int defaultWeightOf(const std::string& caption) {
    struct Default {
        const char* caption;
        int weight;
    };
    // Captions are matched exactly; a group not listed here, including "General", gets 3.
    static constexpr Default kDefaults[] = {
        {"Low-Pass Filter", 8}, {"OSC 1", 6},          {"OSC 2", 6},
        {"OSC 3", 6},           {"OSC 4", 6},          {"Filter Envelope", 6},
        {"VCA Envelope", 6},    {"Envelope 3", 4},     {"Osc 3 and 4 Mods", 4},
        {"Controls", 1},        {"External Input", 1},
    };
    for (const Default& d : kDefaults) {
        if (caption == d.caption) {
            return d.weight;
        }
    }
    return 3;
}

void collectValues(const LayoutGroup& layout, std::vector<int>& values) {
    // Values are taken column by column, row by row, field by field, so their order follows the
    // editor's layout.
    for (const auto& column : layout.columns) {
        for (const auto& row : column) {
            for (const auto& field : row) {
                values.push_back(field.parameter);
            }
        }
    }
    // A group showing step cells also takes all kStepCount step values, from kFirstStep on.
    if (layout.stepCells) {
        for (int step = 0; step < kStepCount; ++step) {
            values.push_back(kFirstStep + step);
        }
    }
}

std::vector<SoundGroup> buildGroups() {
    std::vector<SoundGroup> groups;
    std::array<bool, kProgramDataSize> placed{};
    for (const LayoutGroup& layout : programEditorGroups()) {
        SoundGroup g;
        g.caption = layout.caption.empty() ? kUntitledGroup : layout.caption;
        g.defaultWeight = defaultWeightOf(g.caption);
        collectValues(layout, g.values);
        // A value goes to the first group that lists it; later repeats and indices outside the
        // Program are dropped, so no value is counted twice.
        std::erase_if(g.values, [&placed](int p) {
            if (p < 0 || p >= kProgramDataSize || placed[static_cast<std::size_t>(p)]) {
                return true;
            }
            placed[static_cast<std::size_t>(p)] = true;
            return false;
        });
        groups.push_back(std::move(g));
    }
    // Should the editor ever leave a value out, it still counts, with the untitled group.
    for (int p = 0; p < kProgramDataSize; ++p) {
        if (!placed[static_cast<std::size_t>(p)]) {
            // They go to the first group in layout order.
            groups.front().values.push_back(p);
        }
    }
    return groups;
}

const std::array<int, kProgramDataSize>& groupTable() {
    // Built on first use from soundGroups(); since buildGroups places every value, each entry
    // names the group that holds it.
    static const std::array<int, kProgramDataSize> table = [] {
        std::array<int, kProgramDataSize> t{};
        const auto& groups = soundGroups();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            for (int p : groups[g].values) {
                t[static_cast<std::size_t>(p)] = static_cast<int>(g);
            }
        }
        return t;
    }();
    return table;
}

bool namesThings(int p) {
    // Sequencer steps never count as naming things; other values do when they are listed
    // exceptions or not sliders, and such a value then differs fully or not at all.
    if (p >= kFirstStep) {
        return false;
    }
    if (std::find(kNamedSliders.begin(), kNamedSliders.end(), p) != kNamedSliders.end()) {
        return true;
    }
    const ParameterKind kind = parameterKind(p);
    return kind != ParameterKind::Slider;
}

int weightOf(const GroupWeights& weights, std::size_t group) {
    // A group beyond the weights given counts 0; a weight outside 0..kMaxGroupWeight is clamped.
    return group < weights.size() ? std::clamp(weights[group], 0, kMaxGroupWeight) : 0;
}

int totalWeight(const GroupWeights& weights) {
    int total = 0;
    // Summed over the groups, not over weights.size(), so extra weights are ignored.
    for (std::size_t g = 0; g < soundGroups().size(); ++g) {
        total += weightOf(weights, g);
    }
    return total;
}

int byteAt(const std::string& data, int p) {
    return static_cast<unsigned char>(data[static_cast<std::size_t>(p)]);
}

} // namespace

const std::vector<SoundGroup>& soundGroups() {
    static const std::vector<SoundGroup> groups = buildGroups();
    return groups;
}

int soundGroupCount() {
    return static_cast<int>(soundGroups().size());
}

int soundGroupOf(int value) {
    if (value < 0 || value >= kProgramDataSize) {
        return -1;
    }
    return groupTable()[static_cast<std::size_t>(value)];
}

GroupWeights defaultGroupWeights() {
    GroupWeights weights;
    for (const SoundGroup& g : soundGroups()) {
        weights.push_back(g.defaultWeight);
    }
    return weights;
}

std::string groupWeightsLine(const GroupWeights& weights) {
    std::string line;
    // One number per group, space-separated: weights {8, 6, 6} read "8 6 6"; a missing weight is
    // written as 0.
    for (std::size_t g = 0; g < soundGroups().size(); ++g) {
        if (g > 0) {
            line += ' ';
        }
        line += std::to_string(weightOf(weights, g));
    }
    return line;
}

GroupWeights groupWeightsFromLine(std::string_view line) {
    // Starts from the defaults, so a short line or a bad number keeps the default for that group.
    GroupWeights weights = defaultGroupWeights();
    std::size_t g = 0;
    std::size_t at = 0;
    while (g < weights.size() && at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') {
            ++end;
        }
        if (end == at) {
            break;
        }
        int value = 0;
        const auto [ptr, ec] = std::from_chars(line.data() + at, line.data() + end, value);
        // The whole token must be a number in 0..kMaxGroupWeight: in "8 x 2" the first group gets
        // 8, the second keeps its default and the third gets 2 if within range; g still advances
        // past a bad token so later tokens keep their positions.
        if (ec == std::errc() && ptr == line.data() + end && value >= 0 &&
            value <= kMaxGroupWeight) {
            weights[g] = value;
        }
        ++g;
        at = end;
    }
    return weights;
}

int percentInCommon(double distance) {
    if (distance <= 0.0) {
        return 100;
    }
    const int percent = static_cast<int>(std::floor((1.0 - std::min(distance, 1.0)) * 100.0));
    // Distance 0.5 gives 50 and 0.004 gives 99; the cap keeps a distance above zero from reading
    // 100 when 1.0 - distance rounds to 1.0, and distances of 1 or more give 0.
    return std::min(percent, 99);
}

std::string reasonsText(const std::vector<GroupApart>& groups) {
    std::string text;
    const auto& all = soundGroups();
    // Entries are written in the given order; an out-of-range group is skipped without text.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const GroupApart& g = groups[i];
        if (g.group < 0 || g.group >= static_cast<int>(all.size())) {
            continue;
        }
        // A group that differs at all never reads "0 %".
        const long percent = std::max(1L, std::lround(g.apart * 100.0));
        if (!text.empty()) {
            text += ", ";
        }
        text +=
            all[static_cast<std::size_t>(g.group)].caption + " " + std::to_string(percent) + " %";
        // Only the entry at position 0 gets "apart": {filter 0.42, OSC 1 0.004} reads "Low-Pass
        // Filter 42 % apart, OSC 1 1 %".
        if (i == 0) {
            text += " apart";
        }
    }
    return text;
}

// --- candidates ---------------------------------------------------------------------------------

void SimilarSounds::clear() {
    // Candidates are removed but the reserved memory is kept.
    m_values.clear();
    m_where.clear();
}

void SimilarSounds::reserve(std::size_t count) {
    // Each candidate takes kProgramDataSize bytes in m_values and one location in m_where.
    m_values.reserve(count * kProgramDataSize);
    m_where.reserve(count);
}

void SimilarSounds::add(const std::string& data, SoundLocation where) {
    // A record of any other length is not added at all, so candidate c's bytes always start at c *
    // kProgramDataSize.
    if (data.size() != static_cast<std::size_t>(kProgramDataSize)) {
        return;
    }
    m_values.insert(m_values.end(), data.begin(), data.end());
    m_where.push_back(where);
}

void SimilarSounds::addAll(const InstrumentData& data) {
    // The count is clamped to the vector, so reading never goes past the records actually stored.
    const int libraryCount =
        std::clamp(data.libraryCount, 0, static_cast<int>(data.library.size()));
    reserve(size() + static_cast<std::size_t>(libraryCount) +
            static_cast<std::size_t>(kProgramBankCount * kSlotsPerBank));
    for (int i = 0; i < libraryCount; ++i) {
        add(data.library[static_cast<std::size_t>(i)].data, {SoundSource::Library, i});
    }
    for (int b = 0; b < kProgramBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            // Bank slots are located by the flat index bank * kSlotsPerBank + slot; slots whose
            // data is not one Program long are skipped by add.
            add(data.programBanks[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)].data,
                {SoundSource::Bank, b * kSlotsPerBank + s});
        }
    }
}

std::string SimilarSounds::data(std::size_t candidate) const {
    const auto* first = m_values.data() + candidate * kProgramDataSize;
    return {first, first + kProgramDataSize};
}

// --- two Programs -------------------------------------------------------------------------------

double SimilarSounds::valueDifference(int p, int a, int b) const {
    if (a == b) {
        return 0.0;
    }
    // Step values: two levels differ by their gap over 100, so 30 and 80 give 0.5.
    if (p >= kFirstStep) {
        // A level against a reset or an off step is a different kind of step altogether.
        if (a > kStepLevelMaximum || b > kStepLevelMaximum) {
            return 1.0;
        }
        return std::abs(a - b) / static_cast<double>(kStepLevelMaximum);
    }
    if (namesThings(p)) {
        return 1.0;
    }
    const int minimum = m_catalogue.minimum(p);
    const int maximum = m_catalogue.maximum(p);
    // A range with no width cannot scale a gap, so any difference there counts fully.
    if (maximum <= minimum) {
        return 1.0;
    }
    // Values outside the range (a damaged file) count as its nearest end.
    const int ca = std::clamp(a, minimum, maximum);
    const int cb = std::clamp(b, minimum, maximum);
    // For a range of 0..100, values 20 and 70 give 0.5.
    return std::abs(ca - cb) / static_cast<double>(maximum - minimum);
}

std::vector<double> SimilarSounds::groupDistances(const std::string& a,
                                                  const std::string& b) const {
    const auto& groups = soundGroups();
    std::vector<double> apart(groups.size(), 0.0);
    if (a.size() != static_cast<std::size_t>(kProgramDataSize) ||
        b.size() != static_cast<std::size_t>(kProgramDataSize)) {
        // When either Program has the wrong length, equal lengths give 0 in every group and
        // unequal lengths give 1.
        std::fill(apart.begin(), apart.end(), a.size() == b.size() ? 0.0 : 1.0);
        return apart;
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& values = groups[g].values;
        if (values.empty()) {
            continue;
        }
        double sum = 0.0;
        for (int p : values) {
            sum += valueDifference(p, byteAt(a, p), byteAt(b, p));
        }
        // The mean over the group's values, so large and small groups both land in 0..1.
        apart[g] = sum / static_cast<double>(values.size());
    }
    return apart;
}

double SimilarSounds::distance(const std::string& a, const std::string& b,
                               const GroupWeights& weights) const {
    const int total = totalWeight(weights);
    // All weights zero means nothing is compared, and the Programs count as identical.
    if (total == 0) {
        return 0.0;
    }
    const std::vector<double> apart = groupDistances(a, b);
    double sum = 0.0;
    for (std::size_t g = 0; g < apart.size(); ++g) {
        // Weighted mean: weights 8 and 2 with distances 0.5 and 0 give (4 + 0) / 10 = 0.4.
        sum += weightOf(weights, g) * apart[g];
    }
    return sum / total;
}

std::vector<GroupApart> SimilarSounds::differsMost(const std::string& a, const std::string& b,
                                                   const GroupWeights& weights,
                                                   std::size_t count) const {
    const std::vector<double> apart = groupDistances(a, b);
    std::vector<GroupApart> groups;
    for (std::size_t g = 0; g < apart.size(); ++g) {
        // Groups that do not differ, or whose weight is zero, are never given as reasons.
        if (apart[g] > 0.0 && weightOf(weights, g) > 0) {
            groups.push_back({static_cast<int>(g), apart[g]});
        }
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [&weights](const GroupApart& x, const GroupApart& y) {
                         // Ranked by weight times distance, the group's share of the total; ties
                         // keep group order.
                         return weightOf(weights, static_cast<std::size_t>(x.group)) * x.apart >
                                weightOf(weights, static_cast<std::size_t>(y.group)) * y.apart;
                     });
    if (groups.size() > count) {
        groups.resize(count);
    }
    // Chosen by what they cost, read by how far apart they are, so the figures fall left to
    // right.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const GroupApart& x, const GroupApart& y) { return x.apart > y.apart; });
    return groups;
}

// --- ranking ------------------------------------------------------------------------------------

std::vector<float> SimilarSounds::costTable(const std::string& chosen,
                                            const GroupWeights& weights) const {
    // Row p, column v holds what value p contributes to distance() when a candidate's byte p is v,
    // so a candidate's distance is the sum of one entry per row.
    std::vector<float> table(static_cast<std::size_t>(kProgramDataSize) * kByteValues, 0.0F);
    const int total = totalWeight(weights);
    if (total == 0) {
        return table;
    }
    const auto& groups = soundGroups();
    for (int p = 0; p < kProgramDataSize; ++p) {
        const auto g = static_cast<std::size_t>(groupTable()[static_cast<std::size_t>(p)]);
        // A group's weight is spread evenly over its values and divided by the total weight,
        // matching distance()'s weighted mean of group means; the group cannot be empty since it
        // holds p.
        const double share = static_cast<double>(weightOf(weights, g)) /
                             (static_cast<double>(groups[g].values.size()) * total);
        if (share == 0.0) {
            continue;
        }
        float* row = table.data() + static_cast<std::size_t>(p) * kByteValues;
        const int mine = byteAt(chosen, p);
        for (int v = 0; v < kByteValues; ++v) {
            row[v] = static_cast<float>(share * valueDifference(p, mine, v));
        }
    }
    return table;
}

std::vector<SimilarSounds::Match>
SimilarSounds::rank(const std::string& chosen, const GroupWeights& weights, std::size_t limit,
                    const std::optional<SoundLocation>& self, const Exclusion& excluded) const {
    // A chosen Program of the wrong length, or a limit of zero, yields no matches.
    if (chosen.size() != static_cast<std::size_t>(kProgramDataSize) || limit == 0) {
        return {};
    }
    const std::vector<float> table = costTable(chosen, weights);
    struct Scored {
        float distance;
        std::uint32_t candidate;
    };
    std::vector<Scored> scored;
    scored.reserve(m_where.size());
    const float* cost = table.data();
    for (std::size_t c = 0; c < m_where.size(); ++c) {
        // The chosen Program's own location and any the exclusion rejects are never scored.
        if ((self && m_where[c] == *self) || (excluded && excluded(m_where[c]))) {
            continue;
        }
        const std::uint8_t* v = m_values.data() + c * kProgramDataSize;
        // Four running sums keep the adds independent of each other.
        float s0 = 0.0F;
        float s1 = 0.0F;
        float s2 = 0.0F;
        float s3 = 0.0F;
        // Stepping by four covers each value once only when kProgramDataSize is a multiple of
        // four, as 192 is.
        for (int p = 0; p < kProgramDataSize; p += 4) {
            s0 += cost[(p + 0) * kByteValues + v[p + 0]];
            s1 += cost[(p + 1) * kByteValues + v[p + 1]];
            s2 += cost[(p + 2) * kByteValues + v[p + 2]];
            s3 += cost[(p + 3) * kByteValues + v[p + 3]];
        }
        scored.push_back({(s0 + s1) + (s2 + s3), static_cast<std::uint32_t>(c)});
    }
    const auto closer = [](const Scored& a, const Scored& b) {
        // Equal scores fall back to candidate order, so the ranking is the same on every run.
        return a.distance != b.distance ? a.distance < b.distance : a.candidate < b.candidate;
    };
    const std::size_t n = std::min(limit, scored.size());
    // Only the closest n are put in order; the rest are left unsorted.
    std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(n), scored.end(),
                      closer);

    std::vector<Match> matches;
    matches.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        Match m;
        m.candidate = scored[i].candidate;
        const std::string other = data(m.candidate);
        // The shown figures come from the exact sums, not the float ones the sort used.
        m.distance = distance(chosen, other, weights);
        m.percent = percentInCommon(m.distance);
        m.reasons = differsMost(chosen, other, weights);
        matches.push_back(std::move(m));
    }
    return matches;
}

} // namespace veltrix
