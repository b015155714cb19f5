#pragma once

// Programs for the morph and breeding tests: one at the bottom of every range and one at the
// top, so every index differs between them and each blend has room to move.

#include <string>
#include <vector>

#include "editors/random_source.h"
#include "instrument/catalogue.h"
#include "instrument/instrument_data.h"
#include "tools/gene_vector.h"

namespace veltrix::testing {

inline ProgramRecord programAt(const Catalogue& catalogue, bool top, const std::string& name) {
    GeneVector genes{};
    for (int j = 0; j < kGeneCount; ++j) {
        genes[static_cast<std::size_t>(j)] = top ? catalogue.maximum(j) : catalogue.minimum(j);
    }
    ProgramRecord r = recordFromGenes(genes);
    r.name = padName(name);
    return r;
}

inline int valueAt(const ProgramRecord& r, int index) {
    return genesOf(r)[static_cast<std::size_t>(index)];
}

// A source whose reals are given in advance, repeated.
struct ScriptedRandom : RandomSource {
    std::vector<double> reals;
    std::size_t next = 0;
    int uniformInt(int lowest, int) override { return lowest; }
    double uniformReal() override { return reals.at(next++ % reals.size()); }
};

} // namespace veltrix::testing
