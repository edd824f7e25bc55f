#include "sim/simulated_d50.h"

#include "codec/dt1_codec.h"
#include "codec/rq1_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ::testing::Each;
using ::testing::ElementsAre;

namespace {

Bytes Pattern(std::size_t count, int seed) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] =
            static_cast<std::uint8_t>((i * 37 + i / 256 + static_cast<std::size_t>(seed)) & 0x7F);
    }
    return bytes;
}

void Feed(SimulatedD50& d50, const Bytes& message) {
    d50.Receive(message.data(), message.size());
}

// Feeds a packet stream (packets of 266 bytes, the last possibly shorter) one packet at a time.
void FeedStream(SimulatedD50& d50, const Bytes& stream) {
    for (std::size_t offset = 0; offset < stream.size(); offset += dt1::kPacketSize) {
        const std::size_t length = std::min(dt1::kPacketSize, stream.size() - offset);
        d50.Receive(stream.data() + offset, length);
    }
}

Bytes Request(std::uint32_t address, std::uint32_t size) {
    const rq1::Request built = rq1::BuildRequest(0, address, size);
    return Bytes(built.begin(), built.end());
}

struct SentLog {
    std::vector<Bytes> messages;
    SimulatedD50::Sender Sender() {
        return [this](const std::uint8_t* bytes, std::size_t length) {
            messages.emplace_back(bytes, bytes + length);
        };
    }
};

} // namespace

TEST(SimulatedD50, OneByteToTheTemporaryPatch) {
    SimulatedD50 d50;
    Feed(d50, {0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x00, 0x05, 0x7B, 0xF7});
    EXPECT_EQ(d50.TemporaryPatch()[0], 0x05);
    const auto counters = d50.GetCounters();
    EXPECT_EQ(counters.accepted, 1);
    EXPECT_EQ(counters.patchBytes, 1);
    EXPECT_EQ(counters.badChecksums, 0);
}

TEST(SimulatedD50, AWholePatchInTwoPacketsFillsTheTemporaryPatch) {
    SimulatedD50 d50;
    const Bytes patch = Pattern(448, 3);
    const Bytes stream = dt1::Packetize(patch.data(), patch.size(), 0, 0);
    ASSERT_EQ(stream.size(), 468u);
    FeedStream(d50, stream);
    const auto temporary = d50.TemporaryPatch();
    EXPECT_EQ(Bytes(temporary.begin(), temporary.end()), patch);
    EXPECT_EQ(d50.GetCounters().accepted, 2);
}

TEST(SimulatedD50, LastByteOfTheTemporaryPatchAndAPacketPassingItsEnd) {
    SimulatedD50 d50;
    // 00-03-3F is byte 447.
    Feed(d50, {0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x03, 0x3F, 0x09,
               dt1::Checksum(Bytes{0x00, 0x03, 0x3F, 0x09}), 0xF7});
    EXPECT_EQ(d50.TemporaryPatch()[447], 0x09);

    // 16 bytes from 440: 440..447 land, the 8 beyond the area are dropped.
    const Bytes data(16, 0x11);
    Bytes packet(26);
    dt1::BuildPacket(data.data(), data.size(), 0, 440, packet.data());
    Feed(d50, packet);
    const auto temporary = d50.TemporaryPatch();
    EXPECT_THAT(Bytes(temporary.begin() + 440, temporary.end()), Each(0x11));
    EXPECT_EQ(d50.GetCounters().droppedBytes, 8);
}

// Messages that must change nothing, each with the counter that records it.
struct RejectedCase {
    const char* name;
    Bytes message;
    int SimulatedD50::Counters::*counter;
};

class SimulatedD50Rejects : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(SimulatedD50Rejects, ChangesNothingAndCounts) {
    SimulatedD50 d50;
    const Bytes memoryBefore = d50.Memory();
    d50.EnterBulkLoad();
    Feed(d50, GetParam().message);
    EXPECT_THAT(d50.TemporaryPatch(), Each(0));
    EXPECT_EQ(d50.Memory(), memoryBefore);
    const auto counters = d50.GetCounters();
    EXPECT_EQ(counters.*(GetParam().counter), 1);
    EXPECT_EQ(counters.accepted, 0);
    EXPECT_EQ(counters.messages, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, SimulatedD50Rejects,
    ::testing::Values(
        RejectedCase{"WrongChecksum",
                     {0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x00, 0x05, 0x7C, 0xF7},
                     &SimulatedD50::Counters::badChecksums},
        RejectedCase{"WrongChecksumToMemory",
                     {0xF0, 0x41, 0x00, 0x14, 0x12, 0x02, 0x00, 0x00, 0x05, 0x00, 0xF7},
                     &SimulatedD50::Counters::badChecksums},
        RejectedCase{"OtherDeviceId",
                     {0xF0, 0x41, 0x01, 0x14, 0x12, 0x00, 0x00, 0x00, 0x05, 0x7B, 0xF7},
                     &SimulatedD50::Counters::otherDevice},
        RejectedCase{"OtherManufacturer",
                     {0xF0, 0x43, 0x00, 0x14, 0x12, 0x00, 0x00, 0x00, 0x05, 0x7B, 0xF7},
                     &SimulatedD50::Counters::foreign},
        RejectedCase{"OtherModel",
                     {0xF0, 0x41, 0x00, 0x16, 0x12, 0x00, 0x00, 0x00, 0x05, 0x7B, 0xF7},
                     &SimulatedD50::Counters::foreign},
        // Bulk load mode takes a handshake load only of the whole memory.
        RejectedCase{"HandshakeWantToSendAPatch",
                     {0xF0, 0x41, 0x00, 0x14, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x7F, 0xF7},
                     &SimulatedD50::Counters::rejections},
        RejectedCase{"NoteOn", {0x90, 0x3C, 0x40}, &SimulatedD50::Counters::foreign},
        RejectedCase{"TimingClock", {0xF8}, &SimulatedD50::Counters::foreign},
        RejectedCase{"HeaderCutShort", {0xF0, 0x41, 0x00}, &SimulatedD50::Counters::foreign},
        RejectedCase{"NoDataBytes",
                     {0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x00, 0x00, 0xF7},
                     &SimulatedD50::Counters::malformed},
        RejectedCase{"MissingEndOfExclusive",
                     {0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x00, 0x05, 0x7B},
                     &SimulatedD50::Counters::malformed},
        RejectedCase{"EightBitDataByte",
                     {0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x00, 0x85, 0x7B, 0xF7},
                     &SimulatedD50::Counters::malformed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatedD50, MoreThan256DataBytesIsMalformed) {
    SimulatedD50 d50;
    const Bytes data(257, 0x01);
    Bytes packet(267);
    dt1::BuildPacket(data.data(), data.size(), 0, 0, packet.data());
    Feed(d50, packet);
    EXPECT_EQ(d50.GetCounters().malformed, 1);
    EXPECT_THAT(d50.TemporaryPatch(), Each(0));
}

TEST(SimulatedD50, AnswersToTheDeviceIdItIsSetTo) {
    SimulatedD50 d50;
    d50.SetDeviceId(1);
    Feed(d50, {0xF0, 0x41, 0x01, 0x14, 0x12, 0x00, 0x00, 0x00, 0x05, 0x7B, 0xF7});
    Feed(d50, {0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x01, 0x06, 0x79, 0xF7});
    EXPECT_EQ(d50.TemporaryPatch()[0], 0x05);
    EXPECT_EQ(d50.TemporaryPatch()[1], 0x00);
    EXPECT_EQ(d50.GetCounters().otherDevice, 1);
}

TEST(SimulatedD50, BulkLoadTakesABankAndReturnsToPlay) {
    SimulatedD50 d50;
    const Bytes image = Pattern(34688, 5);
    const Bytes stream = dt1::Packetize(image.data(), image.size(), 0, 0x8000);
    ASSERT_EQ(stream.size(), 36048u);

    d50.EnterBulkLoad();
    FeedStream(d50, stream);

    EXPECT_EQ(d50.Memory(), image);
    EXPECT_EQ(d50.CurrentMode(), SimulatedD50::Mode::Play);
    const auto counters = d50.GetCounters();
    EXPECT_EQ(counters.accepted, 136);
    EXPECT_EQ(counters.loadPackets, 136);
    EXPECT_EQ(counters.memoryBytes, 34688);
    EXPECT_EQ(counters.completedLoads, 1);
    EXPECT_EQ(d50.MemoryDump(), stream);
}

TEST(SimulatedD50, MemoryIsTakenOnlyInBulkLoadMode) {
    SimulatedD50 d50;
    const Bytes data(256, 0x22);
    Bytes packet(266);
    dt1::BuildPacket(data.data(), data.size(), 0, 0x8000, packet.data());

    Feed(d50, packet);
    EXPECT_THAT(d50.Memory(), Each(0));
    EXPECT_EQ(d50.GetCounters().droppedBytes, 256);

    d50.EnterBulkLoad();
    d50.LeaveBulkLoad();
    Feed(d50, packet);
    EXPECT_THAT(d50.Memory(), Each(0));
}

TEST(SimulatedD50, ABadPacketInTheMiddleOfALoadLeavesItsBytesAlone) {
    SimulatedD50 d50;
    const Bytes image = Pattern(34688, 9);
    Bytes stream = dt1::Packetize(image.data(), image.size(), 0, 0x8000);
    stream[266 * 10 + 264] ^= 0x01; // checksum of packet 10
    d50.EnterBulkLoad();
    FeedStream(d50, stream);
    const Bytes memory = d50.Memory();
    EXPECT_THAT(Bytes(memory.begin() + 2560, memory.begin() + 2816), Each(0));
    EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + 2560, image.begin()));
    EXPECT_TRUE(std::equal(memory.begin() + 2816, memory.end(), image.begin() + 2816));
    EXPECT_EQ(d50.GetCounters().badChecksums, 1);
    EXPECT_EQ(d50.GetCounters().loadPackets, 135);
}

TEST(SimulatedD50, BulkDumpSends136PacketsWithItsDeviceId) {
    SentLog log;
    SimulatedD50 d50(log.Sender());
    const Bytes image = Pattern(34688, 1);
    d50.SetMemory(image);
    d50.SetDeviceId(4);

    EXPECT_EQ(d50.BulkDump(), 136);

    ASSERT_EQ(log.messages.size(), 136u);
    Bytes stream;
    for (std::size_t i = 0; i < log.messages.size(); ++i) {
        EXPECT_EQ(log.messages[i].size(), i < 135 ? 266u : 138u) << "packet " << i;
        stream.insert(stream.end(), log.messages[i].begin(), log.messages[i].end());
    }
    EXPECT_THAT(Bytes(log.messages[0].begin(), log.messages[0].begin() + 8),
                ElementsAre(0xF0, 0x41, 0x04, 0x14, 0x12, 0x02, 0x00, 0x00));
    EXPECT_THAT(Bytes(log.messages[135].begin() + 5, log.messages[135].begin() + 8),
                ElementsAre(0x04, 0x0E, 0x00));
    EXPECT_TRUE(dt1::CheckStream(stream, 0x8000).empty());
    Bytes parsed(34688);
    dt1::ParseDump(stream.data(), stream.size(), parsed.data());
    EXPECT_EQ(parsed, image);
}

TEST(SimulatedD50, NotesGoOutOnItsChannelAndEndWithVelocityZero) {
    SentLog log;
    SimulatedD50 d50(log.Sender());
    d50.SetDeviceId(2);
    d50.NoteOn(60, 100);
    d50.NoteOff(60);
    EXPECT_THAT(log.messages, ElementsAre(Bytes{0x92, 0x3C, 0x64}, Bytes{0x92, 0x3C, 0x00}));
}

TEST(SimulatedD50, LoadMemoryDumpTakesOnlyABankDump) {
    SimulatedD50 d50;
    const Bytes image = Pattern(34688, 2);
    Bytes dump = dt1::Packetize(image.data(), image.size(), 0, 0x8000);
    EXPECT_FALSE(d50.LoadMemoryDump(Bytes(dump.begin(), dump.end() - 1)));
    EXPECT_THAT(d50.Memory(), Each(0));
    dump.push_back(0xF7);
    EXPECT_FALSE(d50.LoadMemoryDump(dump));
    dump.pop_back();
    EXPECT_TRUE(d50.LoadMemoryDump(dump));
    EXPECT_EQ(d50.Memory(), image);
}

// A data request is answered from the requested address in packets of at most 256 bytes, with
// the D50's own device ID; the answer lays out as a patch or bank file does.
TEST(SimulatedD50, ADataRequestIsAnsweredFromTheTemporaryPatchOrABankSlot) {
    const struct {
        const char* name;
        Bytes request;
        std::uint32_t address;
        std::size_t sizes[2];
        std::uint8_t addressBytes[2][3];
    } cases[] = {
        {"temporary patch",
         {0xF0, 0x41, 0x03, 0x14, 0x11, 0x00, 0x00, 0x00, 0x00, 0x03, 0x40, 0x3D, 0xF7},
         0x0000,
         {266, 202},
         {{0x00, 0x00, 0x00}, {0x00, 0x02, 0x00}}},
        {"patch 12",
         {0xF0, 0x41, 0x03, 0x14, 0x11, 0x02, 0x03, 0x40, 0x00, 0x03, 0x40, 0x78, 0xF7},
         0x81C0,
         {266, 202},
         {{0x02, 0x03, 0x40}, {0x02, 0x05, 0x40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SentLog log;
        SimulatedD50 d50(log.Sender());
        d50.SetDeviceId(3);
        const Bytes memory = Pattern(34688, 4);
        d50.SetMemory(memory);
        const Bytes patch = Pattern(448, 8);
        FeedStream(d50, dt1::Packetize(patch.data(), patch.size(), 3, 0));

        Feed(d50, c.request);

        ASSERT_EQ(log.messages.size(), 2u);
        Bytes stream;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(log.messages[i].size(), c.sizes[i]);
            EXPECT_THAT(Bytes(log.messages[i].begin(), log.messages[i].begin() + 8),
                        ElementsAre(0xF0, 0x41, 0x03, 0x14, 0x12, c.addressBytes[i][0],
                                    c.addressBytes[i][1], c.addressBytes[i][2]));
            stream.insert(stream.end(), log.messages[i].begin(), log.messages[i].end());
        }
        EXPECT_TRUE(dt1::CheckStream(stream, c.address).empty());
        Bytes answered(448);
        dt1::ParseDump(stream.data(), stream.size(), answered.data());
        const Bytes expected =
            c.address == 0 ? patch : Bytes(memory.begin() + 448, memory.begin() + 896);
        EXPECT_EQ(answered, expected);
        EXPECT_EQ(d50.GetCounters().requests, 1);
    }
}

TEST(SimulatedD50, AShortRequestAtTheEndOfMemoryGetsOnePacket) {
    SentLog log;
    SimulatedD50 d50(log.Sender());
    d50.SetMemory(Pattern(34688, 6));
    // The last 3 bytes of internal memory: 04-0E-7D..04-0E-7F.
    Feed(d50, Request(0x1077D, 3));
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_THAT(Bytes(log.messages[0].begin() + 5, log.messages[0].begin() + 8),
                ElementsAre(0x04, 0x0E, 0x7D));
    EXPECT_EQ(log.messages[0].size(), 13u);
}

// Requests that get no answer at all, each with the counter that records it.
TEST(SimulatedD50, ARequestOutsideItsMemoryOrWithABadChecksumGetsNothing) {
    Bytes badChecksum = Request(0, 448);
    badChecksum[11] ^= 0x01;
    Bytes otherDevice = Request(0, 448);
    otherDevice[2] = 0x01;
    otherDevice[11] = 0x3D;
    const struct {
        const char* name;
        Bytes message;
        int SimulatedD50::Counters::*counter;
    } cases[] = {
        {"bad checksum", badChecksum, &SimulatedD50::Counters::refusedRequests},
        {"past the temporary patch", Request(0x01BF, 2), &SimulatedD50::Counters::refusedRequests},
        {"between the areas", Request(0x4000, 1), &SimulatedD50::Counters::refusedRequests},
        {"past internal memory", Request(0x1077F, 2), &SimulatedD50::Counters::refusedRequests},
        {"no bytes", Request(0, 0), &SimulatedD50::Counters::refusedRequests},
        {"another device", otherDevice, &SimulatedD50::Counters::otherDevice},
        {"cut short", Bytes(badChecksum.begin(), badChecksum.end() - 1),
         &SimulatedD50::Counters::malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SentLog log;
        SimulatedD50 d50(log.Sender());
        Feed(d50, c.message);
        EXPECT_TRUE(log.messages.empty());
        EXPECT_EQ(d50.GetCounters().*(c.counter), 1);
        EXPECT_EQ(d50.GetCounters().requests, 0);
    }
}

TEST(SimulatedD50, WithExclusiveReceptionOffNothingSystemExclusiveIsTaken) {
    SentLog log;
    SimulatedD50 d50(log.Sender());
    d50.SetExclusiveReception(false);
    Feed(d50, Request(0x180, 18));
    Feed(d50, {0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x00, 0x05, 0x7B, 0xF7});
    EXPECT_TRUE(log.messages.empty());
    EXPECT_EQ(d50.TemporaryPatch()[0], 0);
    EXPECT_EQ(d50.GetCounters().ignoredExclusive, 2);

    d50.SetExclusiveReception(true);
    Feed(d50, Request(0x180, 18));
    EXPECT_EQ(log.messages.size(), 1u);
}

TEST(SimulatedD50, ActiveSensingGoesOutOnlyWhileOn) {
    SentLog log;
    SimulatedD50 d50(log.Sender());
    EXPECT_FALSE(d50.SendActiveSensing());
    d50.SetActiveSensing(true);
    EXPECT_TRUE(d50.SendActiveSensing());
    EXPECT_THAT(log.messages, ElementsAre(Bytes{0xFE}));
}

// A lossy cable spoils long messages both ways and leaves short ones alone.
TEST(SimulatedD50, ALossyCableDropsAByteOfLongMessagesBothWays) {
    SentLog log;
    SimulatedD50 d50(log.Sender());
    d50.SetCableLimit(100);
    const Bytes patch = Pattern(448, 5);
    FeedStream(d50, dt1::Packetize(patch.data(), patch.size(), 0, 0));
    EXPECT_EQ(d50.GetCounters().accepted, 0);
    EXPECT_EQ(d50.GetCounters().malformed + d50.GetCounters().badChecksums, 2);

    Feed(d50, Request(0x180, 18)); // 28-byte answer: intact
    Feed(d50, Request(0, 448));    // 266 + 202 bytes: each loses one
    ASSERT_EQ(log.messages.size(), 3u);
    EXPECT_EQ(log.messages[0].size(), 28u);
    EXPECT_EQ(log.messages[1].size(), 265u);
    EXPECT_EQ(log.messages[2].size(), 201u);
    EXPECT_EQ(d50.GetCounters().cableLosses, 4);
}

// A busy D50 loses a packet that follows the last one it took too soon, whatever the packet.
TEST(SimulatedD50, ASlowD50LosesPacketsThatComeWhileItIsBusy) {
    SimulatedD50 d50;
    d50.SetBusyTime(std::chrono::seconds(10));
    const Bytes patch = Pattern(448, 5);
    FeedStream(d50, dt1::Packetize(patch.data(), patch.size(), 0, 0));
    EXPECT_EQ(d50.GetCounters().accepted, 1);
    EXPECT_EQ(d50.GetCounters().busyLosses, 1);
    EXPECT_EQ(d50.TemporaryPatch()[0], patch[0]);
    EXPECT_EQ(d50.TemporaryPatch()[256], 0);

    d50.SetBusyTime(std::chrono::milliseconds(0));
    FeedStream(d50, dt1::Packetize(patch.data(), patch.size(), 0, 0));
    EXPECT_EQ(d50.GetCounters().accepted, 3);
    EXPECT_EQ(d50.TemporaryPatch()[256], patch[256]);
}

TEST(SimulatedD50, SelectingAPatchMakesItTheTemporaryPatch) {
    SimulatedD50 d50;
    const Bytes image = Pattern(dt1::kBankImageSize, 7);
    d50.SetMemory(image);
    EXPECT_TRUE(d50.SelectPatch(63));
    const auto temporary = d50.TemporaryPatch();
    EXPECT_EQ(Bytes(temporary.begin(), temporary.end()),
              Bytes(image.begin() + 63 * 448, image.begin() + 64 * 448));
    EXPECT_FALSE(d50.SelectPatch(64));
}

TEST(SimulatedD50, AProgramChangeOnItsChannelLoadsThatSlotAndSendsNothing) {
    SentLog sent;
    SimulatedD50 d50(sent.Sender());
    d50.SetDeviceId(2);
    const Bytes image = Pattern(dt1::kBankImageSize, 11);
    d50.SetMemory(image);
    EXPECT_EQ(d50.CurrentProgram(), 0);

    Feed(d50, {0xC2, 37});
    const auto temporary = d50.TemporaryPatch();
    EXPECT_EQ(Bytes(temporary.begin(), temporary.end()),
              Bytes(image.begin() + 37 * 448, image.begin() + 38 * 448));
    EXPECT_EQ(d50.CurrentProgram(), 37);
    EXPECT_EQ(d50.GetCounters().programChanges, 1);

    // Another channel, and programs beyond patch 88, leave the patch and the program alone.
    Feed(d50, {0xC0, 5});
    Feed(d50, {0xC2, 64});
    EXPECT_EQ(d50.CurrentProgram(), 37);
    EXPECT_EQ(d50.TemporaryPatch(), temporary);
    EXPECT_EQ(d50.GetCounters().programChanges, 1);
    EXPECT_TRUE(sent.messages.empty());

    EXPECT_TRUE(d50.SelectPatch(3));
    EXPECT_EQ(d50.CurrentProgram(), 3);
}
