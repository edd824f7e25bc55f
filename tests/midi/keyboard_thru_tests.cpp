// A keyboard passed through to the D50: which messages go, on which channel, what the remote
// control and Learn Controller keep, what a transfer holds back, and that the D50's own input
// is never passed on.

#include "tests/midi/engine_fixture.h"

#include "midi/keyboard_thru.h"
#include "settings/controller_assignments.h"

#include <span>

namespace {

using Messages = std::vector<std::vector<std::uint8_t>>;

// KeyboardThru is tested without an engine, through its two callbacks. The first takes each
// message meant for the D50, and the second hears struck notes and may claim them. Play hands in a
// keyboard event, and the tests compare what ends up in sent and notesHeard.
class KeyboardThruTest : public ::testing::Test {
protected:
    KeyboardThruTest()
        : thru(
              [this](std::span<const std::uint8_t> message) {
                  // False means the message was not taken. KeyboardThru needs this answer to know
                  // which releases it still owes the D50.
                  if (!open) {
                      return false;
                  }
                  sent.emplace_back(message.begin(), message.end());
                  return true;
              },
              [this](int note, int velocity) {
                  notesHeard.emplace_back(note, velocity);
                  // True claims the note for the remote control, which keeps it from the D50.
                  return note == kRemoteKey;
              }) {
        MidiOptions options;
        options.d50Channel = 3;
        thru.ApplyOptions(options);
    }

    void Play(const std::vector<std::uint8_t>& event) {
        thru.TakeEvent(event.data(), event.size());
    }

    static constexpr int kRemoteKey = 96;
    bool open = true;
    Messages sent;
    std::vector<std::pair<int, int>> notesHeard;
    // Declared last, so it is built after the members its callbacks use and destroyed before them.
    KeyboardThru thru;
};

TEST_F(KeyboardThruTest, ChannelMessagesGoToTheD50sChannelWhole) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> event;
        Messages sent;
    };
    // The upper half of the status byte stays and the lower half becomes 2, for channel 3: 8A
    // turns into 82. Packed messages come out one by one, each with its own status byte.
    const Case cases[] = {
        {"note on", Bytes({0x90, 60, 100}), {Bytes({0x92, 60, 100})}},
        {"note off", Bytes({0x8A, 60, 0}), {Bytes({0x82, 60, 0})}},
        {"pitch bend", Bytes({0xE5, 0x00, 0x50}), {Bytes({0xE2, 0x00, 0x50})}},
        {"channel pressure", Bytes({0xD0, 77}), {Bytes({0xD2, 77})}},
        {"key pressure", Bytes({0xA0, 60, 20}), {Bytes({0xA2, 60, 20})}},
        {"sustain", Bytes({0xB0, 64, 127}), {Bytes({0xB2, 64, 127})}},
        {"modulation", Bytes({0xB7, 1, 30}), {Bytes({0xB2, 1, 30})}},
        {"packed under running status",
         Bytes({0x91, 62, 90, 64, 90}),
         {Bytes({0x92, 62, 90}), Bytes({0x92, 64, 90})}},
        {"a program change would leave the patch being played", Bytes({0xC0, 5}), {}},
        {"System Exclusive stays with the keyboard", Bytes({0xF0, 0x41, 0x00, 0xF7}), {}},
        {"a cut-off message", Bytes({0x90, 60}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        Play(c.event);
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(KeyboardThruTest, RemoteKeysAndLearnedControllersAreNotPlayed) {
    // The pair is channel and controller number, matched against the channel the keyboard used and
    // not the D50's. So B0 4A is kept back, while B1 4A goes out as B2 4A.
    thru.SetLearnedControllers({{1, 74}});
    Play(Bytes({0x90, kRemoteKey, 100})); // the remote control's key
    Play(Bytes({0x80, kRemoteKey, 0}));   // and its release, even as a note-off
    Play(Bytes({0xB0, 74, 10}));          // assigned: it edits a parameter instead
    Play(Bytes({0xB1, 74, 10}));          // the same number on another channel is not
    Play(Bytes({0x90, 60, 100}));
    // The release of the remote key is absent from notesHeard as well as from sent: it is kept
    // from the D50 without the note callback being asked.
    EXPECT_EQ(sent, (Messages{Bytes({0xB2, 74, 10}), Bytes({0x92, 60, 100})}));
    // The remote control and note capture hear the keyboard's notes.
    EXPECT_EQ(notesHeard, (std::vector<std::pair<int, int>>{{kRemoteKey, 100}, {60, 100}}));
}

TEST_F(KeyboardThruTest, ReleasesHeldBackByATransferGoOutBeforeTheNextMessage) {
    Play(Bytes({0x90, 60, 100}));
    Play(Bytes({0xB0, 64, 127}));
    open = false; // a transfer runs
    // Note-on with velocity 0 is a release. The closed sender refuses it and the pedal release
    // after it, so both have to be remembered or the note would hang.
    Play(Bytes({0x90, 60, 0}));
    Play(Bytes({0xB0, 64, 0}));
    Play(Bytes({0x90, 62, 100})); // lost: it never sounded, so nothing to release
    open = true;
    sent.clear();
    Play(Bytes({0xE0, 0, 64}));
    // The owed note release goes out as a real note-off with velocity 64, whatever form the
    // keyboard used, then the pedal, and only then the new message. Note 62 is absent.
    EXPECT_EQ(sent, (Messages{Bytes({0x82, 60, 64}), Bytes({0xB2, 64, 0}), Bytes({0xE2, 0, 64})}));
}

TEST_F(KeyboardThruTest, ANewD50ChannelReleasesWhatSoundsOnTheOldOne) {
    Play(Bytes({0x90, 60, 100}));
    MidiOptions options;
    options.d50Channel = 4;
    thru.ApplyOptions(options);
    // Cleared after the new options are applied, so the release expected below must go out with
    // the next message and not at the change itself. It uses the old channel's status, 82, and the
    // new note uses 93.
    sent.clear();
    Play(Bytes({0x90, 62, 100}));
    EXPECT_EQ(sent, (Messages{Bytes({0x82, 60, 64}), Bytes({0x93, 62, 100})}));
}

// The same rules through the whole engine: keyboard events enter by TakeKeyboardEvent, the D50's
// own by the backend. The tests read the sent messages right after the call without waiting, so
// passing on must not depend on the suspended worker.
class EngineThruTest : public EngineTest {
protected:
    void SetUp() override {
        Settings::Set_midi_D50Channel(2);
        OpenSuspended();
    }
};

TEST_F(EngineThruTest, TheKeyboardPlaysTheD50AndKeepsTheRemoteKeys) {
    constexpr ReceiverHandle kBank = 31;
    engine->SetRemoteTarget(kBank);
    // Three notes under one status byte. Keys 96 and 95 are not stored by this test, so it relies
    // on the values the settings give when none is written.
    const auto event = Bytes({0x90, 96, 100, 95, 100, 60, 100});
    engine->TakeKeyboardEvent(event.data(), event.size());
    // Toggle and Next Patch work the remote control from the keyboard too, and do not sound.
    ASSERT_EQ(poster.For(kBank).size(), 2u);
    EXPECT_EQ(poster.For(kBank)[1].wParam, kRemotePatchUp);
    ASSERT_EQ(backend.SentCount(), 1u);
    EXPECT_EQ(backend.Sent()[0].bytes, Bytes({0x91, 60, 100}));
}

TEST_F(EngineThruTest, ControllersLearnedLaterAreKeptFromTheD50AtOnce) {
    // Written after the engine was opened, so the change has to reach it without reopening. Only
    // controller 74 on channel 1 is held back; 75 in the same event still passes.
    ControllerAssignments::Write({{1, 74, 13, ControllerMode::Absolute}});
    const auto event = Bytes({0xB0, 74, 10, 75, 10});
    engine->TakeKeyboardEvent(event.data(), event.size());
    ASSERT_EQ(backend.SentCount(), 1u);
    EXPECT_EQ(backend.Sent()[0].bytes, Bytes({0xB1, 75, 10}));

    ControllerAssignments::Write({});
    engine->TakeKeyboardEvent(event.data(), event.size());
    // One message from before plus both controllers now that the assignments are empty: 1 + 2 = 3.
    EXPECT_EQ(backend.SentCount(), 3u);
}

TEST_F(EngineThruTest, TheD50sOwnInputIsNeverPassedOn) {
    // A note, a pitch bend and the sustain pedal would all be passed on if they came from the
    // keyboard.
    const auto event = Bytes({0x90, 60, 100, 0xE0, 0, 64, 0xB0, 64, 127});
    backend.DeliverInput(event.data(), event.size());
    EXPECT_EQ(backend.SentCount(), 0u);
}

TEST_F(EngineThruTest, NothingIsPassedOnWhileATransferRuns) {
    // An armed receive counts as a transfer even before any data has come.
    ASSERT_EQ(engine->StartReceive(kDialog, 266, 2), 0);
    const auto event = Bytes({0x90, 60, 100});
    engine->TakeKeyboardEvent(event.data(), event.size());
    EXPECT_EQ(backend.SentCount(), 0u);
}

} // namespace
