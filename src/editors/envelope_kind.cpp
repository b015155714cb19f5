/*
 * Holds the table of the three envelope editors and answers lookups against it. The table is built
 * on first use and shared. envelopeKind reads one entry, while the two parameter lookups scan the
 * entries in order and return the first kind that matches.
 */
#include "editors/envelope_kind.h"

#include <algorithm>
#include <array>

namespace veltrix {

namespace {

std::array<EnvelopeKind, kEnvelopeKindCount> buildKinds() {
    std::array<EnvelopeKind, kEnvelopeKindCount> kinds;
    // Only attack is stored; with 18 here, decay, sustain and release are 19, 20 and 21.
    kinds[0] = {1,
                "Filter Envelope ",
                "Filter envelope",
                18,
                {{"Freq", 16}, {"Amount", 17}, {"Kbd Amt", 23}},
                std::nullopt,
                {16, 17, 18, 19, 20, 21, 23}};
    kinds[1] = {2,
                "VCA Envelope ",
                "AMP envelope",
                26,
                {{"Level", 24}, {"Amount", 25}, {"Velocity", 89}},
                std::nullopt,
                {24, 25, 26, 27, 28, 29, 89}};
    kinds[2] = {3,
                "Envelope 3 ",
                "Envelope 3",
                50,
                {{"Amount", 48}, {"Velocity", 113}},
                EnvelopeField{"Destination", 49},
                {48, 49, 50, 51, 52, 53, 113}};
    return kinds;
}

const std::array<EnvelopeKind, kEnvelopeKindCount>& kinds() {
    static const auto table = buildKinds();
    return table;
}

} // namespace

std::vector<int> EnvelopeKind::parameters() const {
    // The four times come first, then the slider extras in table order, then the destination if
    // there is one.
    std::vector<int> out{attack, decay(), sustain(), release()};
    for (const auto& e : extras) {
        out.push_back(e.parameter);
    }
    if (destination) {
        out.push_back(destination->parameter);
    }
    return out;
}

const EnvelopeKind& envelopeKind(int number) {
    // Numbers out of range are clamped rather than rejected: 0 gives the filter envelope and 7
    // gives envelope 3.
    return kinds().at(static_cast<std::size_t>(std::clamp(number, 1, kEnvelopeKindCount) - 1));
}

int thumbnailOfParameter(int parameter) {
    for (const auto& k : kinds()) {
        // Only the four time parameters count, so 27 gives 2 but the VCA level 24 gives 0.
        if (parameter >= k.attack && parameter <= k.release()) {
            return k.number;
        }
    }
    return 0;
}

int envelopeEditorOfParameter(int parameter) {
    for (const auto& k : kinds()) {
        if (std::find(k.snapshot.begin(), k.snapshot.end(), parameter) != k.snapshot.end()) {
            return k.number;
        }
    }
    return 0;
}

} // namespace veltrix
