// What `vexal-cli check` costs on broken D50 data: files of damaged one-byte packets at 00-00-00,
// each beginning a single patch of its own, in growing sizes. The time per byte should not grow
// with the file.
#include "codec/dt1_codec.h"
#include "tools/cli/file_check.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<std::uint8_t> DamagedSinglePackets(std::size_t size) {
    const std::uint8_t data = 0x01;
    std::uint8_t packet[1 + dt1::kPacketOverhead];
    dt1::BuildPacket(&data, 1, 0, dt1::kTemporaryPatchAddress, packet);
    packet[sizeof packet - 2] ^= 0x01;
    std::vector<std::uint8_t> file;
    while (file.size() + sizeof packet <= size) {
        file.insert(file.end(), packet, packet + sizeof packet);
    }
    return file;
}

void CheckDamagedPackets(benchmark::State& state) {
    const auto file = DamagedSinglePackets(static_cast<std::size_t>(state.range(0)) << 10);
    for (auto _ : state) {
        const FileCheckReport report = CheckFile(file);
        benchmark::DoNotOptimize(report.faults);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(file.size()));
}
BENCHMARK(CheckDamagedPackets)->Arg(800)->Arg(3200)->Arg(65536)->Unit(benchmark::kMillisecond);

} // namespace
