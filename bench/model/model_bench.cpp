// The parameter tree relabels every leaf when a patch is loaded or randomized, so a whole patch's
// labels and a randomization are what a user waits for; a morph step blends a whole patch and a
// Breed window makes 16 children at once.
#include "model/param_catalogue.h"
#include "model/patch_bank.h"
#include "model/patch_blend.h"
#include "model/patch_breed.h"
#include "model/randomizer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FormatLabelAllRows(benchmark::State& state) {
    const ParamCatalogue catalogue;
    PatchBank bank;
    bank.LoadFactory();
    const std::uint8_t* patch = bank.At(0).data.data();
    for (auto _ : state) {
        for (int i = 0; i < ParamCatalogue::kRows; ++i) {
            benchmark::DoNotOptimize(catalogue.FormatLabel(i, patch));
        }
    }
    state.SetItemsProcessed(state.iterations() * ParamCatalogue::kRows);
}
BENCHMARK(BM_FormatLabelAllRows);

void BM_RandomizePatch(benchmark::State& state) {
    const ParamCatalogue catalogue;
    RandomGenerator generator;
    std::uint8_t patch[kPatchSize];
    for (auto _ : state) {
        RandomizePatch(catalogue, generator, patch);
        benchmark::DoNotOptimize(patch);
    }
}
BENCHMARK(BM_RandomizePatch);

// Two factory patches, as a musician would morph or breed them.
std::array<d50::PatchData, 2> FactoryPair() {
    PatchBank bank;
    bank.LoadFactory();
    return {bank.At(0).data, bank.At(20).data};
}

void BM_BlendPatches(benchmark::State& state) {
    const std::array<d50::PatchData, 2> pair = FactoryPair();
    int percent = 0;
    for (auto _ : state) {
        percent = (percent + 1) % 101;
        benchmark::DoNotOptimize(BlendPatches(pair[0], pair[1], percent / 100.0, ParamGroupSet{}));
    }
}
BENCHMARK(BM_BlendPatches);

void BM_BreedGenerationOf16(benchmark::State& state) {
    const std::array<d50::PatchData, 2> pair = FactoryPair();
    BreedOptions options;
    options.amount = 50;
    options.locks = ParamGroupSet{};
    for (auto _ : state) {
        ++options.seed;
        benchmark::DoNotOptimize(BreedChildren(pair, options));
    }
    state.SetItemsProcessed(state.iterations() * options.children);
}
BENCHMARK(BM_BreedGenerationOf16)->Unit(benchmark::kMicrosecond);

void BM_CatalogueConstruction(benchmark::State& state) {
    for (auto _ : state) {
        ParamCatalogue catalogue;
        benchmark::DoNotOptimize(catalogue);
    }
}
BENCHMARK(BM_CatalogueConstruction);

} // namespace
