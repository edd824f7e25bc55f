#include "codec/d50_memory.h"
#include "codec/d50_reader.h"

#include "codec/dt1_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;

namespace {

// A bank image whose every patch differs from its neighbours, so a shifted byte shows.
Bytes BankImage() {
    Bytes image(dt1::kBankImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>((i * 7 + i / kPatchSize) & 0x7F);
    }
    return image;
}

// The packets of data at address, size bytes each, with device ID id and command command.
std::vector<Bytes> Packets(const Bytes& data, std::uint32_t address, std::size_t size,
                           std::uint8_t id = 0, std::uint8_t command = dt1::kCommandDt1) {
    std::vector<Bytes> packets;
    for (std::size_t at = 0; at < data.size(); at += size) {
        const std::size_t count = std::min(size, data.size() - at);
        Bytes packet(count + dt1::kPacketOverhead);
        dt1::BuildPacket(data.data() + at, count, id, address + static_cast<std::uint32_t>(at),
                         packet.data());
        packet[4] = command;
        packets.push_back(std::move(packet));
    }
    return packets;
}

Bytes Join(const std::vector<Bytes>& packets) {
    Bytes stream;
    for (const Bytes& packet : packets) {
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    return stream;
}

void ExpectWholeBank(const d50::Contents& contents, const Bytes& image) {
    EXPECT_EQ(contents.WholeSlotCount(), 64);
    EXPECT_TRUE(contents.reverbComplete);
    EXPECT_TRUE(contents.damaged.empty());
    EXPECT_EQ(contents.internal, image);
    EXPECT_TRUE(contents.incompleteSlots.empty());
}

} // namespace

TEST(D50Reader, ReadsABankInAnyPacketSizeOrderAndDeviceId) {
    const Bytes image = BankImage();
    ExpectWholeBank(
        d50::Read(dt1::Packetize(image.data(), image.size(), 0, dt1::kInternalMemoryAddress)),
        image);

    std::vector<Bytes> packets = Packets(image, dt1::kInternalMemoryAddress, 128, 0x05);
    std::reverse(packets.begin(), packets.end());
    std::swap(packets[3], packets[200]);
    packets.push_back(packets[10]); // a repeat changes nothing
    const d50::Contents contents = d50::Read(Join(packets));
    ExpectWholeBank(contents, image);
    EXPECT_EQ(contents.packets, 272u);
}

TEST(D50Reader, ReadsTheHandshakeDataAndPassesOverItsControlMessages) {
    const Bytes image = BankImage();
    const Bytes wsd{0xF0, 0x41, 0x00, 0x14, 0x40, 0x02, 0x00, 0x00, 0x02, 0x0F, 0x00, 0x6F, 0xF7};
    const Bytes ack{0xF0, 0x41, 0x00, 0x14, 0x43, 0xF7};
    const Bytes eod{0xF0, 0x41, 0x00, 0x14, 0x45, 0xF7};
    std::vector<Bytes> stream{wsd};
    for (const Bytes& packet : Packets(image, dt1::kInternalMemoryAddress, 256, 0, 0x42)) {
        stream.push_back(packet);
        stream.push_back(ack);
    }
    stream.push_back(eod);
    const d50::Contents contents = d50::Read(Join(stream));
    ExpectWholeBank(contents, image);
    EXPECT_EQ(contents.skippedMessages, 2u + 136u);
}

TEST(D50Reader, ReadsABankInsideAMidiFileAmongOtherEvents) {
    const Bytes image = BankImage();
    Bytes track{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 0x3C, 0x64};
    for (const Bytes& packet : Packets(image, dt1::kInternalMemoryAddress, 256)) {
        // Each packet as an F0 event: the length (two bytes as a variable-length quantity)
        // counts what follows the F0.
        const std::size_t length = packet.size() - 1;
        track.insert(track.end(), {0x00, 0xF0, static_cast<std::uint8_t>(0x80 | (length >> 7)),
                                   static_cast<std::uint8_t>(length & 0x7F)});
        track.insert(track.end(), packet.begin() + 1, packet.end());
        // Notes between them: the System Exclusive event ended the running status, so the
        // first names its status again and the second runs on it.
        track.insert(track.end(), {0x00, 0x80, 0x3C, 0x00, 0x00, 0x3E, 0x00});
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6,    0,    1,    0,    2,   0x01, 0xE0, 'M',
               'T', 'r', 'k', 0,   0, 0, 4, 0x00, 0xFF, 0x2F, 0x00, 'M', 'T',  'r',  'k'};
    const auto length = static_cast<std::uint32_t>(track.size());
    file.insert(file.end(),
                {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
                 static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
    file.insert(file.end(), track.begin(), track.end());
    const d50::Contents contents = d50::Read(file);
    EXPECT_TRUE(contents.midiFile);
    EXPECT_FALSE(contents.malformedMidiFile);
    ExpectWholeBank(contents, image);
}

TEST(D50Reader, OtherMakersAndModelsBetweenThePacketsAreSkipped) {
    const Bytes image = BankImage();
    std::vector<Bytes> stream;
    for (const Bytes& packet : Packets(image, dt1::kInternalMemoryAddress, 256)) {
        stream.push_back(packet);
        stream.push_back({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}); // another maker
        stream.push_back({0xF0, 0x41, 0x10, 0x16, 0x12, 0x00, 0x00, 0x00, 0x01, 0x7F, 0xF7});
    }
    const d50::Contents contents = d50::Read(Join(stream));
    ExpectWholeBank(contents, image);
    EXPECT_EQ(contents.skippedMessages, 272u);
}

TEST(D50Reader, ADamagedPacketSpoilsOnlyThePatchesItTouches) {
    const Bytes image = BankImage();
    std::vector<Bytes> packets = Packets(image, dt1::kInternalMemoryAddress, 256);
    packets[10][20] ^= 0x01; // bytes 2560..2815 of the image: patches 5 and 6
    packets[135].erase(packets[135].end() - 5, packets[135].end()); // the reverb breaks off
    Bytes stream = Join(packets);
    const d50::Contents contents = d50::Read(stream);
    EXPECT_EQ(contents.WholeSlotCount(), 62);
    EXPECT_FALSE(contents.slotWhole[5]);
    EXPECT_FALSE(contents.slotWhole[6]);
    EXPECT_THAT(contents.incompleteSlots, ElementsAre(5, 6));
    EXPECT_FALSE(contents.reverbComplete);
    ASSERT_EQ(contents.damaged.size(), 2u);
    EXPECT_EQ(contents.damaged[0].offset, 10u * dt1::kPacketSize);
    EXPECT_EQ(contents.damaged[0].address, dt1::kInternalMemoryAddress + 2560);
    EXPECT_THAT(contents.damaged[0].touchedSlots, ElementsAre(5, 6));
    EXPECT_TRUE(contents.damaged[1].touchesReverb);
    EXPECT_EQ(d50::AddressText(*contents.damaged[0].address), "02-14-00");
    // Nothing after the damaged packet moved.
    const d50::PatchData slot7 = contents.Slot(7);
    EXPECT_TRUE(std::equal(image.begin() + 7 * 448, image.begin() + 8 * 448, slot7.begin()));
}

TEST(D50Reader, AMissingPacketLeavesItsPatchesIncomplete) {
    const Bytes image = BankImage();
    std::vector<Bytes> packets = Packets(image, dt1::kInternalMemoryAddress, 256);
    packets.erase(packets.begin() + 3); // bytes 768..1023: patches 1 and 2
    const d50::Contents contents = d50::Read(Join(packets));
    EXPECT_EQ(contents.WholeSlotCount(), 62);
    EXPECT_THAT(contents.incompleteSlots, ElementsAre(1, 2));
    EXPECT_TRUE(contents.damaged.empty());
    EXPECT_TRUE(contents.reverbComplete);
}

TEST(D50Reader, SinglePatchDumpsAreTemporaryPatchesInTheirOrder) {
    const Bytes image = BankImage();
    std::vector<Bytes> stream;
    for (int slot : {4, 0, 9}) {
        const Bytes patch(image.begin() + slot * 448, image.begin() + (slot + 1) * 448);
        const Bytes packets = dt1::Packetize(patch.data(), patch.size(), 0, 0);
        stream.push_back(packets);
    }
    stream[1][30] ^= 0x10; // the second patch's first packet is damaged
    const d50::Contents contents = d50::Read(Join(stream));
    EXPECT_EQ(contents.temporaryPatchCount, 3u);
    EXPECT_EQ(contents.damagedTemporaryCount, 1u);
    ASSERT_EQ(contents.wholeTemporaryPatches.size(), 2u);
    EXPECT_EQ(contents.wholeTemporaryPatches[0].position, 0u);
    EXPECT_EQ(contents.wholeTemporaryPatches[1].position, 2u);
    EXPECT_TRUE(std::equal(image.begin() + 4 * 448, image.begin() + 5 * 448,
                           contents.wholeTemporaryPatches[0].bytes.begin()));
    EXPECT_TRUE(std::equal(image.begin() + 9 * 448, image.begin() + 10 * 448,
                           contents.wholeTemporaryPatches[1].bytes.begin()));
    EXPECT_THAT(contents.damaged.at(0).temporaryPatches, ElementsAre(1u));
    EXPECT_EQ(contents.PatchCount(), 2);
    EXPECT_EQ(contents.WholeSlotCount(), 0);
    EXPECT_EQ(contents.UnfinishedCount(), 0u);
}

// A stream of nothing but damaged packets is counted in full and described only at its start,
// and what each spoiled is still known without the descriptions.
TEST(D50Reader, DamagedPacketsBeyondTheListedOnesAreCountedAndStillSpoil) {
    const Bytes image = BankImage();
    std::vector<Bytes> stream;
    for (std::size_t i = 0; i < d50::kDamagedPacketsListed; ++i) {
        stream.push_back(Packets(Bytes(1, 0x01), dt1::kTemporaryPatchAddress, 1).front());
        stream.back()[9] ^= 0x01;
    }
    std::vector<Bytes> bank = Packets(image, dt1::kInternalMemoryAddress, 256);
    bank[10][30] ^= 0x01;          // bytes 2560..2815: patches 5 and 6 of the image
    bank.erase(bank.begin() + 40); // bytes 10240..10495: patches 23 and 24, missing
    stream.insert(stream.end(), bank.begin(), bank.end());
    const d50::Contents contents = d50::Read(Join(stream));
    EXPECT_EQ(contents.damagedCount, d50::kDamagedPacketsListed + 1);
    EXPECT_EQ(contents.damaged.size(), d50::kDamagedPacketsListed);
    EXPECT_EQ(contents.temporaryPatchCount, d50::kDamagedPacketsListed);
    EXPECT_EQ(contents.damagedTemporaryCount, d50::kDamagedPacketsListed);
    EXPECT_TRUE(contents.wholeTemporaryPatches.empty());
    EXPECT_THAT(contents.incompleteSlots, ElementsAre(5, 6, 22, 23));
    EXPECT_TRUE(contents.slotDamaged[5] && contents.slotDamaged[6]);
    EXPECT_FALSE(contents.slotDamaged[22] || contents.slotDamaged[23]);
    EXPECT_EQ(contents.UnfinishedCount(), 2u); // the two that lost a packet
    EXPECT_EQ(contents.WholeSlotCount(), 60);
}

TEST(D50Reader, AStreamWithoutD50DataHoldsNoPatches) {
    const Bytes other{0x90, 0x40, 0x7F, 0xF0, 0x43, 0x10, 0x4C, 0xF7, 'M', 'T', 'h', 'd'};
    const d50::Contents contents = d50::Read(other);
    EXPECT_EQ(contents.PatchCount(), 0);
    EXPECT_TRUE(contents.damaged.empty());
    EXPECT_EQ(contents.packets, 0u);
    EXPECT_EQ(d50::Read({}).PatchCount(), 0);
}

TEST(D50Reader, TwoDumpsOfTheMemoryKeepTheFirstAndTheSecondsWholePatches) {
    const Bytes first = BankImage();
    Bytes second = first;
    for (std::size_t i = 0; i < second.size(); ++i) {
        second[i] = static_cast<std::uint8_t>((second[i] + 1) & 0x7F);
    }
    std::vector<Bytes> secondPackets = Packets(second, dt1::kInternalMemoryAddress, 256);
    secondPackets.erase(secondPackets.begin() + 3); // patches 1 and 2 of the second incomplete
    const Bytes firstDump = Join(Packets(first, dt1::kInternalMemoryAddress, 256));
    Bytes stream = firstDump;
    const Bytes secondDump = Join(secondPackets);
    stream.insert(stream.end(), secondDump.begin(), secondDump.end());

    const d50::Contents contents = d50::Read(stream);
    ExpectWholeBank(contents, first);
    EXPECT_EQ(contents.internalDumps, 2u);
    EXPECT_EQ(contents.secondDumpOffset, firstDump.size());
    ASSERT_EQ(contents.laterDumps.size(), 1u);
    const std::vector<d50::SlotPatch>& later = contents.laterDumps[0].wholePatches;
    ASSERT_EQ(later.size(), 62u);
    EXPECT_EQ(later[0].slot, 0);
    EXPECT_EQ(later[1].slot, 3);
    EXPECT_TRUE(
        std::equal(second.begin() + 3 * 448, second.begin() + 4 * 448, later[1].bytes.begin()));
    EXPECT_EQ(contents.laterIncomplete, 2u);
    EXPECT_EQ(contents.UnfinishedCount(), 2u);
    EXPECT_EQ(contents.PatchCount(), 64 + 62);
}

// A damaged packet of a later dump names none of the first dump's slots, nor its reverb part:
// those say what the bank that opens holds, which the later dump does not touch.
TEST(D50Reader, ADamagedPacketOfALaterDumpLeavesTheFirstDumpsSlotsWhole) {
    const Bytes first = BankImage();
    std::vector<Bytes> secondPackets = Packets(first, dt1::kInternalMemoryAddress, 256);
    secondPackets[5][secondPackets[5].size() - 2] ^= 0x01;         // slots 3 and 4 of the second
    secondPackets.back()[secondPackets.back().size() - 2] ^= 0x01; // its reverb part
    Bytes stream = Join(Packets(first, dt1::kInternalMemoryAddress, 256));
    const Bytes secondDump = Join(secondPackets);
    stream.insert(stream.end(), secondDump.begin(), secondDump.end());

    const d50::Contents contents = d50::Read(stream);
    EXPECT_EQ(contents.WholeSlotCount(), 64);
    EXPECT_EQ(contents.internal, first);
    EXPECT_TRUE(contents.incompleteSlots.empty());
    EXPECT_EQ(contents.internalDumps, 2u);
    ASSERT_EQ(contents.damaged.size(), 2u);
    for (const d50::DamagedPacket& damaged : contents.damaged) {
        EXPECT_TRUE(damaged.touchedSlots.empty());
        EXPECT_FALSE(damaged.touchesReverb);
    }
    EXPECT_TRUE(contents.reverbComplete);
}

TEST(D50Reader, APacketThatRepeatsTheOneBeforeItBeginsNoFurtherDump) {
    const Bytes image = BankImage();
    std::vector<Bytes> echoed;
    for (const Bytes& packet : Packets(image, dt1::kInternalMemoryAddress, 256)) {
        echoed.push_back(packet); // as a MIDI loop doubles every message
        echoed.push_back(packet);
    }
    const d50::Contents contents = d50::Read(Join(echoed));
    ExpectWholeBank(contents, image);
    EXPECT_EQ(contents.internalDumps, 1u);
}

TEST(D50Reader, ReadsPacketsOfAnyDeviceIdAndSaysWhichCame) {
    const Bytes image = BankImage();
    for (const std::uint8_t id : {0x00, 0x10, 0x7F}) {
        SCOPED_TRACE(int{id});
        const d50::Contents contents =
            d50::Read(dt1::Packetize(image.data(), image.size(), id, dt1::kInternalMemoryAddress));
        ExpectWholeBank(contents, image);
        EXPECT_EQ(contents.deviceIds.count(), 1u);
        EXPECT_TRUE(contents.deviceIds.test(id));
    }
}

TEST(D50Reader, ReadsHexTextAsTheBytesItSpells) {
    const Bytes image = BankImage();
    const Bytes patch(image.begin(), image.begin() + 448);
    const Bytes packets = dt1::Packetize(patch.data(), patch.size(), 0, 0);
    std::string text = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < packets.size(); ++i) {
        static const char kDigits[] = "0123456789ABCDEF";
        const bool lower = i % 3 == 0;
        text += static_cast<char>(lower ? std::tolower(kDigits[packets[i] >> 4])
                                        : kDigits[packets[i] >> 4]);
        text += kDigits[packets[i] & 0x0F];
        text += i % 16 == 15 ? "\r\n" : (i % 5 == 0 ? "\t" : " ");
    }
    const d50::Contents contents = d50::Read(Bytes(text.begin(), text.end()));
    EXPECT_TRUE(contents.hexText);
    ASSERT_EQ(contents.WholeTemporaryCount(), 1);
    EXPECT_TRUE(
        std::equal(patch.begin(), patch.end(), contents.wholeTemporaryPatches[0].bytes.begin()));

    // Text that is not hex pairs throughout is bytes like any other, and holds no D50 data.
    for (const std::string other : {"F0 41 00 14 12 0", "F0 4 1", "F0 41 G0", "F0,41"}) {
        SCOPED_TRACE(other);
        const d50::Contents read = d50::Read(Bytes(other.begin(), other.end()));
        EXPECT_FALSE(read.hexText);
        EXPECT_EQ(read.packets + read.damagedCount, 0u);
    }
}
