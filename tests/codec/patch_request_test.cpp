// The request for the D50's temporary patch and the taking of its answer.

#include "codec/d50_memory.h"
#include "codec/patch_reply_receiver.h"
#include "codec/rq1_request.h"

#include "codec/dt1_codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using State = d50::PatchReplyReceiver::State;
using ::testing::ElementsAre;

namespace {

Bytes SamplePatch() {
    Bytes patch(kPatchSize);
    for (std::size_t i = 0; i < patch.size(); ++i) {
        patch[i] = static_cast<std::uint8_t>((i * 29 + 7) & 0x7F);
    }
    return patch;
}

// The D50's answer: packets of 256 and 192 bytes to 00-00-00 and 00-02-00.
std::vector<Bytes> Answer(const Bytes& patch) {
    const Bytes stream = dt1::Packetize(patch.data(), patch.size(), 0x02, 0);
    return {Bytes(stream.begin(), stream.begin() + 266), Bytes(stream.begin() + 266, stream.end())};
}

} // namespace

TEST(Rq1Request, TheTemporaryPatchRequestAndItsChecksum) {
    EXPECT_THAT(
        rq1::BuildRequest(0x00, 0, 448),
        ElementsAre(0xF0, 0x41, 0x00, 0x14, 0x11, 0x00, 0x00, 0x00, 0x00, 0x03, 0x40, 0x3D, 0xF7));
    EXPECT_THAT(
        rq1::BuildRequest(0x0F, 0x81C0, 448),
        ElementsAre(0xF0, 0x41, 0x0F, 0x14, 0x11, 0x02, 0x03, 0x40, 0x00, 0x03, 0x40, 0x78, 0xF7));
}

TEST(Rq1Request, ParseTakesOnlyAWholeD50Request) {
    const rq1::Request good = rq1::BuildRequest(0x05, 0x81C0, 448);
    const auto parsed = rq1::ParseRequest(good);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->deviceId, 0x05);
    EXPECT_EQ(parsed->address, 0x81C0u);
    EXPECT_EQ(parsed->size, 448u);
    EXPECT_TRUE(parsed->checksumValid);

    Bytes wrongChecksum(good.begin(), good.end());
    wrongChecksum[11] ^= 0x01;
    ASSERT_TRUE(rq1::ParseRequest(wrongChecksum));
    EXPECT_FALSE(rq1::ParseRequest(wrongChecksum)->checksumValid);

    Bytes dataSet(good.begin(), good.end());
    dataSet[4] = dt1::kCommandDt1;
    Bytes eightBit(good.begin(), good.end());
    eightBit[9] = 0x83;
    for (const Bytes& refused : {Bytes(good.begin(), good.end() - 1), dataSet, eightBit}) {
        EXPECT_FALSE(rq1::ParseRequest(refused));
    }
}

TEST(PatchReplyReceiver, TheAnswerIsTakenByAddressWhateverComesBetween) {
    const Bytes patch = SamplePatch();
    const std::vector<Bytes> answer = Answer(patch);
    const Bytes foreign{0xF0, 0x43, 0x10, 0x01, 0x02, 0xF7};
    const rq1::Request request = rq1::BuildRequest(0, 0, 448);
    const Bytes ownRequest(request.begin(), request.end());
    const struct {
        const char* name;
        std::vector<Bytes> pieces;
    } cases[] = {
        {"in order", {answer[0], answer[1]}},
        {"other messages between", {foreign, answer[0], ownRequest, foreign, answer[1]}},
        {"a packet in two pieces",
         {answer[0], Bytes(answer[1].begin(), answer[1].begin() + 100),
          Bytes(answer[1].begin() + 100, answer[1].end())}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d50::PatchReplyReceiver receiver;
        for (std::size_t i = 0; i + 1 < c.pieces.size(); ++i) {
            EXPECT_EQ(receiver.Take(c.pieces[i]), State::Waiting) << "piece " << i;
        }
        EXPECT_EQ(receiver.Take(c.pieces.back()), State::Whole);
        EXPECT_EQ(Bytes(receiver.Patch().begin(), receiver.Patch().end()), patch);
    }
}

TEST(PatchReplyReceiver, ADamagedPacketRefusesTheAnswer) {
    const std::vector<Bytes> answer = Answer(SamplePatch());
    Bytes badChecksum = answer[1];
    badChecksum[badChecksum.size() - 2] ^= 0x01;
    Bytes byteLost = answer[0];
    byteLost.erase(byteLost.begin() + 8);
    const struct {
        const char* name;
        std::vector<Bytes> pieces;
    } cases[] = {
        {"bad checksum", {answer[0], badChecksum}},
        {"a byte lost", {byteLost, answer[1]}},
        {"cut short by the next message",
         {Bytes(answer[0].begin(), answer[0].end() - 1), answer[1]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d50::PatchReplyReceiver receiver;
        State state = State::Waiting;
        for (const Bytes& piece : c.pieces) {
            state = receiver.Take(piece);
        }
        EXPECT_EQ(state, State::Damaged);
        // Settled: a good answer afterwards changes nothing.
        EXPECT_EQ(receiver.Take(answer[0]), State::Damaged);
        EXPECT_EQ(receiver.Take(answer[1]), State::Damaged);
    }
}

TEST(PatchReplyReceiver, ADamagedPacketForInternalMemoryIsNotThePatch) {
    const Bytes patch = SamplePatch();
    const std::vector<Bytes> answer = Answer(patch);
    Bytes bankPacket(26);
    const Bytes data(16, 0x01);
    dt1::BuildPacket(data.data(), data.size(), 0, dt1::kInternalMemoryAddress, bankPacket.data());
    bankPacket[24] ^= 0x01;
    d50::PatchReplyReceiver receiver;
    EXPECT_EQ(receiver.Take(bankPacket), State::Waiting);
    EXPECT_EQ(receiver.Take(answer[0]), State::Waiting);
    EXPECT_EQ(receiver.Take(answer[1]), State::Whole);
}

TEST(PatchReplyReceiver, TheAnswerIsTakenAfterAFloodOfOtherMessages) {
    const Bytes patch = SamplePatch();
    const std::vector<Bytes> answer = Answer(patch);
    Bytes otherPatch = patch;
    otherPatch[3] ^= 0x01;
    const std::vector<Bytes> otherAnswer = Answer(otherPatch);
    Bytes sampler(dt1::kPacketSize, 0x11);
    sampler.front() = midi_status::kSysExStart;
    sampler[1] = 0x47;
    sampler.back() = midi_status::kSysExEnd;
    const Bytes bankPacket = dt1::Packetize(patch.data(), 16, 0, dt1::kInternalMemoryAddress);
    const Bytes outsideMap = dt1::Packetize(patch.data(), 16, 0, 0x4000);
    const std::uint8_t one = 0x01;
    const Bytes oneByteAtStart = dt1::Packetize(&one, 1, 0, dt1::kTemporaryPatchAddress);
    const rq1::Request request = rq1::BuildRequest(0, 0, 448);
    // Foreign messages split anywhere, with notes and clock between and inside them.
    Bytes mixed(sampler.begin(), sampler.begin() + 100);
    mixed.insert(mixed.end(), {0xF8, 0x90, 0x40, 0x7F});
    const Bytes mixedTail = [&] {
        Bytes tail(sampler.begin(), sampler.begin() + 100);
        tail.insert(tail.end(), {0xF8});
        tail.insert(tail.end(), sampler.begin() + 100, sampler.end());
        tail.insert(tail.end(), bankPacket.begin(), bankPacket.end());
        return tail;
    }();
    const struct {
        const char* name;
        std::vector<Bytes> flood;
    } cases[] = {
        {"other makers' dumps", {sampler}},
        {"the D50's own other messages",
         {Bytes(request.begin(), request.end()), bankPacket, outsideMap}},
        {"patches begun at the temporary area and never finished",
         {oneByteAtStart, otherAnswer[0]}},
        {"messages in pieces", {mixed, mixedTail}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d50::PatchReplyReceiver receiver;
        for (int round = 0; round < 2000; ++round) {
            for (const Bytes& message : c.flood) {
                ASSERT_EQ(receiver.Take(message), State::Waiting) << "round " << round;
            }
        }
        EXPECT_EQ(receiver.Take(answer[0]), State::Waiting);
        EXPECT_EQ(receiver.Take(answer[1]), State::Whole);
        EXPECT_EQ(Bytes(receiver.Patch().begin(), receiver.Patch().end()), patch);
    }

    // A damaged packet for the temporary area still refuses the answer after any flood.
    d50::PatchReplyReceiver receiver;
    for (int round = 0; round < 2000; ++round) {
        receiver.Take(sampler);
    }
    Bytes damaged = answer[0];
    damaged[20] ^= 0x01;
    EXPECT_EQ(receiver.Take(damaged), State::Damaged);
}
