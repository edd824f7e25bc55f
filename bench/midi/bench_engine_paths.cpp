// What the engine's own threads pay on their hot paths: queuing one DT1 packet (every edit the
// streamer sends), a chain of packets leaving the output, and a note-on through the remote
// control router while the toggle key is held.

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

constexpr ReceiverHandle kRemote = 3;

struct OpenEngine {
    LoopbackBackend backend;
    NullPoster poster;
    MidiEngine engine{backend, poster};

    OpenEngine() {
        engine.ApplyOptions(MidiOptions{}); // packet delay 0, toggle 96, patch up 95
        engine.SuspendStreaming();          // only what the benchmark sends goes out
        engine.Open();
    }
};

// Send on the caller's thread: packetize, address it to the configured device ID, queue it.
// The ring is emptied by reopening, outside the timing, before it can fill.
void BM_QueueOnePacket(benchmark::State& state) {
    OpenEngine open;
    const std::uint8_t value = 0x40;
    int queued = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(open.engine.Send(kNoReceiver, &value, 1, 200));
        if (++queued == MidiEngine::kRingSize / 2) {
            state.PauseTiming();
            open.engine.Open();
            queued = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_QueueOnePacket);

// Sixteen one-byte packets from the first queued to the last handed to the backend: wire time
// and the 1 ms pause after each dominate; what the output thread adds shows above 16 x 1.32 ms.
void BM_ChainOfSixteenPackets(benchmark::State& state) {
    OpenEngine open;
    const std::array<std::uint8_t, 16> bytes{};
    for (auto _ : state) {
        open.backend.ClearSent();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            open.engine.Send(kNoReceiver, &bytes[i], 1, static_cast<std::uint32_t>(i * 2));
        }
        open.backend.WaitForSent(bytes.size());
    }
}
BENCHMARK(BM_ChainOfSixteenPackets)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A note-on through the router on the input thread, with the toggle held and a remote target:
// the path every remote-control key takes.
void BM_NoteOnThroughRouter(benchmark::State& state) {
    OpenEngine open;
    open.engine.SetRemoteTarget(kRemote);
    const std::array<std::uint8_t, 3> toggle{0x90, 96, 100};
    open.backend.DeliverInput(toggle.data(), toggle.size());
    const std::array<std::uint8_t, 3> patchUp{0x90, 95, 100};
    for (auto _ : state) {
        open.backend.DeliverInput(patchUp.data(), patchUp.size());
    }
}
BENCHMARK(BM_NoteOnThroughRouter);

} // namespace
