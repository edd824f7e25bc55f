// What the reader holds while it reads 64 MiB of hostile or plentiful data, measured through
// this program's own operator new (tests/codec/allocation_meter): broken and empty messages are
// counted, not kept, and what is kept is never more than a small multiple of the input.
#include "codec/d50_memory.h"
#include "codec/d50_reader.h"
#include "codec/dt1_codec.h"
#include "tests/codec/allocation_meter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::size_t kFileSize = std::size_t{64} << 20;
// What may be held for input that holds no whole patch, however long.
constexpr std::size_t kBroken = std::size_t{1} << 20;
constexpr std::size_t kOneBytePackets = kFileSize / 11; // each 11 bytes long

// A packet of count bytes at address repeated to fill kFileSize, the last one cut off.
Bytes Repeated(std::size_t count, std::uint32_t address, bool damaged) {
    Bytes data(count);
    for (std::size_t i = 0; i < count; ++i) {
        data[i] = static_cast<std::uint8_t>((i * 13) & 0x7F);
    }
    Bytes packet(count + dt1::kPacketOverhead);
    dt1::BuildPacket(data.data(), count, 0, address, packet.data());
    if (damaged) {
        packet[packet.size() - 2] ^= 0x01;
    }
    Bytes file;
    file.reserve(kFileSize);
    while (file.size() + packet.size() <= kFileSize) {
        file.insert(file.end(), packet.begin(), packet.end());
    }
    return file;
}

// One-byte packets at 02-00-00 whose byte alternates, so each lands on a byte the one before
// it brought and begins another dump of the internal memory.
Bytes AlternatingDumps() {
    std::array<Bytes, 2> packets;
    for (std::uint8_t value = 0; value < 2; ++value) {
        packets[value].resize(1 + dt1::kPacketOverhead);
        dt1::BuildPacket(&value, 1, 0, dt1::kInternalMemoryAddress, packets[value].data());
    }
    Bytes file;
    file.reserve(kFileSize);
    for (std::size_t k = 0; file.size() + packets[0].size() <= kFileSize; ++k) {
        file.insert(file.end(), packets[k % 2].begin(), packets[k % 2].end());
    }
    return file;
}

struct Case {
    const char* what;
    std::function<Bytes()> make;
    std::size_t allowed; // the most the reader may hold at once
    std::function<void(const d50::Contents&)> expect;
};

} // namespace

TEST(ReaderMemory, StaysWithinASmallMultipleOfTheInputWhateverItHolds) {
    const Case cases[] = {
        {"one-byte packets at 00-00-00, each beginning a single patch",
         [] { return Repeated(1, dt1::kTemporaryPatchAddress, false); }, kBroken,
         [](const d50::Contents& c) {
             EXPECT_EQ(c.temporaryPatchCount, kOneBytePackets);
             EXPECT_EQ(c.PatchCount(), 0);
             EXPECT_EQ(c.UnfinishedCount(), kOneBytePackets);
         }},
        {"the same with wrong checksums", [] { return Repeated(1, 0, true); }, kBroken,
         [](const d50::Contents& c) {
             EXPECT_EQ(c.damagedCount, kOneBytePackets);
             EXPECT_EQ(c.damaged.size(), d50::kDamagedPacketsListed);
             EXPECT_EQ(c.damagedTemporaryCount, kOneBytePackets);
         }},
        {"nothing but F0 bytes", [] { return Bytes(kFileSize, 0xF0); }, kBroken,
         [](const d50::Contents& c) {
             EXPECT_EQ(c.skippedMessages, kFileSize);
             EXPECT_EQ(c.PatchCount(), 0);
         }},
        {"one-byte packets at 02-00-00, each beginning a dump of the memory", AlternatingDumps,
         kBroken,
         [](const d50::Contents& c) {
             EXPECT_EQ(c.internalDumps, kOneBytePackets);
             EXPECT_TRUE(c.laterDumps.empty());
             EXPECT_EQ(c.laterIncomplete, kOneBytePackets - 1);
             EXPECT_EQ(c.PatchCount(), 0);
         }},
        // Whole single patches are the user's sounds: every one is kept.
        {"whole single patches", [] { return Repeated(kPatchSize, 0, false); }, 3 * kFileSize,
         [](const d50::Contents& c) {
             EXPECT_EQ(c.WholeTemporaryCount(), static_cast<int>(kFileSize / 458));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = c.make();
        const std::size_t before = allocation_meter::Live();
        allocation_meter::ResetPeak();
        std::optional<d50::Contents> contents;
        try {
            // Beyond the allowance the reader fails here instead of taking the machine's memory.
            const allocation_meter::ScopedLimit limit(before + c.allowed);
            contents = d50::Read(file);
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "the reader asked for more than " << c.allowed << " bytes";
            continue;
        }
        EXPECT_LE(allocation_meter::Peak() - before, c.allowed);
        c.expect(*contents);
    }
}
