// What an edit costs the UI thread: WriteEditBuffer of one byte (a slider step) and of a whole
// patch (focusing a bank row), on a closed engine and on an open one whose worker drains the
// buffer ten times a second.

#include "midi/backends/loopback/loopback_backend.h"
#include "midi/midi_engine.h"
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

class NullPoster : public MessagePoster {
public:
    void Post(ReceiverHandle, int, int) override {}
};

struct OpenEngine {
    LoopbackBackend backend;
    NullPoster poster;
    MidiEngine engine{backend, poster};

    OpenEngine() {
        MidiOptions options;
        options.updateFrequency = 10;
        engine.ApplyOptions(options);
        engine.Open();
    }
};

void BM_WriteEditBuffer_OneByte(benchmark::State& state) {
    LoopbackBackend backend;
    NullPoster poster;
    MidiEngine engine(backend, poster);
    std::uint8_t value = 0;
    for (auto _ : state) {
        value = static_cast<std::uint8_t>((value + 1) & 0x7F);
        benchmark::DoNotOptimize(engine.WriteEditBuffer(&value, 1, 200));
    }
}
BENCHMARK(BM_WriteEditBuffer_OneByte);

void BM_WriteEditBuffer_WholePatch(benchmark::State& state) {
    LoopbackBackend backend;
    NullPoster poster;
    MidiEngine engine(backend, poster);
    d50::PatchData patch{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.WriteEditBuffer(patch.data(), patch.size(), 0));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(patch.size()));
}
BENCHMARK(BM_WriteEditBuffer_WholePatch);

void BM_WriteEditBuffer_OneByte_Streaming(benchmark::State& state) {
    OpenEngine open;
    std::uint8_t value = 0;
    for (auto _ : state) {
        value = static_cast<std::uint8_t>((value + 1) & 0x7F);
        benchmark::DoNotOptimize(open.engine.WriteEditBuffer(&value, 1, 200));
    }
}
BENCHMARK(BM_WriteEditBuffer_OneByte_Streaming)->UseRealTime();

void BM_WriteEditBuffer_WholePatch_Streaming(benchmark::State& state) {
    OpenEngine open;
    d50::PatchData patch{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(open.engine.WriteEditBuffer(patch.data(), patch.size(), 0));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(patch.size()));
}
BENCHMARK(BM_WriteEditBuffer_WholePatch_Streaming)->UseRealTime();

} // namespace
