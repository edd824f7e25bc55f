#include "codec/bank_dump_receiver.h"

#include "codec/dt1_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using Step = d50::BankDumpReceiver::Step;
using ::testing::ElementsAre;

namespace {

Bytes Dump() {
    Bytes image(dt1::kBankImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>((i * 13 + i / 448) & 0x7F);
    }
    return dt1::Packetize(image.data(), image.size(), 0x03, dt1::kInternalMemoryAddress);
}

// The dump's packets as the messages that arrive, 0-based.
std::vector<Bytes> Packets(const Bytes& dump) {
    std::vector<Bytes> packets;
    for (std::size_t at = 0; at < dump.size(); at += dt1::kPacketSize) {
        packets.emplace_back(dump.begin() + static_cast<std::ptrdiff_t>(at),
                             dump.begin() + static_cast<std::ptrdiff_t>(
                                                std::min(at + dt1::kPacketSize, dump.size())));
    }
    return packets;
}

Step Feed(d50::BankDumpReceiver& receiver, const std::vector<Bytes>& messages) {
    Step last = Step::Ignored;
    for (const Bytes& message : messages) {
        last = receiver.Take(message);
    }
    return last;
}

} // namespace

TEST(BankDumpReceiver, TakesExactlyTheDumpWhateverCameBeforeOrBetween) {
    const Bytes dump = Dump();
    const std::vector<Bytes> packets = Packets(dump);
    std::vector<Bytes> arriving(packets.begin() + 100, packets.end()); // a cancelled dump's tail
    const Bytes patch(448, 0x11);
    arriving.push_back(dt1::Packetize(patch.data(), patch.size(), 3, 0)); // a stray patch dump
    for (std::size_t k = 0; k < packets.size(); ++k) {
        arriving.push_back(packets[k]);
        if (k == 40) {
            arriving.push_back({0xF0, 0x43, 0x10, 0x4C, 0x00, 0xF7}); // another maker's message
        }
    }
    d50::BankDumpReceiver receiver;
    EXPECT_EQ(Feed(receiver, arriving), Step::Complete);
    EXPECT_EQ(receiver.Dump(), dump);
    EXPECT_EQ(receiver.Packets(), 136);
    EXPECT_EQ(receiver.Take(packets[0]), Step::Ignored);
}

TEST(BankDumpReceiver, ADamagedMissingOrMisplacedPacketEndsTheReceive) {
    const std::vector<Bytes> packets = Packets(Dump());
    struct Case {
        const char* what;
        std::function<void(std::vector<Bytes>&)> spoil;
        const char* failure;
    };
    const Case cases[] = {
        {"a byte dropped from packet 10",
         [](std::vector<Bytes>& p) { p[9].erase(p[9].begin() + 100); }, "it arrived cut short"},
        {"packet 10 lost", [](std::vector<Bytes>& p) { p.erase(p.begin() + 9); },
         "a packet for 02-14-00 came instead"},
        {"packet 10's checksum", [](std::vector<Bytes>& p) { p[9][264] ^= 0x01; },
         "its checksum is wrong"},
        {"packet 10 from another device", [](std::vector<Bytes>& p) { p[9][2] = 0x04; },
         "it carries another device ID"},
        {"two packets run together",
         [](std::vector<Bytes>& p) {
             p[9].pop_back();
             p[9].insert(p[9].end(), p[10].begin(), p[10].end());
             p.erase(p.begin() + 10);
         },
         "it arrived too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Bytes> arriving = packets;
        c.spoil(arriving);
        d50::BankDumpReceiver receiver;
        EXPECT_EQ(Feed(receiver, arriving), Step::Ignored); // all after the failure
        EXPECT_TRUE(receiver.HasFailed());
        EXPECT_EQ(receiver.Failure(), c.failure);
        EXPECT_EQ(receiver.FailedPacket(), 10);
        EXPECT_EQ(d50::AddressText(receiver.FailedAddress()), "02-12-00");
        EXPECT_THAT(receiver.FailedSlots(), ElementsAre(5));
        EXPECT_THAT(receiver.IntactSlots(), ElementsAre(0, 1, 2, 3, 4));
    }
}
