// The sound-design tools: breeding 128 kids by each rule, and the morpher's 101 Programs. Each
// must stay well under a millisecond, so a click answers at once.

#include <benchmark/benchmark.h>

#include "editors/random_source.h"
#include "instrument/catalogue.h"
#include "tools/genetics.h"
#include "tools/morpher.h"

namespace veltrix {
namespace {

// Sets every gene to the catalogue's minimum (top false) or maximum (top true), so the two parents
// differ in every gene by the widest span the catalogue allows.
ProgramRecord programOf(const Catalogue& catalogue, bool top) {
    GeneVector genes{};
    for (int j = 0; j < kGeneCount; ++j) {
        genes[static_cast<std::size_t>(j)] = top ? catalogue.maximum(j) : catalogue.minimum(j);
    }
    return recordFromGenes(genes);
}

// The catalogue, parents, exclusions and source are made once, outside the timed loop, so only
// breed() is measured. The fixed seed 42 gives each run the same draws.
void breedKids(benchmark::State& state, BreedRule rule) {
    const Catalogue catalogue;
    const ProgramRecord mother = programOf(catalogue, false);
    const ProgramRecord father = programOf(catalogue, true);
    Exclusions excluded;
    excluded.set(0);
    SeededRandomSource random(42);
    Offspring kids;
    for (auto _ : state) {
        breed(rule, &mother, &father, excluded, catalogue, random, kids);
        // Marks the kids' storage as used so the compiler cannot drop the breeding.
        benchmark::DoNotOptimize(kids.data());
    }
}

void BM_BreedMix(benchmark::State& state) {
    breedKids(state, BreedRule::Mix);
}
void BM_BreedMorph(benchmark::State& state) {
    breedKids(state, BreedRule::Morph);
}
void BM_BreedMutate(benchmark::State& state) {
    breedKids(state, BreedRule::Mutate);
}
void BM_BreedRandom(benchmark::State& state) {
    breedKids(state, BreedRule::Random);
}
BENCHMARK(BM_BreedMix)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BreedMorph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BreedMutate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BreedRandom)->Unit(benchmark::kMicrosecond);

// Base and target again span each gene from minimum to maximum. Only recompute() is timed, and
// entry(50) is read so its result counts as used.
void BM_MorphPrecompute(benchmark::State& state) {
    const Catalogue catalogue;
    const ProgramRecord base = programOf(catalogue, false);
    Morpher morpher;
    morpher.setBase(base.data, base.name);
    morpher.setTarget(programOf(catalogue, true));
    morpher.setOption(kPreserveSequencer, true);
    for (auto _ : state) {
        morpher.recompute(catalogue);
        benchmark::DoNotOptimize(&morpher.entry(50));
    }
}
BENCHMARK(BM_MorphPrecompute)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace veltrix
