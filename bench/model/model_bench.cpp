// The parameter tree relabels every leaf when a patch is loaded or randomized, so a whole patch's
// labels and a randomization are what a user waits for.
#include "model/param_catalogue.h"
#include "model/patch_bank.h"
#include "model/randomizer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FormatLabelAllRows(benchmark::State& state) {
    const ParamCatalogue catalogue;
    PatchBank bank;
    bank.LoadFactory();
    const std::uint8_t* patch = bank.At(0).data.data();
    for (auto _ : state) {
        for (int i = 0; i < ParamCatalogue::kRows; ++i)
            benchmark::DoNotOptimize(catalogue.FormatLabel(i, patch));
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

void BM_CatalogueConstruction(benchmark::State& state) {
    for (auto _ : state) {
        ParamCatalogue catalogue;
        benchmark::DoNotOptimize(catalogue);
    }
}
BENCHMARK(BM_CatalogueConstruction);

} // namespace
