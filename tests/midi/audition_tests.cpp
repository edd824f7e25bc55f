// The test of a sound: what a note, a chord and a phrase are, and how the engine plays them
// after the patch it sends, ends them and stays silent while a transfer runs.

#include "tests/midi/engine_fixture.h"

#include "codec/dt1_codec.h"
#include "midi/audition.h"
#include "midi/audition_score.h"

#include <chrono>
#include <thread>

namespace {

using std::chrono::milliseconds;
using Score = std::vector<ScoredMessage>;
namespace cm = channel_message;

// Compares whole scores, so the order of messages that share a time counts as much as their bytes
// and times.
TEST(AuditionScoreTest, NotesChordsAndPhrasesOnTheChannelGiven) {
    struct Case {
        const char* name;
        AuditionSettings settings;
        int channel;
        Score score;
    };
    // Settings are kind, note, velocity and length in milliseconds. Channels count from 1, so
    // channel 3 gives status 0x92 and 0x82, and channel 16 gives 0x9F and 0x8F. The triad adds 0,
    // 4 and 7 to the note, and from 122 the third tone would be 129 and is dropped. The phrase
    // adds 12 as a fourth step and splits its length evenly, 400 ms into 100 ms each, with a
    // note's end listed before the next start. Velocity 0 is raised to 1, since MIDI reads a
    // note-on of velocity 0 as a note-off.
    const Case cases[] = {
        {"a note",
         {AuditionKind::Note, 60, 100, 1000},
         3,
         {{milliseconds(0), {{0x92, 60, 100}, 3}}, {milliseconds(1000), {{0x82, 60, 64}, 3}}}},
        {"a chord: the major triad, held",
         {AuditionKind::Chord, 48, 90, 500},
         1,
         {{milliseconds(0), {{0x90, 48, 90}, 3}},
          {milliseconds(0), {{0x90, 52, 90}, 3}},
          {milliseconds(0), {{0x90, 55, 90}, 3}},
          {milliseconds(500), {{0x80, 48, 64}, 3}},
          {milliseconds(500), {{0x80, 52, 64}, 3}},
          {milliseconds(500), {{0x80, 55, 64}, 3}}}},
        {"a phrase: each note ends as the next begins",
         {AuditionKind::Phrase, 60, 100, 400},
         16,
         {{milliseconds(0), {{0x9F, 60, 100}, 3}},
          {milliseconds(100), {{0x8F, 60, 64}, 3}},
          {milliseconds(100), {{0x9F, 64, 100}, 3}},
          {milliseconds(200), {{0x8F, 64, 64}, 3}},
          {milliseconds(200), {{0x9F, 67, 100}, 3}},
          {milliseconds(300), {{0x8F, 67, 64}, 3}},
          {milliseconds(300), {{0x9F, 72, 100}, 3}},
          {milliseconds(400), {{0x8F, 72, 64}, 3}}}},
        {"a chord at the top leaves out what lies above 127",
         {AuditionKind::Chord, 122, 100, 100},
         1,
         {{milliseconds(0), {{0x90, 122, 100}, 3}},
          {milliseconds(0), {{0x90, 126, 100}, 3}},
          {milliseconds(100), {{0x80, 122, 64}, 3}},
          {milliseconds(100), {{0x80, 126, 64}, 3}}}},
        {"stored values out of range are held to it",
         {AuditionKind::Note, 200, 0, 0},
         1,
         {{milliseconds(0), {{0x90, 127, 1}, 3}},
          {milliseconds(kShortestAuditionMs), {{0x80, 127, 64}, 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AuditionScore(c.settings, c.channel), c.score);
    }
}

// Runs the player on an opened engine over a loopback backend, which records each message with its
// bytes and time.
class AuditionTest : public EngineTest {
protected:
    void SetUp() override {
        // Channel 5 is 4 in a status byte, hence 0x94 for note-on, 0x84 for note-off and 0xB4 for
        // a controller in the tests below.
        Settings::Set_midi_D50Channel(5);
        // A streaming period longer than any test: a patch that reaches the D50 before the
        // notes was sent by Play, not by the worker.
        Settings::Set_midi_UpdateFrequency(1);
        engine->Open();
    }

    // The messages sent since the test began that are not DT1 packets.
    static std::vector<std::vector<std::uint8_t>>
    ShortMessages(const std::vector<LoopbackBackend::SentMessage>& sent) {
        std::vector<std::vector<std::uint8_t>> messages;
        for (const auto& message : sent) {
            // The first byte tells the two apart: a DT1 packet is a SysEx message, while notes and
            // controllers start with their own status.
            if (message.bytes.front() != midi_status::kSysExStart) {
                messages.push_back(message.bytes);
            }
        }
        return messages;
    }

    // The five seconds only bound a hang; a test that ends in time returns as soon as the player
    // is done.
    bool PlayedOut() {
        return engine->Player().WaitUntilDone(std::chrono::steady_clock::now() +
                                              std::chrono::seconds(5));
    }
};

TEST_F(AuditionTest, ThePatchGoesFirstThenTheNoteForItsLengthOnTheD50sChannel) {
    // 448 bytes take two packets, a full one of 256 data bytes and one of 192, so with the note's
    // start and end four messages are expected.
    std::vector<std::uint8_t> patch(448, 0x11);
    ASSERT_EQ(engine->WriteEditBuffer(patch.data(), patch.size(), 0), 1);
    ASSERT_TRUE(engine->Player().Play({AuditionKind::Note, 64, 99, 150}));
    ASSERT_TRUE(PlayedOut());

    const auto sent = backend.Sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].bytes.size(), dt1::kPacketSize);
    EXPECT_EQ(sent[1].bytes.front(), midi_status::kSysExStart);
    EXPECT_EQ(sent[2].bytes, Bytes({0x94, 64, 99}));
    EXPECT_EQ(sent[3].bytes, Bytes({0x84, 64, 64}));
    // After the second packet's wire time, and held for the whole length.
    EXPECT_GE(sent[2].time - sent[1].time, milliseconds(60));
    // Measured from the note-on, not from Play, so the time the patch takes on the wire does not
    // shorten the note.
    EXPECT_GE(sent[3].time - sent[2].time, milliseconds(150));
    EXPECT_FALSE(engine->Player().IsPlaying());
}

TEST_F(AuditionTest, StopAndTheNextPlayEndWhatSoundsAtOnce) {
    Audition& player = engine->Player();
    ASSERT_TRUE(player.Play({AuditionKind::Chord, 60, 100, 5000}));
    // All three note-ons must be out first, or the next Play would cut off a chord that had only
    // partly started.
    ASSERT_TRUE(backend.WaitForSent(3));
    // The next test: the chord ends before anything of the note.
    ASSERT_TRUE(player.Play({AuditionKind::Note, 70, 100, 5000}));
    // Three note-ons, their three note-offs and the new note-on make seven.
    ASSERT_TRUE(backend.WaitForSent(7));
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    // Read straight after Stop with no wait, so the last note-off has to be sent before Stop
    // returns.
    EXPECT_EQ(ShortMessages(backend.Sent()),
              (std::vector{Bytes({0x94, 60, 100}), Bytes({0x94, 64, 100}), Bytes({0x94, 67, 100}),
                           Bytes({0x84, 60, 64}), Bytes({0x84, 64, 64}), Bytes({0x84, 67, 64}),
                           Bytes({0x94, 70, 100}), Bytes({0x84, 70, 64})}));
    // Nothing of the stopped test follows.
    std::this_thread::sleep_for(milliseconds(100));
    // The count covers packets too, so eight also shows that no patch went out, as none was
    // written to the edit buffer.
    EXPECT_EQ(backend.SentCount(), 8u);
}

TEST_F(AuditionTest, ClosingSilencesTheD50sChannelOnlyAfterSomethingPlayed) {
    // Before any note has been played, neither Silence nor Close may put anything on the wire.
    engine->Player().Silence();
    engine->Close();
    EXPECT_EQ(backend.SentCount(), 0u);
    engine->Open();
    ASSERT_TRUE(engine->Player().Play({AuditionKind::Note, 60, 100, 5000}));
    ASSERT_TRUE(backend.WaitForSent(1));
    engine->Close();
    // Close cuts the five-second note short with its own note-off, then sends controller 123,
    // which is All Notes Off in MIDI.
    EXPECT_EQ(ShortMessages(backend.Sent()),
              (std::vector{Bytes({0x94, 60, 100}), Bytes({0x84, 60, 64}), Bytes({0xB4, 123, 0})}));
}

TEST_F(AuditionTest, NothingPlaysWhileATransferRunsOrWithoutOutput) {
    // A receive counts as a transfer even though no data has arrived, and it blocks notes until it
    // is abandoned.
    ASSERT_EQ(engine->StartReceive(kDialog, dt1::kPacketSize, 4), 0);
    EXPECT_TRUE(engine->IsTransferRunning());
    EXPECT_FALSE(engine->Player().CanPlay());
    EXPECT_FALSE(engine->Player().Play({}));
    EXPECT_FALSE(engine->SendLive(Bytes({0x94, 60, 100})));
    engine->AbandonReceive();
    EXPECT_TRUE(engine->SendLive(Bytes({0x94, 60, 100})));

    engine->Close();
    // Drops the live note sent above, so that the final count covers only what is tried on the
    // closed engine.
    backend.ClearSent();
    EXPECT_FALSE(engine->Player().Play({}));
    EXPECT_FALSE(engine->SendLive(Bytes({0x94, 60, 100})));
    EXPECT_EQ(backend.SentCount(), 0u);
}

TEST_F(AuditionTest, ALiveMessageNeverJoinsAnUploadAndGoesBetweenWholePackets) {
    engine->SuspendStreaming();
    BankImage image(dt1::kBankImageSize, 0x22);
    // The upload has a receiver, which makes it a transfer: live notes and Play are refused from
    // the moment it is accepted.
    ASSERT_EQ(engine->SendBank(kDialog, image), 0);
    EXPECT_TRUE(engine->IsTransferRunning());
    EXPECT_FALSE(engine->SendLive(Bytes({0x94, 60, 100})));
    EXPECT_FALSE(engine->Player().Play({}));
    engine->Close(); // rather than wait out the bank's 136 packets
    engine->Open();
    // Forgets what the upload sent, so that index 0 below is the first packet of the edit.
    backend.ClearSent();

    // A chain of edits (no target) is no transfer: the note goes between its packets.
    std::vector<std::uint8_t> patch(448, 0x33);
    ASSERT_EQ(engine->Send(kNoReceiver, patch.data(), patch.size(), 0), 0);
    // The first packet is on the wire for 85 ms.
    ASSERT_TRUE(backend.WaitForSent(1));
    // Accepted while the first packet is still going out, so the note must wait for that packet's
    // end and then pass the second one, which is still queued.
    EXPECT_TRUE(engine->SendLive(Bytes({0x94, 60, 100})));
    ASSERT_TRUE(backend.WaitForSent(3));
    const auto sent = backend.Sent();
    EXPECT_EQ(sent[0].bytes.size(), dt1::kPacketSize);
    EXPECT_EQ(sent[1].bytes, Bytes({0x94, 60, 100}));
    // The rest of the patch, 448 less the 256 bytes in the first packet. Its full size shows the
    // note did not split it.
    EXPECT_EQ(sent[2].bytes.size(), 192u + dt1::kPacketOverhead);
}

} // namespace
