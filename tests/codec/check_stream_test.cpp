#include "codec/dt1_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;

namespace {

// Two full packets and a short one at 02-00-00, device ID 2.
Bytes GoodStream() {
    Bytes data(600);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i % 128);
    }
    return dt1::Packetize(data.data(), data.size(), 2, 32768);
}

struct FaultCase {
    const char* what;
    std::function<void(Bytes&)> damage;
    std::size_t packet;
    const char* message; // a part of the report
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.what;
}

class CheckStreamFaultTest : public ::testing::TestWithParam<FaultCase> {};

} // namespace

TEST(CheckStream, WellFormedStreamHasNoFaults) {
    EXPECT_TRUE(dt1::CheckStream(GoodStream(), 32768).empty());
}

TEST(CheckStream, StreamAtAnotherAddressReportsEveryPacket) {
    const auto faults = dt1::CheckStream(GoodStream(), 0);
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0].packet, 0u);
    EXPECT_THAT(faults[0].message, HasSubstr("address 02-00-00, expected 00-00-00"));
    EXPECT_EQ(faults[2].packet, 2u);
    EXPECT_THAT(faults[2].message, HasSubstr("address 02-04-00, expected 00-04-00"));
}

TEST(CheckStream, EmptyStreamIsAFault) {
    const auto faults = dt1::CheckStream({}, 0);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_THAT(faults[0].message, HasSubstr("empty"));
}

TEST_P(CheckStreamFaultTest, ReportsTheOneFaultWithItsPacket) {
    const auto& c = GetParam();
    Bytes stream = GoodStream();
    c.damage(stream);
    const auto faults = dt1::CheckStream(stream, 32768);
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0].message);
    EXPECT_EQ(faults[0].packet, c.packet);
    EXPECT_THAT(faults[0].message, HasSubstr(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Dt1, CheckStreamFaultTest,
    ::testing::Values(
        FaultCase{"no F0", [](Bytes& s) { s[266] = 0xF1; }, 1, "does not start with F0"},
        FaultCase{"no F7", [](Bytes& s) { s.back() = 0x00; }, 2, "does not end with F7"},
        FaultCase{"no F7 in a full packet", [](Bytes& s) { s[265] = 0xF0; }, 0,
                  "does not end with F7 (found F0)"},
        FaultCase{"Yamaha", [](Bytes& s) { s[1] = 0x43; }, 0, "manufacturer is 43"},
        FaultCase{"another model", [](Bytes& s) { s[266 + 3] = 0x16; }, 1, "model is 16"},
        FaultCase{"RQ1 command", [](Bytes& s) { s[532 + 4] = 0x11; }, 2, "command is 11"},
        FaultCase{"address gap",
                  [](Bytes& s) {
                      s[266 + 6] = 0x03; // 02-03-00 instead of 02-02-00
                      s[266 + 264] = static_cast<std::uint8_t>((s[266 + 264] - 1) & 0x7F);
                  },
                  1, "address 02-03-00, expected 02-02-00"},
        FaultCase{"bad checksum", [](Bytes& s) { s[264] ^= 0x01; }, 0, "checksum"},
        FaultCase{"data changed under its checksum", [](Bytes& s) { s[532 + 20] ^= 0x10; }, 2,
                  "checksum"},
        FaultCase{"mixed device IDs", [](Bytes& s) { s[532 + 2] = 0x03; }, 2,
                  "device ID 03 differs from the first packet's 02"},
        FaultCase{"device ID with the top bit",
                  [](Bytes& s) {
                      for (std::size_t at : {2u, 268u, 534u}) {
                          s[at] = 0x80;
                      }
                  },
                  0, "device ID 80 has the top bit set"},
        FaultCase{"data byte with the top bit",
                  // Bit 7 does not change the checksum, so only this report can catch it.
                  [](Bytes& s) { s[100] = static_cast<std::uint8_t>(s[100] + 0x80); }, 0,
                  "top bit"},
        FaultCase{"truncated", [](Bytes& s) { s.resize(266 * 2 + 7); }, 2, "truncated"}));
