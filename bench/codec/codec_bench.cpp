// A whole bank through the codec: what saving, loading, uploading and checking a bank cost.
#include "codec/dt1_codec.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<std::uint8_t> BankImage() {
    std::vector<std::uint8_t> image(dt1::kBankImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        // The mask keeps each value in 0..127, since System Exclusive data bytes carry seven bits.
        // i * 31 alone repeats every 128 bytes, so blocks of 448 bytes two apart would be
        // identical; adding i / 448 makes them differ: byte 0 is 0, byte 448 is 65 and byte 896 is
        // 2.
        image[i] = static_cast<std::uint8_t>((i * 31 + i / 448) & 0x7F);
    }
    return image;
}

void PacketizeBank(benchmark::State& state) {
    const auto image = BankImage();
    for (auto _ : state) {
        auto stream = dt1::Packetize(image.data(), image.size(), 0, dt1::kInternalMemoryAddress);
        benchmark::DoNotOptimize(stream.data());
    }
    // The rate counts image bytes, not the packet bytes produced, so it is not on the same basis
    // as ParseBankDump's, which counts the stream.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(image.size()));
}
BENCHMARK(PacketizeBank);

void ParseBankDump(benchmark::State& state) {
    const auto image = BankImage();
    const auto stream = dt1::Packetize(image.data(), image.size(), 0, dt1::kInternalMemoryAddress);
    // Allocated once and overwritten by each pass, so the timing leaves this allocation out.
    std::vector<std::uint8_t> parsed(dt1::kBankImageSize);
    for (auto _ : state) {
        dt1::ParseDump(stream.data(), stream.size(), parsed.data());
        benchmark::DoNotOptimize(parsed.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(ParseBankDump);

void PacketizeAndParseBank(benchmark::State& state) {
    const auto image = BankImage();
    std::vector<std::uint8_t> parsed(dt1::kBankImageSize);
    for (auto _ : state) {
        // Built anew in each pass, so the time covers packetizing, the stream's allocation and
        // release, and parsing.
        const auto stream =
            dt1::Packetize(image.data(), image.size(), 0, dt1::kInternalMemoryAddress);
        dt1::ParseDump(stream.data(), stream.size(), parsed.data());
        benchmark::DoNotOptimize(parsed.data());
    }
}
BENCHMARK(PacketizeAndParseBank);

void CheckBankDump(benchmark::State& state) {
    const auto image = BankImage();
    // Packetized before the loop, so only the check is timed.
    const auto stream = dt1::Packetize(image.data(), image.size(), 0, dt1::kInternalMemoryAddress);
    for (auto _ : state) {
        auto faults = dt1::CheckStream(stream, dt1::kInternalMemoryAddress);
        benchmark::DoNotOptimize(faults.data());
    }
}
BENCHMARK(CheckBankDump);

} // namespace
