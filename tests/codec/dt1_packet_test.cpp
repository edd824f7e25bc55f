// A DT1 message on its own, as a D50 or a hardware programmer sends it: what is taken, and the
// fault of everything else.

#include "codec/dt1_codec.h"
#include "codec/dt1_packet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Dt1Packet, AnIntactPacketGivesItsDeviceAddressAndData) {
    const Bytes data{1, 2, 3};
    // 0x1BF is 447, sent as the digits 00 03 3F, so an address joined with eight bits per digit
    // would come out wrong.
    const Bytes packet = dt1::Packetize(data.data(), data.size(), 3, 0x1BF);
    const dt1::ParsedPacket parsed = dt1::ParsePacket(packet);
    ASSERT_EQ(parsed.fault, dt1::PacketFault::None);
    EXPECT_EQ(parsed.packet.deviceId, 3);
    EXPECT_EQ(parsed.packet.address, 0x1BFu);
    EXPECT_EQ(Bytes(parsed.packet.data.begin(), parsed.packet.data.end()), data);
}

TEST(Dt1Packet, EveryOtherMessageIsRefusedWithItsFault) {
    const Bytes one = dt1::Packetize(Bytes{5}.data(), 1, 0, 13);
    const Bytes full = dt1::Packetize(Bytes(256, 1).data(), 256, 0, 0);
    Bytes badChecksum = one;
    // The flipped byte stays within seven bits, so the checksum is the single thing wrong.
    badChecksum[badChecksum.size() - 2] ^= 1;
    Bytes eightBit = one;
    // 0x85 and the original 5 are equal modulo 128, so the checksum still matches and the top bit
    // alone must cause the refusal.
    eightBit[8] = 0x85;
    Bytes unended = one;
    unended.back() = 0x00;
    Bytes oversized = full;
    // The extra 1 also upsets the checksum, so expecting Malformed fixes that the length is judged
    // first.
    oversized.insert(oversized.begin() + 8, 1);
    // The checksum is right for the bare address, 0x0D + 0x73 = 0x80, which leaves the missing
    // data as the fault.
    const Bytes noData{0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x0D, 0x73, 0xF7};
    Bytes rq1 = one;
    rq1[4] = 0x11;
    Bytes otherModel = one;
    otherModel[3] = 0x16;
    struct Row {
        const char* name;
        Bytes message;
        dt1::PacketFault fault;
    };
    // A message cut short is Malformed once its header names a DT1 message of the D50, as the
    // five-byte row shows; with another command or model, or no bytes at all, it is NotDt1.
    const Row rows[] = {
        {"bad checksum", badChecksum, dt1::PacketFault::BadChecksum},
        {"eight-bit byte", eightBit, dt1::PacketFault::Malformed},
        {"no F7", unended, dt1::PacketFault::Malformed},
        {"257 data bytes", oversized, dt1::PacketFault::Malformed},
        {"no data", noData, dt1::PacketFault::Malformed},
        {"cut after its header", Bytes(one.begin(), one.begin() + 5), dt1::PacketFault::Malformed},
        {"RQ1", rq1, dt1::PacketFault::NotDt1},
        {"another model", otherModel, dt1::PacketFault::NotDt1},
        {"a note", Bytes{0x90, 60, 100}, dt1::PacketFault::NotDt1},
        {"empty", Bytes{}, dt1::PacketFault::NotDt1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(dt1::ParsePacket(row.message).fault, row.fault) << row.name;
    }
    // The counterpart to the 257-byte row: the full 256 data bytes are accepted, so the limit lies
    // between the two.
    EXPECT_EQ(dt1::ParsePacket(full).fault, dt1::PacketFault::None);
}

} // namespace
