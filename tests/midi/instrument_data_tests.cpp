// What the D50 sends unasked: its DT1 packets reach the instrument-data target while no receive
// is armed, and nothing else does; program changes Vexal sends go out on the D50's channel.

#include "codec/dt1_codec.h"
#include "tests/midi/engine_fixture.h"

#include <chrono>
#include <thread>

namespace {

class InstrumentDataTest : public EngineTest {
protected:
    void Deliver(const std::vector<std::uint8_t>& message) {
        backend.DeliverInput(message.data(), message.size());
    }

    static std::vector<std::uint8_t> Packet(std::uint8_t deviceId, std::uint32_t address,
                                            std::vector<std::uint8_t> data) {
        return dt1::Packetize(data.data(), data.size(), deviceId, address);
    }
};

TEST_F(InstrumentDataTest, OnlyTheD50sOwnPacketsArriveAndABurstIsOneNotice) {
    Settings::Set_midi_D50Channel(3);
    OpenSuspended();
    engine->SetInstrumentDataTarget(kOther);

    const auto edit = Packet(2, 0x10, {0x21});
    const auto second = Packet(2, 0x11, {0x05, 0x06});
    Deliver(Packet(0, 0x10, {0x22})); // another device ID
    Deliver(Bytes({0xF0, 0x43, 0x02, 0x14, 0x12, 0x00, 0x00, 0x10, 1, 0x5F, 0xF7})); // not Roland
    Deliver(Bytes({0xF0, 0x41, 0x02, 0x14, 0x11, 0, 0, 0, 0, 3, 0x40, 0x3D, 0xF7})); // an RQ1
    Deliver(
        Bytes({0xF0, 0x41, 0x02, 0x16, 0x12, 0x00, 0x00, 0x10, 1, 0x6F, 0xF7})); // another model
    EXPECT_TRUE(poster.For(kOther).empty());

    Deliver(edit);
    Deliver(second);
    ASSERT_EQ(poster.Count(kOther, WM_INSTRUMENT_DATA), 1u);
    EXPECT_EQ(engine->TakeInstrumentData(), (std::vector<std::vector<std::uint8_t>>{edit, second}));
    EXPECT_TRUE(engine->TakeInstrumentData().empty());
    // Once taken, the next packet makes a new notice.
    Deliver(edit);
    EXPECT_EQ(poster.Count(kOther, WM_INSTRUMENT_DATA), 2u);

    engine->SetInstrumentDataTarget(kNoReceiver);
    EXPECT_TRUE(engine->TakeInstrumentData().empty());
    Deliver(edit);
    EXPECT_EQ(poster.Count(kOther, WM_INSTRUMENT_DATA), 2u);
}

TEST_F(InstrumentDataTest, AnswersToARequestAndLateAnswersAreNotUnasked) {
    OpenSuspended();
    engine->SetInstrumentDataTarget(kOther);
    const auto answer = Packet(0, 0, std::vector<std::uint8_t>(256, 1));

    ASSERT_EQ(engine->StartReceive(kDialog, dt1::kPacketSize, MidiEngine::kReceiveUntilEnded), 0);
    Deliver(answer);
    EXPECT_EQ(poster.Count(kDialog, WM_MIDI_PROGRESS), 1u);
    engine->AbandonReceive();
    // The rest of an answer that came after its request gave up.
    Deliver(answer);
    EXPECT_TRUE(poster.For(kOther).empty());

    std::this_thread::sleep_for(MidiTransport::kLateAnswerTime + std::chrono::milliseconds(50));
    Deliver(answer);
    EXPECT_EQ(poster.Count(kOther, WM_INSTRUMENT_DATA), 1u);
}

TEST_F(InstrumentDataTest, AProgramChangeGoesOutOnTheD50sChannelInTurn) {
    Settings::Set_midi_D50Channel(5);
    OpenSuspended();
    EXPECT_EQ(engine->SendProgramChange(63), 0);
    EXPECT_EQ(engine->RequestData(0, 448), 0);
    ASSERT_TRUE(backend.WaitForSent(2));
    EXPECT_EQ(backend.Sent()[0].bytes, Bytes({0xC4, 63}));
    EXPECT_EQ(backend.Sent()[1].bytes[4], 0x11);
    EXPECT_EQ(engine->SendProgramChange(128), -1);
    EXPECT_EQ(engine->SendProgramChange(-1), -1);
    engine->Close();
    EXPECT_EQ(engine->SendProgramChange(0), -1);
}

} // namespace
