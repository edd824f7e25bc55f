// Note-on dispatch: capture and remote-control messages with the keys read for every note.

#include "tests/midi/engine_fixture.h"

namespace {

constexpr ReceiverHandle kPage = 21;
constexpr ReceiverHandle kBankView = 22;

class NoteDispatchTest : public EngineTest {
protected:
    void SetUp() override {
        Settings::Set_rctrl_Toggle(96);
        Settings::Set_rctrl_PatchUp(95);
        Settings::Set_rctrl_PatchDown(93);
        Settings::Set_rctrl_BankUp(91);
        Settings::Set_rctrl_BankDown(89);
        OpenSuspended();
    }

    void Play(std::vector<std::uint8_t> message) {
        backend.DeliverInput(message.data(), message.size());
    }
    std::vector<int> Commands() const {
        std::vector<int> codes;
        for (const auto& posted : poster.For(kBankView)) {
            EXPECT_EQ(posted.message, WM_REMOTE_COMMAND);
            codes.push_back(posted.wParam);
        }
        return codes;
    }
};

struct DispatchCase {
    const char* name;
    std::vector<std::vector<std::uint8_t>> messages;
    std::vector<int> commands;
};

TEST_F(NoteDispatchTest, RemoteCommandsFollowTheToggleKey) {
    const DispatchCase cases[] = {
        {"toggle alone", {Bytes({0x90, 96, 64})}, {3}},
        {"patch up alone", {Bytes({0x90, 95, 64})}, {}},
        {"toggle then each key",
         {Bytes({0x90, 96, 64}), Bytes({0x90, 95, 64}), Bytes({0x90, 93, 1}),
          Bytes({0x90, 91, 127}), Bytes({0x90, 89, 64}), Bytes({0x90, 60, 64})},
         {3, 1, 2, 4, 5}},
        {"any channel", {Bytes({0x9F, 96, 64}), Bytes({0x93, 95, 64})}, {3, 1}},
        {"released by velocity 0",
         {Bytes({0x90, 96, 64}), Bytes({0x90, 96, 0}), Bytes({0x90, 95, 64})},
         {3}},
        {"note-off does not release",
         {Bytes({0x90, 96, 64}), Bytes({0x80, 96, 64}), Bytes({0x90, 95, 64})},
         {3, 1}},
        {"velocity 0 of another key does not release",
         {Bytes({0x90, 96, 64}), Bytes({0x90, 95, 0}), Bytes({0x90, 95, 64})},
         {3, 1}},
        {"a release packed behind another note",
         {Bytes({0x90, 96, 64}), Bytes({0x90, 60, 64, 0x90, 96, 0}), Bytes({0x90, 95, 64})},
         {3}},
        {"keys under running status with real-time bytes between",
         {Bytes({0x90, 96, 64, 0xF8, 95, 64, 0xFE, 96, 0, 95, 64})},
         {3, 1}},
        {"other messages ignored",
         {Bytes({0x90, 96, 64}), Bytes({0xF8}), Bytes({0xFE}), Bytes({0xB0, 95, 64}),
          Bytes({0x90, 95}), Bytes({0x90, 0x85, 64})},
         {3}},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine->Open(); // releases the toggle key
        engine->SetRemoteTarget(kBankView);
        poster.Clear();
        for (const auto& message : c.messages) {
            Play(message);
        }
        EXPECT_EQ(Commands(), c.commands);
    }
}

TEST_F(NoteDispatchTest, KeysAreReadForEveryNoteAndANoteMayHaveTwoRoles) {
    engine->SetRemoteTarget(kBankView);
    Play(Bytes({0x90, 96, 64}));
    Settings::Set_rctrl_PatchDown(95); // now both Next Patch and Prev Patch
    Play(Bytes({0x90, 95, 64}));
    Settings::Set_rctrl_Toggle(60); // 96 is no longer the toggle: its release does nothing
    Play(Bytes({0x90, 96, 0}));
    Play(Bytes({0x90, 91, 64}));
    EXPECT_EQ(Commands(), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_TRUE(engine->IsToggleHeld());
}

TEST_F(NoteDispatchTest, CaptureSeesEveryStruckNoteWithOrWithoutARemoteTarget) {
    engine->SetCaptureTarget(kPage);
    for (const auto& message : {Bytes({0x90, 62, 64}), Bytes({0x90, 62, 0}), Bytes({0x80, 61, 64}),
                                Bytes({0x95, 96, 1}), Bytes({0x90, 95, 64})}) {
        Play(message);
    }
    EXPECT_EQ(poster.For(kPage),
              (std::vector<RecordingPoster::Posted>{{kPage, WM_NOTE_CAPTURED, 62},
                                                    {kPage, WM_NOTE_CAPTURED, 96},
                                                    {kPage, WM_NOTE_CAPTURED, 95}}));
    // No remote target: the toggle is still held, but no command went anywhere.
    EXPECT_TRUE(engine->IsToggleHeld());
    EXPECT_EQ(poster.All().size(), 3u);

    // The capture message comes before the command for the same note.
    engine->SetRemoteTarget(kBankView);
    poster.Clear();
    Play(Bytes({0x90, 95, 64}));
    EXPECT_EQ(poster.All(), (std::vector<RecordingPoster::Posted>{
                                {kPage, WM_NOTE_CAPTURED, 95}, {kBankView, WM_REMOTE_COMMAND, 1}}));

    engine->SetCaptureTarget(kNoReceiver);
    engine->SetRemoteTarget(kNoReceiver);
    poster.Clear();
    Play(Bytes({0x90, 95, 64}));
    EXPECT_TRUE(poster.All().empty());
}

TEST_F(NoteDispatchTest, OpenForgetsTheCaptureTargetAndTheHeldToggle) {
    engine->SetCaptureTarget(kPage);
    engine->SetRemoteTarget(kBankView);
    Play(Bytes({0x90, 96, 64}));
    engine->Open();
    EXPECT_EQ(engine->CaptureTarget(), kNoReceiver);
    EXPECT_EQ(engine->RemoteTarget(), kBankView);
    EXPECT_FALSE(engine->IsToggleHeld());
}

} // namespace
