// Receives: buffers two ahead, one message or one full buffer per report, the end of a receive,
// refusals and abandoning.

#include "tests/midi/engine_fixture.h"

namespace {

class ReceiveTest : public EngineTest {
protected:
    // A System Exclusive message of the given length, F0 ... F7, with recognisable content.
    static std::vector<std::uint8_t> SysEx(std::size_t length, int seed = 0) {
        std::vector<std::uint8_t> bytes(length);
        for (std::size_t i = 0; i < length; ++i) {
            bytes[i] = static_cast<std::uint8_t>((i + static_cast<std::size_t>(seed)) % 0x80);
        }
        bytes.front() = 0xF0;
        bytes.back() = 0xF7;
        return bytes;
    }

    void Deliver(const std::vector<std::uint8_t>& message) {
        backend.DeliverInput(message.data(), message.size());
    }

    std::vector<std::uint8_t> Buffer(int slot) const {
        const auto bytes = engine->ReceivedBuffer(slot);
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(ReceiveTest, ABulkDumpOf136PacketsFillsOneBufferEachAndEndsTheReceive) {
    OpenSuspended();
    ASSERT_EQ(engine->StartReceive(kDialog, 266, 136), 0);
    EXPECT_EQ(engine->ReceiveIndex(), 2); // two buffers queued at once
    EXPECT_EQ(engine->StartReceive(kOther, 266, 136), -1);

    for (int i = 0; i < 135; ++i) {
        Deliver(SysEx(266, i));
    }
    EXPECT_EQ(engine->ReceiveIndex(), 137);
    EXPECT_EQ(poster.Count(kDialog, WM_MIDI_PROGRESS), 135u);
    EXPECT_EQ(poster.Count(kDialog, WM_MIDI_DONE), 0u);
    EXPECT_EQ(Buffer(0), SysEx(266, 0));
    EXPECT_EQ(Buffer(134), SysEx(266, 134));

    Deliver(SysEx(138, 135));
    EXPECT_EQ(Buffer(135), SysEx(138, 135));
    EXPECT_EQ(engine->ReceiveIndex(), 137); // the spare is never reported
    EXPECT_FALSE(engine->IsReceiveArmed());
    const auto posted = poster.For(kDialog);
    ASSERT_EQ(posted.size(), 137u);
    for (int i = 0; i < 136; ++i) {
        EXPECT_EQ(posted[static_cast<std::size_t>(i)],
                  (RecordingPoster::Posted{kDialog, WM_MIDI_PROGRESS, i}));
    }
    EXPECT_EQ(posted.back(), (RecordingPoster::Posted{kDialog, WM_MIDI_DONE, 0}));

    // Over: more data is ignored, and a new receive is accepted.
    Deliver(SysEx(266));
    EXPECT_EQ(poster.For(kDialog).size(), 137u);
    EXPECT_EQ(engine->StartReceive(kOther, 266, 1), 0);
}

struct ReceiveSplitCase {
    std::size_t bufferSize;
    std::size_t messageLength;
    std::vector<std::size_t> reported; // bytes recorded in each reported buffer
};

TEST_F(ReceiveTest, AMessageFillsAsManyBuffersAsItNeeds) {
    const ReceiveSplitCase cases[] = {
        {266, 266, {266}},      {266, 11, {11}},   {100, 266, {100, 100, 66}},
        {100, 200, {100, 100}}, {1, 3, {1, 1, 1}},
    };
    OpenSuspended();
    ReceiverHandle target = 100;
    for (const ReceiveSplitCase& c : cases) {
        SCOPED_TRACE(c.messageLength);
        ++target;
        ASSERT_EQ(engine->StartReceive(target, c.bufferSize, 50), 0);
        const std::vector<std::uint8_t> message = SysEx(c.messageLength);
        Deliver(message);
        const auto posted = poster.For(target);
        ASSERT_EQ(posted.size(), c.reported.size());
        std::vector<std::uint8_t> joined;
        for (std::size_t i = 0; i < posted.size(); ++i) {
            EXPECT_EQ(posted[i].message, WM_MIDI_PROGRESS);
            const auto bytes = engine->ReceivedBuffer(posted[i].wParam);
            EXPECT_EQ(bytes.size(), c.reported[i]);
            joined.insert(joined.end(), bytes.begin(), bytes.end());
        }
        EXPECT_EQ(joined, message);
        engine->AbandonReceive();
    }
}

TEST_F(ReceiveTest, AMessageLongerThanTheReceiveKeepsOnlyWhatWasExpected) {
    OpenSuspended();
    ASSERT_EQ(engine->StartReceive(kDialog, 10, 2), 0);
    Deliver(SysEx(1000));
    EXPECT_EQ(poster.Count(kDialog, WM_MIDI_PROGRESS), 2u);
    EXPECT_EQ(poster.Count(kDialog, WM_MIDI_DONE), 1u);
    EXPECT_EQ(engine->ReceiveIndex(), 3);
}

TEST_F(ReceiveTest, ShortMessagesAndDataWithoutAReceiveAreNotRecorded) {
    OpenSuspended();
    Deliver(SysEx(266)); // nothing armed
    ASSERT_EQ(engine->StartReceive(kDialog, 266, 2), 0);
    for (const auto& message : {Bytes({0xF8}), Bytes({0xFE}), Bytes({0x80, 60, 0}),
                                Bytes({0xB0, 7, 100}), Bytes({0x90, 60, 0})}) {
        Deliver(message);
    }
    EXPECT_TRUE(poster.For(kDialog).empty());
    Deliver(SysEx(20));
    EXPECT_EQ(poster.Count(kDialog, WM_MIDI_PROGRESS), 1u);
}

TEST_F(ReceiveTest, PacketsAndNotesPackedInOneEventGoEachTheirWay) {
    OpenSuspended();
    engine->SetCaptureTarget(kOther);
    ASSERT_EQ(engine->StartReceive(kDialog, 266, 2), 0);
    std::vector<std::uint8_t> event = SysEx(266, 1);
    for (std::uint8_t byte : Bytes({0x90, 60, 64, 0xF8})) {
        event.push_back(byte);
    }
    const std::vector<std::uint8_t> second = SysEx(266, 2);
    event.insert(event.end(), second.begin(), second.end());
    Deliver(event);

    const auto posted = poster.For(kDialog);
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(Buffer(posted[0].wParam), SysEx(266, 1));
    EXPECT_EQ(Buffer(posted[1].wParam), second);
    EXPECT_EQ(posted[2].message, WM_MIDI_DONE);
    ASSERT_EQ(poster.For(kOther).size(), 1u);
    EXPECT_EQ(poster.For(kOther)[0].wParam, 60);
}

TEST_F(ReceiveTest, RefusalsAndAbandoning) {
    backend.SetFailOpenInput(true);
    engine->Open();
    EXPECT_EQ(engine->StartReceive(kDialog, 266, 136), -1); // no input device

    backend.SetFailOpenInput(false);
    engine->Open();
    EXPECT_EQ(engine->StartReceive(kDialog, 0, 136), -1);
    EXPECT_EQ(engine->StartReceive(kDialog, 266, 0), -1);
    ASSERT_EQ(engine->StartReceive(kDialog, 266, 136), 0);
    Deliver(SysEx(266));
    EXPECT_EQ(engine->StartReceive(kOther, 266, 136), -1);

    // The Download dialog is cancelled: its receive ends, it hears nothing more, and the next
    // receive works without reopening MIDI.
    engine->AbandonReceive();
    EXPECT_FALSE(engine->IsReceiveArmed());
    Deliver(SysEx(266));
    EXPECT_EQ(poster.For(kDialog).size(), 1u);
    ASSERT_EQ(engine->StartReceive(kOther, 266, 136), 0);
    Deliver(SysEx(266, 5));
    const auto posted = poster.For(kOther);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(Buffer(posted[0].wParam), SysEx(266, 5));
}

TEST_F(ReceiveTest, ReportedBuffersStayReadableUntilTheirSlotIsReused) {
    OpenSuspended();
    EXPECT_TRUE(engine->ReceivedBuffer(-1).empty());
    EXPECT_TRUE(engine->ReceivedBuffer(256).empty());
    ASSERT_EQ(engine->StartReceive(kDialog, 20, 300), 0);
    for (int i = 0; i < 254; ++i) {
        Deliver(SysEx(20, i));
    }
    // Slot 0 was filled first; 256 buffers have been queued since, one in every slot.
    EXPECT_EQ(Buffer(0), SysEx(20, 0));
    Deliver(SysEx(20, 254)); // queues the 257th buffer: slot 0 again
    EXPECT_TRUE(Buffer(0).empty());
    EXPECT_EQ(Buffer(1), SysEx(20, 1));
}

TEST_F(ReceiveTest, InjectedInputArrivesOnTheDriversThread) {
    OpenSuspended();
    ASSERT_EQ(engine->StartReceive(kDialog, 266, 3), 0);
    for (int i = 0; i < 3; ++i) {
        backend.InjectInput(SysEx(266, i));
    }
    ASSERT_TRUE(poster.WaitFor(kDialog, WM_MIDI_DONE));
    EXPECT_EQ(Buffer(2), SysEx(266, 2));
}

} // namespace
