// Channel messages other than notes: a program change from the D50 goes to the remote-control
// target when the setting asks for it, and control changes go to the controller target, from
// the D50's input only when it is the controllers' port, from a port of their own always.

#include "tests/midi/engine_fixture.h"

#include "midi/controller_port.h"

namespace {

constexpr ReceiverHandle kFollowingBank = 22;
constexpr ReceiverHandle kControllerDesk = 23;

class ChannelDispatchTest : public EngineTest {
protected:
    void SetUp() override {
        Settings::Set_midi_D50Channel(3);
        OpenSuspended();
        engine->SetRemoteTarget(kFollowingBank);
        engine->SetControllerTarget(kControllerDesk);
    }

    void Play(std::vector<std::uint8_t> message) {
        backend.DeliverInput(message.data(), message.size());
    }
    std::vector<std::pair<int, int>> PostedTo(ReceiverHandle target) const {
        std::vector<std::pair<int, int>> posted;
        for (const auto& message : poster.For(target)) {
            posted.emplace_back(message.message, message.wParam);
        }
        return posted;
    }
};

TEST_F(ChannelDispatchTest, ProgramChangesOnTheD50sChannelReachTheRemoteTarget) {
    struct Case {
        const char* name;
        bool follow;
        std::vector<std::uint8_t> event;
        std::vector<std::pair<int, int>> posted;
    };
    const Case cases[] = {
        {"on the D50's channel", true, Bytes({0xC2, 17}), {{WM_PROGRAM_CHANGE, 17}}},
        {"two packed, running status",
         true,
         Bytes({0xC2, 0, 63}),
         {{WM_PROGRAM_CHANGE, 0}, {WM_PROGRAM_CHANGE, 63}}},
        {"another channel", true, Bytes({0xC0, 17}), {}},
        {"setting off", false, Bytes({0xC2, 17}), {}},
        {"not a program change", true, Bytes({0xD2, 17}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::Set_rctrl_FollowProgram(c.follow);
        poster.Clear();
        Play(c.event);
        EXPECT_EQ(PostedTo(kFollowingBank), c.posted);
    }
    engine->SetRemoteTarget(kNoReceiver);
    poster.Clear();
    Settings::Set_rctrl_FollowProgram(true);
    Play(Bytes({0xC2, 17}));
    EXPECT_TRUE(PostedTo(kFollowingBank).empty());
}

TEST_F(ChannelDispatchTest, ControlChangesOfTheD50sInputOnlyWhenItIsTheControllersPort) {
    Settings::Set_ctl_InDevice(-1);
    Play(Bytes({0xB0, 74, 10}));
    EXPECT_TRUE(PostedTo(kControllerDesk).empty());

    Settings::Set_ctl_InDevice(0); // the D50's input
    Play(Bytes({0xB5, 74, 10, 75, 127}));
    const std::vector<std::pair<int, int>> expected{
        {WM_CONTROL_CHANGE, PackControlChange({6, 74, 10})},
        {WM_CONTROL_CHANGE, PackControlChange({6, 75, 127})}};
    EXPECT_EQ(PostedTo(kControllerDesk), expected);
}

TEST_F(ChannelDispatchTest, AControllersPortOfItsOwnPassesOnlyControlChanges) {
    Settings::Set_ctl_InDevice(-1);
    const auto event = Bytes({0x90, 60, 64, 0xBF, 1, 2, 0xC0, 5, 0xF8, 0xB0, 127, 0});
    engine->TakeControllerEvent(event.data(), event.size());
    const std::vector<std::pair<int, int>> expected{
        {WM_CONTROL_CHANGE, PackControlChange({16, 1, 2})},
        {WM_CONTROL_CHANGE, PackControlChange({1, 127, 0})}};
    EXPECT_EQ(PostedTo(kControllerDesk), expected);
}

TEST_F(ChannelDispatchTest, AControllersPortOpensOnlyWhenItIsNotTheD50sInput) {
    LoopbackBackend* knobs = nullptr;
    ControllerPort port(*engine, [&knobs] {
        auto backend = std::make_unique<LoopbackBackend>();
        backend->SetInputDevices({"In A", "Knobs"});
        knobs = backend.get();
        return std::unique_ptr<MidiBackend>(std::move(backend));
    });
    EXPECT_TRUE(port.Follow(-1, 0));
    EXPECT_TRUE(port.Follow(0, 0)); // the D50's input: the engine hears it already
    EXPECT_FALSE(port.IsOpen());

    ASSERT_TRUE(port.Follow(1, 0));
    EXPECT_EQ(port.Device(), 1);
    knobs->InjectInput(Bytes({0xB1, 7, 100}));
    ASSERT_TRUE(knobs->WaitInputIdle());
    const std::vector<std::pair<int, int>> expected{
        {WM_CONTROL_CHANGE, PackControlChange({2, 7, 100})}};
    EXPECT_EQ(PostedTo(kControllerDesk), expected);

    port.Follow(-1, 0);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(knobs->IsInputOpen());
    knobs->SetFailOpenInput(true);
    EXPECT_FALSE(port.Follow(1, 0));
    EXPECT_FALSE(port.IsOpen());
}

TEST(ControlChangePacking, RoundTripsEveryField) {
    for (const ControlChange change :
         {ControlChange{1, 0, 0}, ControlChange{16, 127, 127}, ControlChange{9, 74, 64}}) {
        EXPECT_EQ(UnpackControlChange(PackControlChange(change)), change);
    }
}

} // namespace
