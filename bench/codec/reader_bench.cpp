// Reading D50 data by what each packet says: a bank dump as saved, a bank inside a 1 MB MIDI file
// among a sequence's other events (what opening or importing such a file costs), and 64 MiB of
// the smallest packets (the most work per byte a hostile file can ask for).
#include "codec/d50_reader.h"
#include "codec/dt1_codec.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BankDump() {
    Bytes image(dt1::kBankImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>((i * 31 + i / 448) & 0x7F);
    }
    return dt1::Packetize(image.data(), image.size(), 0, dt1::kInternalMemoryAddress);
}

void AppendQuantity(Bytes& out, std::size_t value) {
    Bytes digits{static_cast<std::uint8_t>(value & 0x7F)};
    for (value >>= 7; value > 0; value >>= 7) {
        digits.insert(digits.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    }
    out.insert(out.end(), digits.begin(), digits.end());
}

// One track: notes up to the middle, the bank's packets as F0 events, notes to about 1 MB.
Bytes MidiFileWithBank() {
    const Bytes dump = BankDump();
    Bytes track;
    const auto notes = [&track](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            track.insert(track.end(), {0x10, 0x90, static_cast<std::uint8_t>(40 + i % 40), 0x64,
                                       0x10, 0x80, static_cast<std::uint8_t>(40 + i % 40), 0x00});
        }
    };
    notes(60000);
    for (std::size_t at = 0; at < dump.size(); at += dt1::kPacketSize) {
        const std::size_t size = std::min(dt1::kPacketSize, dump.size() - at);
        track.push_back(0x00);
        track.push_back(0xF0);
        AppendQuantity(track, size - 1);
        track.insert(track.end(), dump.begin() + static_cast<std::ptrdiff_t>(at + 1),
                     dump.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
    notes(60000);
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const auto length = static_cast<std::uint32_t>(track.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        file.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// 64 MiB of one-byte packets at 00-00-00, each beginning a single patch that never arrives whole.
Bytes OneBytePackets() {
    const std::uint8_t data = 0x01;
    std::uint8_t packet[1 + dt1::kPacketOverhead];
    dt1::BuildPacket(&data, 1, 0, dt1::kTemporaryPatchAddress, packet);
    Bytes file;
    while (file.size() + sizeof packet <= (std::size_t{64} << 20)) {
        file.insert(file.end(), packet, packet + sizeof packet);
    }
    return file;
}

void Read(benchmark::State& state, const Bytes& bytes, int wholeSlots) {
    for (auto _ : state) {
        const d50::Contents contents = d50::Read(bytes);
        if (contents.WholeSlotCount() != wholeSlots) {
            state.SkipWithError("the bank did not read as expected");
        }
        benchmark::DoNotOptimize(contents.internal.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

void ReadBankDump(benchmark::State& state) {
    Read(state, BankDump(), 64);
}
BENCHMARK(ReadBankDump)->Unit(benchmark::kMicrosecond);

void ReadMidiFileWithBank(benchmark::State& state) {
    const Bytes file = MidiFileWithBank();
    state.counters["file_bytes"] = static_cast<double>(file.size());
    Read(state, file, 64);
}
BENCHMARK(ReadMidiFileWithBank)->Unit(benchmark::kMicrosecond);

void ReadOneBytePackets(benchmark::State& state) {
    Read(state, OneBytePackets(), 0);
}
BENCHMARK(ReadOneBytePackets)->Unit(benchmark::kMillisecond);

} // namespace
