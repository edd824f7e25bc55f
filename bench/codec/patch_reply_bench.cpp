// Waiting for the D50's temporary patch while other instruments flood the input with their own
// System Exclusive: what Get Patch costs when its answer comes after n foreign messages, each
// arriving on its own as the engine hands them over.
#include "codec/d50_memory.h"
#include "codec/dt1_codec.h"
#include "codec/patch_reply_receiver.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void GetPatchAfterForeignFlood(benchmark::State& state) {
    const auto floodCount = static_cast<std::size_t>(state.range(0));
    // A sampler's dump packet: as long as a D50 packet, of another maker.
    Bytes foreign(dt1::kPacketSize, 0x11);
    foreign.front() = midi_status::kSysExStart;
    foreign[1] = 0x47;
    foreign.back() = midi_status::kSysExEnd;
    Bytes patch(kPatchSize);
    for (std::size_t i = 0; i < patch.size(); ++i) {
        patch[i] = static_cast<std::uint8_t>(i & 0x7F);
    }
    const Bytes answer = dt1::Packetize(patch.data(), patch.size(), 0, 0);
    const std::span<const std::uint8_t> answerBytes(answer);
    for (auto _ : state) {
        d50::PatchReplyReceiver receiver;
        for (std::size_t i = 0; i < floodCount; ++i) {
            receiver.Take(foreign);
        }
        receiver.Take(answerBytes.first(dt1::kPacketSize));
        if (receiver.Take(answerBytes.subspan(dt1::kPacketSize)) !=
            d50::PatchReplyReceiver::State::Whole) {
            state.SkipWithError("the answer was not taken");
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(floodCount));
}
BENCHMARK(GetPatchAfterForeignFlood)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond);

} // namespace
