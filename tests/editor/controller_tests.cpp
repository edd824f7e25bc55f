// MIDI controllers as the patch window's programmer, over the loopback with the D50's input as
// the controllers' port: learning a controller from a leaf's context menu, a sweep editing the
// parameter as one undo step that reaches the simulated D50, what is ignored, movements split by
// pauses, relative encoders, and no window meaning no edit.

#include "tests/editor/editor_fixture.h"

#include "editor/controllers/controller_desk.h"
#include "editor/controllers/controller_value.h"
#include "editor/envelope/envelope_graph.h"
#include "editor/envelope/envelope_panel.h"
#include "midi/message_poster.h"
#include "settings/controller_assignments.h"
#include "settings/settings.h"

#include <QUndoStack>

#include <vector>

namespace {

constexpr int kResonance = 14; // upper partial 1, TVF Resonance, 0..30
constexpr int kWaveform = 6;   // upper partial 1, Wave Form: a choice of two

class ControllerTest : public EditorTest {
protected:
    void SetUp() override {
        Settings::Set_ctl_InDevice(0); // the D50's input
        OpenMidi();
        frame = NewPatchWindow();
        ProcessEvents();
    }

    CEditD50Doc& Doc() { return DocOf(frame); }

    // Control changes as a controller on the D50's cable sends them.
    void Turn(int channel, int controller, const std::vector<int>& values) {
        for (int value : values) {
            loopback->InjectInput({static_cast<std::uint8_t>(0xB0 | (channel - 1)),
                                   static_cast<std::uint8_t>(controller),
                                   static_cast<std::uint8_t>(value)});
        }
        ASSERT_TRUE(loopback->WaitInputIdle());
        ProcessEvents();
    }

    CEditD50Frame* frame = nullptr;
};

TEST_F(ControllerTest, LearnedControllerSweepsTheParameterAsOneStepHeardOnTheD50) {
    ASSERT_TRUE(ViewOf(frame).LearnController(ViewOf(frame).LeafItem(kCutoff)));
    EXPECT_EQ(Controllers().LearningByte(), kCutoff);
    Turn(3, 74, {5});
    const std::vector<ControllerAssignment> learned{{3, 74, kCutoff, ControllerMode::Absolute}};
    EXPECT_EQ(ControllerAssignments::Read(), learned);
    EXPECT_EQ(Controllers().LearningByte(), ControllerDesk::kNotLearning);
    // The learning movement itself edits nothing.
    EXPECT_EQ(Doc().UndoStack().count(), 0);

    std::vector<int> sweep(128);
    for (int value = 0; value < 128; ++value) {
        sweep[static_cast<std::size_t>(value)] = 127 - value;
    }
    Turn(3, 74, sweep);
    EXPECT_EQ(Doc().GetByte(kCutoff), 0);
    Turn(3, 74, {64});
    EXPECT_EQ(Doc().GetByte(kCutoff), 50);
    Turn(3, 74, {127});
    EXPECT_EQ(Doc().GetByte(kCutoff), 100);
    EXPECT_TRUE(D50Eventually([](const auto& patch) { return patch[kCutoff] == 100; }));
    EXPECT_EQ(Doc().UndoStack().count(), 1);
    EXPECT_EQ(Doc().UndoStack().undoText(), QStringLiteral("Cutoff Frequency"));

    Doc().UndoStack().undo();
    EXPECT_EQ(Doc().GetByte(kCutoff), 0);
    EXPECT_TRUE(D50Eventually([](const auto& patch) { return patch[kCutoff] == 0; }));
}

TEST_F(ControllerTest, OtherControllersAndChannelsChangeNothing) {
    ControllerAssignments::Assign({1, 74, kCutoff, ControllerMode::Absolute});
    NewPacketsWhenQuiet();
    Turn(2, 74, {127, 90}); // another channel
    Turn(1, 75, {127, 90}); // another controller
    Turn(1, 0x7B, {0});     // all notes off: a channel mode message
    EXPECT_EQ(Doc().GetByte(kCutoff), 0);
    EXPECT_EQ(Doc().UndoStack().count(), 0);
    EXPECT_EQ(NewPacketsWhenQuiet(), 0u);
}

TEST_F(ControllerTest, NamesAndGroupsCannotBeLearned) {
    CEditD50View& view = ViewOf(frame);
    EXPECT_FALSE(view.LearnController(view.LeafItem(kPatchName)));
    EXPECT_FALSE(view.LearnController(view.UpperToneRoot()));
    EXPECT_EQ(Controllers().LearningByte(), ControllerDesk::kNotLearning);
}

TEST_F(ControllerTest, EnvelopePointsOfferTheirTimeAndLevel) {
    const EnvelopeGraph& tva = *frame->Envelopes()->AmplifierGraph(0, 0);
    EXPECT_EQ(tva.LearnableBytes(1), (std::vector<int>{39, 44})); // TVA Time 1, Level 1
    EXPECT_TRUE(tva.LearnableBytes(-1).empty());
}

TEST_F(ControllerTest, APauseOfHalfASecondStartsANewStep) {
    ControllerAssignments::Assign({1, 20, kCutoff, ControllerMode::Absolute});
    ControllerAssignments::Assign({1, 21, kResonance, ControllerMode::Absolute});
    ControllerDesk::Clock::time_point now{};
    Controllers().SetClock([&now] { return now; });
    using std::chrono::milliseconds;
    const auto move = [this](int controller, int value) {
        Controllers().OnControlChange({1, controller, value});
    };

    move(20, 10);
    now += milliseconds(499);
    move(20, 20);
    now += milliseconds(499);
    move(20, 30);
    EXPECT_EQ(Doc().UndoStack().count(), 1);
    now += milliseconds(500);
    move(20, 40);
    EXPECT_EQ(Doc().UndoStack().count(), 2);
    // Another controller is a step of its own, named after its parameter.
    move(21, 127);
    EXPECT_EQ(Doc().UndoStack().count(), 3);
    EXPECT_EQ(Doc().UndoStack().undoText(), QStringLiteral("Resonance"));
    EXPECT_EQ(Doc().GetByte(kResonance), 30);
}

TEST_F(ControllerTest, WithoutAPatchWindowNothingIsQueued) {
    ControllerAssignments::Assign({1, 74, kCutoff, ControllerMode::Absolute});
    frame->CloseFrame();
    ProcessEvents();
    EXPECT_EQ(Controllers().PatchDocument(), nullptr);
    NewPacketsWhenQuiet();
    Turn(1, 74, {127});
    EXPECT_EQ(NewPacketsWhenQuiet(), 0u);
}

TEST(ControlledValueTest, ValuesAreScaledOrSteppedWithinTheParametersRange) {
    const ParamCatalogue catalogue;
    struct Case {
        const char* what;
        int index;
        ControllerMode mode;
        int current;
        int value;
        int expected;
    };
    const Case cases[] = {
        {"absolute bottom", kCutoff, ControllerMode::Absolute, 40, 0, 0},
        {"absolute top", kCutoff, ControllerMode::Absolute, 40, 127, 100},
        {"absolute middle rounds", kCutoff, ControllerMode::Absolute, 0, 64, 50},
        {"absolute short range", kResonance, ControllerMode::Absolute, 0, 127, 30},
        {"absolute choice of two, lower half", kWaveform, ControllerMode::Absolute, 0, 63, 0},
        {"absolute choice of two, upper half", kWaveform, ControllerMode::Absolute, 0, 64, 1},
        {"offset binary up", kCutoff, ControllerMode::Relative64, 40, 67, 43},
        {"offset binary down", kCutoff, ControllerMode::Relative64, 40, 60, 36},
        {"offset binary centre", kCutoff, ControllerMode::Relative64, 40, 64, 40},
        {"offset binary stops at the top", kCutoff, ControllerMode::Relative64, 99, 70, 100},
        {"two's complement up", kCutoff, ControllerMode::RelativeTwosComplement, 40, 2, 42},
        {"two's complement down", kCutoff, ControllerMode::RelativeTwosComplement, 40, 126, 38},
        {"two's complement stops at 0", kCutoff, ControllerMode::RelativeTwosComplement, 1, 120, 0},
        {"damaged value counts as the nearest end", kCutoff, ControllerMode::Relative64, 120, 63,
         99},
    };
    for (const Case& c : cases) {
        const ControllerAssignment assignment{1, 1, c.index, c.mode};
        EXPECT_EQ(ControlledValue(catalogue[c.index], assignment, c.current, c.value), c.expected)
            << c.what;
    }
    EXPECT_FALSE(IsControllable(catalogue[kPatchName]));
}

} // namespace
