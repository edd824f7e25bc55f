#include "codec/dt1_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Any 7-bit data, varied enough that a misplaced byte shows.
Bytes Pattern(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 37 + i / 256) & 0x7F);
    }
    return bytes;
}

} // namespace

TEST(BuildPacket, OneByteToTheTemporaryPatch) {
    const std::uint8_t data = 0x05;
    std::array<std::uint8_t, 11> packet{};
    dt1::BuildPacket(&data, 1, 0, 0, packet.data());
    EXPECT_THAT(packet,
                ElementsAre(0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x00, 0x05, 0x7B, 0xF7));
}

TEST(BuildPacket, DataWithTheTopBitSetGoesOutUnmasked) {
    const std::array<std::uint8_t, 2> data{0x80, 0xFF};
    std::array<std::uint8_t, 12> packet{};
    dt1::BuildPacket(data.data(), data.size(), 3, 0, packet.data());
    EXPECT_EQ(packet[2], 0x03);
    EXPECT_EQ(packet[8], 0x80);
    EXPECT_EQ(packet[9], 0xFF);
    EXPECT_EQ(packet[10], 0x01); // 0x80 + 0xFF = 0x17F, low seven bits 0x7F, complement 0x01
    EXPECT_EQ(packet[11], 0xF7);
}

struct AddressCase {
    std::uint32_t linear;
    std::uint8_t high, middle, low;
};

class AddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressTest, SplitsIntoSevenBitDigitsAndBack) {
    const auto& c = GetParam();
    const dt1::Address7 a = dt1::SplitAddress(c.linear);
    EXPECT_EQ(a.high, c.high);
    EXPECT_EQ(a.middle, c.middle);
    EXPECT_EQ(a.low, c.low);
    EXPECT_EQ(dt1::JoinAddress(c.high, c.middle, c.low), c.linear);
}

INSTANTIATE_TEST_SUITE_P(Dt1, AddressTest,
                         ::testing::Values(AddressCase{0, 0x00, 0x00, 0x00},
                                           AddressCase{200, 0x00, 0x01, 0x48},
                                           AddressCase{256, 0x00, 0x02, 0x00},
                                           AddressCase{447, 0x00, 0x03, 0x3F},
                                           AddressCase{32768, 0x02, 0x00, 0x00},
                                           AddressCase{32768 + 256, 0x02, 0x02, 0x00},
                                           AddressCase{32768 + 135 * 256, 0x04, 0x0E, 0x00},
                                           AddressCase{2097151, 0x7F, 0x7F, 0x7F}));

TEST(Checksum, AddressAndDataAndChecksumSumToZeroModulo128) {
    EXPECT_EQ(dt1::Checksum(std::array<std::uint8_t, 4>{0, 0, 0, 0x05}), 0x7B);
    EXPECT_EQ(dt1::Checksum(std::array<std::uint8_t, 3>{0, 0, 0}), 0x00);
    EXPECT_EQ(dt1::Checksum(std::array<std::uint8_t, 3>{0x00, 0x02, 0x00}), 0x7E);
    EXPECT_EQ(dt1::Checksum(std::array<std::uint8_t, 5>{0x7F, 0x7F, 0x7F, 0x7F, 0x04}), 0x00);
}

TEST(DeviceIdForChannel, ChannelMinusOneKeptWithinSevenBits) {
    EXPECT_EQ(dt1::DeviceIdForChannel(1), 0);
    EXPECT_EQ(dt1::DeviceIdForChannel(3), 2);
    EXPECT_EQ(dt1::DeviceIdForChannel(16), 15);
    EXPECT_EQ(dt1::DeviceIdForChannel(0), 0);
    EXPECT_EQ(dt1::DeviceIdForChannel(-1), 0);
    EXPECT_EQ(dt1::DeviceIdForChannel(17), 15);
    EXPECT_EQ(dt1::DeviceIdForChannel(1000), 15);
}

struct SizeCase {
    std::size_t dataBytes;
    std::size_t streamBytes;
};

class PacketizeSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PacketizeSizeTest, OutputLength) {
    const auto& c = GetParam();
    const Bytes data = Pattern(c.dataBytes);
    EXPECT_EQ(dt1::Packetize(data.data(), data.size(), 0, 0).size(), c.streamBytes);
    EXPECT_EQ(dt1::PacketizedSize(c.dataBytes), c.streamBytes);
}

INSTANTIATE_TEST_SUITE_P(Dt1, PacketizeSizeTest,
                         ::testing::Values(SizeCase{0, 0}, SizeCase{1, 11}, SizeCase{255, 265},
                                           SizeCase{256, 266}, SizeCase{257, 266 + 11},
                                           SizeCase{448, 468}, SizeCase{512, 532},
                                           SizeCase{34688, 36048}));

TEST(Packetize, ExactlyOnePacketFor256Bytes) {
    const Bytes data = Pattern(256);
    const Bytes stream = dt1::Packetize(data.data(), data.size(), 0, 0);
    ASSERT_EQ(stream.size(), 266u);
    EXPECT_EQ(stream[265], 0xF7);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), stream.begin() + 8));
}

TEST(Packetize, SecondPacketOf257BytesCarriesTheLastByte) {
    const Bytes data = Pattern(257);
    const Bytes stream = dt1::Packetize(data.data(), data.size(), 0, 0);
    ASSERT_EQ(stream.size(), 277u);
    ASSERT_EQ(data[256], 0x01);
    EXPECT_THAT(Bytes(stream.begin() + 266, stream.end()),
                ElementsAre(0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x02, 0x00, 0x01, 0x7D, 0xF7));
}

TEST(Packetize, BankImageEndsWithA138BytePacketAt040E00) {
    const Bytes image = Pattern(34688);
    const Bytes stream = dt1::Packetize(image.data(), image.size(), 0, 32768);
    ASSERT_EQ(stream.size(), 36048u);
    // Packets follow each other at a 266-byte stride, each 00-02-00 above the previous one.
    EXPECT_THAT(Bytes(stream.begin(), stream.begin() + 8),
                ElementsAre(0xF0, 0x41, 0x00, 0x14, 0x12, 0x02, 0x00, 0x00));
    EXPECT_THAT(Bytes(stream.begin() + 266, stream.begin() + 274),
                ElementsAre(0xF0, 0x41, 0x00, 0x14, 0x12, 0x02, 0x02, 0x00));
    const std::size_t last = 266 * 135;
    EXPECT_THAT(Bytes(stream.begin() + last, stream.begin() + last + 8),
                ElementsAre(0xF0, 0x41, 0x00, 0x14, 0x12, 0x04, 0x0E, 0x00));
    EXPECT_EQ(stream.size() - last, 138u);
    EXPECT_TRUE(std::equal(image.end() - 128, image.end(), stream.begin() + last + 8));
    EXPECT_EQ(stream.back(), 0xF7);
}

// The patch file of an all-zero patch written for channel 6, byte for byte.
Bytes ZeroPatchFile() {
    Bytes file{0xF0, 0x41, 0x05, 0x14, 0x12, 0x00, 0x00, 0x00};
    file.insert(file.end(), 256, 0x00);
    file.insert(file.end(), {0x00, 0xF7, 0xF0, 0x41, 0x05, 0x14, 0x12, 0x00, 0x02, 0x00});
    file.insert(file.end(), 192, 0x00);
    file.insert(file.end(), {0x7E, 0xF7});
    return file;
}

TEST(Packetize, ZeroPatchGivesThePatchFileLayout) {
    const Bytes patch(448, 0);
    EXPECT_EQ(dt1::Packetize(patch.data(), patch.size(), 5, 0), ZeroPatchFile());
}

struct ParseCase {
    std::size_t streamBytes;
    std::size_t dataBytes;
};

class ParseDumpSizeTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDumpSizeTest, DataLength) {
    const auto& c = GetParam();
    EXPECT_EQ(dt1::ParsedSize(c.streamBytes), c.dataBytes);
    // The destination is sized exactly; sanitizer builds catch a write past it.
    const Bytes stream = Pattern(c.streamBytes);
    Bytes data(c.dataBytes);
    dt1::ParseDump(stream.data(), stream.size(), data.data());
}

INSTANTIATE_TEST_SUITE_P(Dt1, ParseDumpSizeTest,
                         ::testing::Values(ParseCase{36048, 34688}, ParseCase{468, 448},
                                           ParseCase{276, 256}, ParseCase{277, 257},
                                           ParseCase{266, 256}, ParseCase{11, 1}, ParseCase{10, 0},
                                           ParseCase{0, 0}, ParseCase{532, 512}));

TEST(ParseDump, ReadsDataAtFixedPositions) {
    Bytes file = ZeroPatchFile();
    file[8] = 0x11;   // patch byte 0
    file[263] = 0x22; // patch byte 255
    file[274] = 0x33; // patch byte 256
    file[465] = 0x44; // patch byte 447
    Bytes patch(448, 0xEE);
    dt1::ParseDump(file.data(), file.size(), patch.data());
    EXPECT_EQ(patch[0], 0x11);
    EXPECT_EQ(patch[255], 0x22);
    EXPECT_EQ(patch[256], 0x33);
    EXPECT_EQ(patch[447], 0x44);
    EXPECT_EQ(std::count(patch.begin(), patch.end(), 0), 444);
}

TEST(ParseDump, VerifiesNothing) {
    const Bytes image = Pattern(34688);
    const Bytes good = dt1::Packetize(image.data(), image.size(), 0, 32768);
    Bytes bad = good;
    for (std::size_t k = 0; k < 136; ++k) {
        const std::size_t at = 266 * k;
        bad[at] = 0x00;                                  // framing
        bad[at + 2] = static_cast<std::uint8_t>(k % 16); // device IDs
        bad[at + 6] = 0x55;                              // addresses
        bad[at + (k == 135 ? 136 : 264)] ^= 0x3C;        // checksums
    }
    Bytes fromGood(34688), fromBad(34688);
    dt1::ParseDump(good.data(), good.size(), fromGood.data());
    dt1::ParseDump(bad.data(), bad.size(), fromBad.data());
    EXPECT_EQ(fromGood, image);
    EXPECT_EQ(fromBad, image);
}

TEST(ParseDump, ThenPacketizeReproducesAWellFormedStream) {
    const Bytes file = ZeroPatchFile();
    Bytes patch(448);
    dt1::ParseDump(file.data(), file.size(), patch.data());
    EXPECT_EQ(dt1::Packetize(patch.data(), patch.size(), 0x05, 0), file);

    const Bytes image = Pattern(34688);
    const Bytes bank = dt1::Packetize(image.data(), image.size(), 0x0F, 32768);
    Bytes parsed(34688);
    dt1::ParseDump(bank.data(), bank.size(), parsed.data());
    EXPECT_THAT(dt1::Packetize(parsed.data(), parsed.size(), 0x0F, 32768), ElementsAreArray(bank));
}
