#pragma once

// How close two Programs sound, for "Find Similar". Every parameter and sequencer step is set
// against its range in the catalogue, so a filter that moves 20 of its 164 steps counts the
// same as a level that moves 12 of 100; values that name things (a destination, a wave, a key
// mode) are either the same or wholly different. The values are gathered in the groups of the
// Program editor, each group gives the mean of its differences, and the user's weight per group
// says how much that group counts. Ranking a library of 100,000 sounds has to feel immediate:
// the candidates are kept as one block of bytes, the chosen Program becomes one table of
// precomputed costs, and only the best few are sorted and explained.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instrument/catalogue.h"
#include "instrument/instrument_data.h"

namespace veltrix {

// A group of values as the Program editor shows them: its caption ("General" for the untitled
// one) and the value numbers (0..127 parameters, 128..191 sequencer steps).
struct SoundGroup {
    std::string caption;
    std::vector<int> values;
    int defaultWeight = 0;
};

inline constexpr int kMaxGroupWeight = 10;

// The groups in the Program editor's order; every one of the 192 values is in exactly one.
const std::vector<SoundGroup>& soundGroups();
[[nodiscard]] int soundGroupCount();
// The group of value p (0..191).
[[nodiscard]] int soundGroupOf(int value);

// One weight per group, 0..kMaxGroupWeight; 0 leaves a group out.
using GroupWeights = std::vector<int>;
[[nodiscard]] GroupWeights defaultGroupWeights();
// The weights as one settings line ("8 3 3 ...", in group order) and back; numbers missing or
// out of range take the group's default, so an empty line gives the defaults.
[[nodiscard]] std::string groupWeightsLine(const GroupWeights& weights);
[[nodiscard]] GroupWeights groupWeightsFromLine(std::string_view line);

// Where a candidate sound is.
enum class SoundSource : std::uint8_t { Library, Bank };
struct SoundLocation {
    SoundSource source = SoundSource::Library;
    int index = 0; // library index, or bank * 128 + slot
    bool operator==(const SoundLocation&) const = default;
};

// How far apart one group is, 0..1 (the mean of its values' differences).
struct GroupApart {
    int group = 0;
    double apart = 0.0;
};

// The percentage in common for a distance of 0..1: 100 only for identical sounds, so a sound
// that differs at all shows at most 99.
[[nodiscard]] int percentInCommon(double distance);
// "Low-Pass Filter 31 % apart, Envelope 3 18 %": the groups as given, first to last.
[[nodiscard]] std::string reasonsText(const std::vector<GroupApart>& groups);

class SimilarSounds {
public:
    explicit SimilarSounds(const Catalogue& catalogue) : m_catalogue(catalogue) {}

    // --- the candidates ---
    void clear();
    void reserve(std::size_t count);
    // A record without a Program (not 192 values) is not added.
    void add(const std::string& data, SoundLocation where);
    // Every library entry, then every slot of the four Program banks.
    void addAll(const InstrumentData& data);
    [[nodiscard]] std::size_t size() const { return m_where.size(); }
    [[nodiscard]] SoundLocation location(std::size_t candidate) const { return m_where[candidate]; }
    [[nodiscard]] std::string data(std::size_t candidate) const;

    // --- two Programs ---
    // Per group, in group order, how far apart a and b are (0..1).
    [[nodiscard]] std::vector<double> groupDistances(const std::string& a,
                                                     const std::string& b) const;
    // 0 for identical data, 1 for sounds apart in every weighted value.
    [[nodiscard]] double distance(const std::string& a, const std::string& b,
                                  const GroupWeights& weights) const;
    // The groups that count most in the distance (weight times how far apart), at most
    // `count`, leaving out groups that are the same or weigh nothing; the furthest apart
    // first.
    [[nodiscard]] std::vector<GroupApart> differsMost(const std::string& a, const std::string& b,
                                                      const GroupWeights& weights,
                                                      std::size_t count = 3) const;

    // --- ranking ---
    struct Match {
        std::size_t candidate = 0;
        double distance = 0.0;
        int percent = 0;
        std::vector<GroupApart> reasons;
    };
    // Says whether a candidate is to be left out (hidden entries, for instance).
    using Exclusion = std::function<bool(const SoundLocation&)>;
    // The `limit` candidates closest to `chosen`, closest first (ties in candidate order).
    // The candidate at `self` is the chosen Program itself and is left out, as is every
    // candidate the exclusion names. Nothing when `chosen` holds no Program.
    [[nodiscard]] std::vector<Match> rank(const std::string& chosen, const GroupWeights& weights,
                                          std::size_t limit,
                                          const std::optional<SoundLocation>& self = std::nullopt,
                                          const Exclusion& excluded = {}) const;

private:
    // Cost of every possible byte of every value against `chosen`, weighted and divided by the
    // total weight, so that a candidate's distance is the sum of its 192 entries.
    [[nodiscard]] std::vector<float> costTable(const std::string& chosen,
                                               const GroupWeights& weights) const;
    // 0..1: how far apart two values of value number p are.
    [[nodiscard]] double valueDifference(int p, int a, int b) const;

    const Catalogue& m_catalogue;
    std::vector<std::uint8_t> m_values; // kProgramDataSize bytes per candidate
    std::vector<SoundLocation> m_where;
};

} // namespace veltrix
