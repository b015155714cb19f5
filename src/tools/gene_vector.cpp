/*
 * Converts a Program record to its gene vector and back, and reads each gene's range from the
 * catalogue once.
 */
#include "tools/gene_vector.h"

namespace veltrix {

GeneVector genesOf(const ProgramRecord& record) {
    GeneVector genes{};
    for (int j = 0; j < kProgramDataSize; ++j) {
        // Goes through uint8_t, so a stored byte above 127 gives 128..255 rather than a negative
        // number.
        genes[static_cast<std::size_t>(j)] =
            static_cast<std::uint8_t>(record.data[static_cast<std::size_t>(j)]);
    }
    // padName's result is read at indices 0..15, so it must be at least kNameLength characters
    // long.
    const std::string name = padName(record.name);
    for (int c = 0; c < kNameLength; ++c) {
        genes[static_cast<std::size_t>(kFirstNameGene + c)] =
            static_cast<std::uint8_t>(name[static_cast<std::size_t>(c)]);
    }
    return genes;
}

ProgramRecord recordFromGenes(const GeneVector& genes) {
    ProgramRecord record;
    record.data.resize(kProgramDataSize);
    for (int j = 0; j < kProgramDataSize; ++j) {
        record.data[static_cast<std::size_t>(j)] =
            static_cast<char>(genes[static_cast<std::size_t>(j)]);
    }
    // The rebuilt name is always exactly kNameLength characters, any padding included.
    record.name.resize(kNameLength);
    for (int c = 0; c < kNameLength; ++c) {
        record.name[static_cast<std::size_t>(c)] =
            static_cast<char>(genes[static_cast<std::size_t>(kFirstNameGene + c)]);
    }
    return record;
}

GeneRanges geneRanges(const Catalogue& catalogue) {
    GeneRanges ranges;
    // The name genes 192..207 also take their ranges from the catalogue.
    for (int j = 0; j < kGeneCount; ++j) {
        ranges.minimum[static_cast<std::size_t>(j)] = catalogue.minimum(j);
        ranges.maximum[static_cast<std::size_t>(j)] = catalogue.maximum(j);
    }
    return ranges;
}

} // namespace veltrix
