// The send ring: packets, slots, notifications, the busy-chain rule and pacing.

#include "tests/midi/engine_fixture.h"

#include <chrono>
#include <numeric>

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

std::vector<std::uint8_t> Patch() {
    std::vector<std::uint8_t> bytes(448);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i % 100);
    }
    return bytes;
}

class SendTest : public EngineTest {};

struct PacketCase {
    std::size_t length;
    std::uint32_t address;
    std::vector<std::size_t> packetLengths;
    std::vector<std::vector<std::uint8_t>> packetAddresses;
};

TEST_F(SendTest, PacketsSlotsAndNotificationsForEachLength) {
    const PacketCase cases[] = {
        {1, 0, {11}, {{0x00, 0x00, 0x00}}},
        {256, 0, {266}, {{0x00, 0x00, 0x00}}},
        {257, 0, {266, 11}, {{0x00, 0x00, 0x00}, {0x00, 0x02, 0x00}}},
        {448, 0, {266, 202}, {{0x00, 0x00, 0x00}, {0x00, 0x02, 0x00}}},
        {1, 447, {11}, {{0x00, 0x03, 0x3F}}},
        {3, 200, {13}, {{0x00, 0x01, 0x48}}},
    };
    OpenSuspended();
    const std::vector<std::uint8_t> data = Patch();
    int expectedSlot = 0;
    for (const PacketCase& c : cases) {
        SCOPED_TRACE(c.length);
        backend.ClearSent();
        poster.Clear();
        ASSERT_EQ(engine->Send(kDialog, data.data(), c.length, c.address), 0);
        ASSERT_TRUE(poster.WaitFor(kDialog, WM_MIDI_DONE));

        const auto sent = backend.Sent();
        ASSERT_EQ(sent.size(), c.packetLengths.size());
        std::vector<RecordingPoster::Posted> expected;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].bytes.size(), c.packetLengths[i]);
            EXPECT_EQ(
                std::vector<std::uint8_t>(sent[i].bytes.begin() + 5, sent[i].bytes.begin() + 8),
                c.packetAddresses[i]);
            expected.push_back({kDialog, WM_MIDI_PROGRESS, expectedSlot});
            expectedSlot = (expectedSlot + 1) % MidiEngine::kRingSize;
        }
        expected.push_back({kDialog, WM_MIDI_DONE, 0});
        EXPECT_EQ(poster.All(), expected);
        EXPECT_FALSE(engine->IsSendBusy());
        // Only real packets take a slot: a stream ending in a full packet leaves no gap.
        EXPECT_EQ(engine->SendHead(), expectedSlot);
        EXPECT_EQ(engine->SendTail(), expectedSlot);
    }
}

TEST_F(SendTest, OneDataByteIsTheDocumentedPacketAndCarriesTheChannelsDeviceId) {
    OpenSuspended();
    const std::uint8_t value = 0x05;
    ASSERT_EQ(engine->Send(kNoReceiver, &value, 1, 0), 0);
    ASSERT_TRUE(backend.WaitForSent(1));
    EXPECT_EQ(backend.Sent()[0].bytes,
              Bytes({0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x00, 0x05, 0x7B, 0xF7}));

    Settings::Set_midi_D50Channel(16); // read at every send
    while (engine->IsSendBusy()) {
        std::this_thread::sleep_for(milliseconds(1));
    }
    ASSERT_EQ(engine->Send(kNoReceiver, &value, 1, 0), 0);
    ASSERT_TRUE(backend.WaitForSent(2));
    EXPECT_EQ(backend.Sent()[1].bytes[2], 0x0F);
    // No target: nothing is posted at all.
    EXPECT_TRUE(poster.All().empty());
}

TEST_F(SendTest, BankGoesOutAs136PacketsAndResumesTheWorkerOnce) {
    OpenSuspended(); // the Upload dialog's suspension
    engine->SuspendStreaming();
    ASSERT_EQ(engine->SuspensionCount(), 2);
    BankImage image(34688);
    std::iota(image.begin(), image.end(), 0);
    for (auto& byte : image) {
        byte &= 0x7F;
    }

    ASSERT_EQ(engine->SendBank(kDialog, image), 0);
    // An edit made during the upload.
    const std::uint8_t edit = 0x33;
    ASSERT_EQ(engine->WriteEditBuffer(&edit, 1, 5), 1);
    ASSERT_TRUE(poster.WaitFor(kDialog, WM_MIDI_DONE, 1, std::chrono::seconds(60)));

    const auto sent = backend.Sent();
    ASSERT_EQ(sent.size(), 136u);
    for (std::size_t i = 0; i < 135; ++i) {
        EXPECT_EQ(sent[i].bytes.size(), 266u);
    }
    EXPECT_EQ(sent[135].bytes.size(), 138u);
    EXPECT_EQ(Bytes({sent[0].bytes[5], sent[0].bytes[6], sent[0].bytes[7]}),
              Bytes({0x02, 0x00, 0x00}));
    EXPECT_EQ(Bytes({sent[135].bytes[5], sent[135].bytes[6], sent[135].bytes[7]}),
              Bytes({0x04, 0x0E, 0x00}));
    EXPECT_EQ(poster.Count(kDialog, WM_MIDI_PROGRESS), 136u);
    EXPECT_EQ(poster.Count(kDialog, WM_MIDI_DONE), 1u);
    EXPECT_EQ(poster.All().back(), (RecordingPoster::Posted{kDialog, WM_MIDI_DONE, 0}));
    EXPECT_EQ(engine->SuspensionCount(), 1); // resumed once, not twice

    // The edit waits for the last suspension and then follows the bank.
    std::this_thread::sleep_for(milliseconds(250));
    EXPECT_EQ(backend.SentCount(), 136u);
    engine->ResumeStreaming();
    ASSERT_TRUE(backend.WaitForSent(137));
    EXPECT_EQ(backend.Sent()[136].bytes,
              Bytes({0xF0, 0x41, 0x00, 0x14, 0x12, 0x00, 0x00, 0x05, 0x33, 0x48, 0xF7}));
}

TEST_F(SendTest, SendDuringAChainJoinsItWithoutNotifyingItsTarget) {
    Settings::Set_midi_IpDelay(20); // keeps the first chain running while the second joins
    OpenSuspended();
    const std::vector<std::uint8_t> data = Patch();
    ASSERT_EQ(engine->Send(kDialog, data.data(), 448, 0), 0);
    ASSERT_EQ(engine->Send(kOther, data.data(), 3, 100), -1);
    ASSERT_TRUE(poster.WaitFor(kDialog, WM_MIDI_DONE));

    const auto sent = backend.Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].bytes.size(), 13u);
    EXPECT_EQ(Bytes({sent[2].bytes[5], sent[2].bytes[6], sent[2].bytes[7]}),
              Bytes({0x00, 0x00, 0x64}));
    // The running chain keeps its target for the joined packets too.
    EXPECT_EQ(poster.Count(kDialog, WM_MIDI_PROGRESS), 3u);
    EXPECT_TRUE(poster.For(kOther).empty());
    // A chain with a target lowers the suspension count once at its end.
    EXPECT_EQ(engine->SuspensionCount(), 0);
}

TEST_F(SendTest, PacketsArePacedByWireTimeAndThePacketDelay) {
    struct Case {
        int ipDelay;
        milliseconds minimumPause;
    };
    for (const Case& c : {Case{20, milliseconds(21)}, Case{-5, milliseconds(1)}}) {
        SCOPED_TRACE(c.ipDelay);
        Settings::Set_midi_IpDelay(c.ipDelay);
        OpenSuspended();
        backend.ClearSent();
        poster.Clear();
        const std::vector<std::uint8_t> data = Patch();
        ASSERT_EQ(engine->Send(kDialog, data.data(), 448, 0), 0);
        ASSERT_EQ(engine->Send(kNoReceiver, data.data(), 1, 0), -1);
        ASSERT_TRUE(poster.WaitFor(kDialog, WM_MIDI_DONE));
        const auto sent = backend.Sent();
        ASSERT_EQ(sent.size(), 3u);
        for (std::size_t i = 1; i < sent.size(); ++i) {
            // The previous packet's wire time at 31250 baud, then the pause.
            const auto wire = microseconds(320) * static_cast<long>(sent[i - 1].bytes.size());
            EXPECT_GE(sent[i].time - sent[i - 1].time, wire + c.minimumPause) << i;
        }
        engine->Close();
    }
}

TEST_F(SendTest, RefusedWithoutOutputAndForAnEmptySend) {
    backend.SetFailOpenOutput(true);
    OpenSuspended();
    const std::uint8_t value = 1;
    EXPECT_EQ(engine->Send(kDialog, &value, 1, 0), -1);
    EXPECT_EQ(engine->SendBank(kDialog, BankImage(34688)), -1);
    EXPECT_FALSE(engine->IsSendBusy());

    backend.SetFailOpenOutput(false);
    engine->Open();
    // An empty send would leave the busy flag set for ever.
    EXPECT_EQ(engine->Send(kDialog, &value, 0, 0), -1);
    EXPECT_FALSE(engine->IsSendBusy());
    EXPECT_EQ(engine->Send(kDialog, &value, 1, 0), 0);
    EXPECT_TRUE(poster.WaitFor(kDialog, WM_MIDI_DONE));
    EXPECT_EQ(backend.SentCount(), 1u);
}

TEST_F(SendTest, ADataRequestIsOneRq1MessageInTurnWithTheChannelsDeviceId) {
    Settings::Set_midi_D50Channel(3);
    OpenSuspended();
    EXPECT_EQ(engine->RequestData(0, 448), 0);
    ASSERT_TRUE(backend.WaitForSent(1));
    const auto request =
        Bytes({0xF0, 0x41, 0x02, 0x14, 0x11, 0x00, 0x00, 0x00, 0x00, 0x03, 0x40, 0x3D, 0xF7});
    EXPECT_EQ(backend.Sent()[0].bytes, request);
    while (engine->IsSendBusy()) {
        std::this_thread::sleep_for(milliseconds(1));
    }
    EXPECT_TRUE(poster.All().empty());

    // Behind a running chain it goes out after that chain's packets, as one more of them.
    Settings::Set_midi_IpDelay(20);
    const std::vector<std::uint8_t> data = Patch();
    ASSERT_EQ(engine->Send(kDialog, data.data(), 448, 0), 0);
    EXPECT_EQ(engine->RequestData(0, 448), 0);
    ASSERT_TRUE(poster.WaitFor(kDialog, WM_MIDI_DONE));
    const auto sent = backend.Sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[3].bytes, request);

    engine->Close();
    EXPECT_EQ(engine->RequestData(0, 448), -1);
    EXPECT_EQ(backend.SentCount(), 4u);
}

TEST_F(SendTest, HandshakeMessagesGoOutWholeWithoutThePacketDelayAndPostNothing) {
    // A pause this long would show plainly; only the wire time may separate the messages.
    Settings::Set_midi_IpDelay(2000);
    OpenSuspended();
    const auto dat = Bytes({0xF0, 0x41, 0x00, 0x14, 0x42, 0x02, 0x00, 0x00, 0x01, 0x7D, 0xF7});
    const auto eod = Bytes({0xF0, 0x41, 0x00, 0x14, 0x45, 0xF7});
    EXPECT_EQ(engine->SendHandshake(dat), 0);
    EXPECT_EQ(engine->SendHandshake(eod), 0);
    ASSERT_TRUE(backend.WaitForSent(2));
    const auto sent = backend.Sent();
    EXPECT_EQ(sent[0].bytes, dat);
    EXPECT_EQ(sent[1].bytes, eod);
    EXPECT_LT(sent[1].time - sent[0].time, milliseconds(1000));
    while (engine->IsSendBusy()) {
        std::this_thread::sleep_for(milliseconds(1));
    }
    EXPECT_TRUE(poster.All().empty());
    EXPECT_EQ(engine->SendHandshake({}), -1);
    engine->Close();
    EXPECT_EQ(engine->SendHandshake(eod), -1);
}

TEST_F(SendTest, AFullRingWaitsInsteadOfOverwritingQueuedPackets) {
    Settings::Set_midi_IpDelay(2);
    OpenSuspended();
    // 300 one-byte sends arrive faster than the cable drains them, more than the ring holds.
    constexpr int kSends = 300;
    for (int i = 0; i < kSends; ++i) {
        const std::uint8_t value = static_cast<std::uint8_t>(i % 128);
        engine->Send(i == 0 ? kDialog : kNoReceiver, &value, 1, static_cast<std::uint32_t>(i));
    }
    ASSERT_TRUE(poster.WaitFor(kDialog, WM_MIDI_DONE, 1, std::chrono::seconds(30)));
    const auto sent = backend.Sent();
    ASSERT_EQ(sent.size(), static_cast<std::size_t>(kSends));
    for (int i = 0; i < kSends; ++i) {
        const std::uint32_t address =
            (static_cast<std::uint32_t>(sent[i].bytes[6]) << 7) | sent[i].bytes[7];
        EXPECT_EQ(address, static_cast<std::uint32_t>(i));
        EXPECT_EQ(sent[i].bytes[8], i % 128);
    }
    EXPECT_EQ(poster.Count(kDialog, WM_MIDI_PROGRESS), static_cast<std::size_t>(kSends));
}

TEST_F(SendTest, CloseDropsQueuedPacketsAndReturnsPromptly) {
    Settings::Set_midi_IpDelay(60000);
    OpenSuspended();
    const std::vector<std::uint8_t> data = Patch();
    ASSERT_EQ(engine->Send(kDialog, data.data(), 448, 0), 0);
    ASSERT_TRUE(backend.WaitForSent(1));
    const auto start = std::chrono::steady_clock::now();
    engine->Close();
    // Not a speed goal: Close must not wait out the minute of packet delay.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(engine->IsSendBusy());
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(backend.SentCount(), 1u);
    EXPECT_EQ(poster.Count(kDialog, WM_MIDI_DONE), 0u);
}

} // namespace
