// The streaming worker: runs of changed EditBuffer bytes become DT1 packets to the D50's
// temporary patch, once each, in the cycle after they were written.

#include "tests/midi/engine_fixture.h"

#include <chrono>

namespace {

using std::chrono::milliseconds;

class StreamingTest : public EngineTest {
protected:
    void Write(std::initializer_list<int> values, std::size_t offset) {
        const std::vector<std::uint8_t> bytes = Bytes(values);
        ASSERT_EQ(engine->WriteEditBuffer(bytes.data(), bytes.size(), offset), 1);
    }

    // Suspended writes all land in one cycle, which the resume starts.
    std::vector<std::vector<std::uint8_t>> StreamAndCollect(std::size_t expectedPackets) {
        engine->ResumeStreaming();
        EXPECT_TRUE(backend.WaitForSent(expectedPackets));
        // Two more periods: nothing else may follow.
        std::this_thread::sleep_for(milliseconds(250));
        std::vector<std::vector<std::uint8_t>> packets;
        for (const auto& sent : backend.Sent()) {
            packets.push_back(sent.bytes);
        }
        return packets;
    }
};

struct StreamCase {
    const char* name;
    std::vector<std::pair<std::size_t, std::vector<int>>> writes; // offset, bytes
    std::vector<std::vector<std::uint8_t>> packets;
};

TEST_F(StreamingTest, RunsOfChangedBytesBecomeOnePacketEach) {
    const StreamCase cases[] = {
        {"nothing written", {}, {}},
        {"two separate bytes",
         {{10, {5}}, {12, {7}}},
         {Bytes({0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x0A, 0x05, 0x71, 0xF7}),
          Bytes({0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x0C, 0x07, 0x6D, 0xF7})}},
        {"one run of three",
         {{10, {1}}, {11, {2}}, {12, {3}}},
         {Bytes({0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x0A, 0x01, 0x02, 0x03, 0x70, 0xF7})}},
        {"last byte",
         {{447, {0x11}}},
         {Bytes({0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x03, 0x3F, 0x11, 0x2D, 0xF7})}},
        {"last value wins",
         {{20, {3}}, {20, {4}}},
         {Bytes({0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x14, 0x04, 0x68, 0xF7})}},
        {"refused write sends nothing", {{440, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}}, {}},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSuspended();
        backend.ClearSent();
        for (const auto& [offset, values] : c.writes) {
            std::vector<std::uint8_t> bytes;
            for (int value : values) {
                bytes.push_back(static_cast<std::uint8_t>(value));
            }
            const int expected = offset + bytes.size() <= 448 ? 1 : 0;
            EXPECT_EQ(engine->WriteEditBuffer(bytes.data(), bytes.size(), offset), expected);
        }
        EXPECT_EQ(StreamAndCollect(c.packets.size()), c.packets);
        engine->Close();
    }
}

TEST_F(StreamingTest, AWholePatchIsTwoPacketsAndWritesAreBoundedBy448) {
    OpenSuspended();
    std::vector<std::uint8_t> patch(448, 0x22);
    EXPECT_EQ(engine->WriteEditBuffer(patch.data(), 449, 0), 0);
    EXPECT_EQ(engine->WriteEditBuffer(patch.data(), 1, 448), 0);
    EXPECT_EQ(engine->WriteEditBuffer(patch.data(), 1, SIZE_MAX), 0);
    EXPECT_EQ(engine->WriteEditBuffer(patch.data(), SIZE_MAX, 1), 0);
    EXPECT_EQ(engine->WriteEditBuffer(patch.data(), 0, 448), 1);
    EXPECT_EQ(engine->WriteEditBuffer(patch.data(), 448, 0), 1);
    const auto packets = StreamAndCollect(2);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].size(), 266u);
    EXPECT_EQ(Bytes({packets[0][5], packets[0][6], packets[0][7]}), Bytes({0, 0, 0}));
    EXPECT_EQ(packets[1].size(), 202u);
    EXPECT_EQ(Bytes({packets[1][5], packets[1][6], packets[1][7]}), Bytes({0, 2, 0}));
}

TEST_F(StreamingTest, OpenDropsWhatWasWrittenBeforeIt) {
    Write({1}, 0);
    OpenSuspended();
    Write({2}, 5);
    const auto packets = StreamAndCollect(1);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0][7], 5);
}

TEST_F(StreamingTest, SuspensionHoldsEditsUntilTheLastResume) {
    OpenSuspended();
    engine->SuspendStreaming();
    Write({9}, 3);
    engine->ResumeStreaming();
    std::this_thread::sleep_for(milliseconds(250));
    EXPECT_EQ(backend.SentCount(), 0u);
    // Writers are never blocked by a suspension.
    Write({10}, 3);
    const auto packets = StreamAndCollect(1);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0][8], 10);
    // Lowering a count of 0 has no effect.
    engine->ResumeStreaming();
    EXPECT_EQ(engine->SuspensionCount(), 0);
    engine->SuspendStreaming();
    EXPECT_EQ(engine->SuspensionCount(), 1);
}

// The worker's cycle can be inside its send when an upload suspends it (here waiting for a
// slot of a full ring): what it scanned still goes out, but before SuspendStreaming returns, so
// that nothing of the worker's can join the bank sent next.
TEST_F(StreamingTest, SuspendingWaitsForACycleUnderWayToEndItsSends) {
    // After the first packet each waits 300 ms: the ring stays full long enough to see.
    Settings::Set_midi_IpDelay(300);
    OpenSuspended();
    const std::uint8_t value = 1;
    for (int i = 0; i < MidiEngine::kRingSize; ++i) {
        engine->Send(kNoReceiver, &value, 1, 0x100);
    }
    Write({5}, 3);
    engine->ResumeStreaming();
    std::this_thread::sleep_for(milliseconds(50));

    engine->SuspendStreaming();
    const int tail = engine->SendTail();
    std::this_thread::sleep_for(milliseconds(700));
    EXPECT_EQ(engine->SendTail(), tail);
    engine->Close();
}

TEST_F(StreamingTest, AnUpdateFrequencyBelowOneStreamsOnceASecond) {
    for (int frequency : {0, -3}) {
        SCOPED_TRACE(frequency);
        Settings::Set_midi_UpdateFrequency(frequency);
        OpenSuspended();
        backend.ClearSent();
        Write({1}, 0);
        const auto resumed = LoopbackBackend::Clock::now();
        engine->ResumeStreaming();
        ASSERT_TRUE(backend.WaitForSent(1));
        Write({2}, 0);
        ASSERT_TRUE(backend.WaitForSent(2, std::chrono::seconds(5)));
        const auto sent = backend.Sent();
        // The cycle after a one-second sleep (less a little for the clock's granularity), counted
        // from the first cycle, which the resume starts: the first packet itself may leave late on
        // a loaded machine, which would shorten the gap between the two packets.
        EXPECT_GE(sent[1].time - resumed, milliseconds(950));
        engine->Close();
    }
}

} // namespace
