// Edits on the instrument's side, through the whole application on the loopback: DT1 packets the
// D50 sends unasked change the active patch window as undoable steps of their own, marked in its
// status bar and never sent back; damaged packets, other device IDs and bytes beyond the
// temporary patch change nothing.

#include "tests/editor/editor_fixture.h"

#include "codec/dt1_codec.h"
#include "midi/midi_engine.h"
#include "model/name_code.h"

#include <QUndoStack>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class InstrumentEditTest : public EditorTest {
protected:
    InstrumentEditTest() : EditorTest(Services::Application) {}

    void SetUp() override {
        OpenMidi();
        frame = NewPatchWindow();
        Activate(frame);
        NewPacketsWhenQuiet();
    }

    CEditD50Doc& Doc() { return DocOf(frame); }

    // As the D50 or a programmer on its cable sends them, then handled by the window.
    void Arrive(const std::vector<Bytes>& messages) {
        for (const Bytes& message : messages) {
            loopback->InjectInput(message.data(), message.size());
        }
        ASSERT_TRUE(loopback->WaitInputIdle());
        ProcessEvents();
    }

    static Bytes Dt1(std::uint32_t address, const Bytes& data, std::uint8_t deviceId = 0) {
        return dt1::Packetize(data.data(), data.size(), deviceId, address);
    }

    CEditD50Frame* frame = nullptr;
};

TEST_F(InstrumentEditTest, AValueChangedOnTheD50IsAStepOfItsOwnAndIsNotSentBack) {
    Arrive({Dt1(kCutoff, {77})});
    EXPECT_EQ(Doc().GetByte(kCutoff), 77);
    EXPECT_EQ(Doc().UndoStack().count(), 1);
    EXPECT_EQ(Doc().UndoStack().undoText(), QStringLiteral("Cutoff Frequency on the D50"));
    EXPECT_EQ(frame->MessageText(), QStringLiteral("Edited on the D50: Cutoff Frequency"));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Leaf(frame, kCutoff).contains(QStringLiteral("77")));
    EXPECT_EQ(NewPacketsWhenQuiet(), 0u);

    // Undo is Vexal's own edit: the D50 hears it, and redo too.
    Doc().UndoStack().undo();
    EXPECT_EQ(Doc().GetByte(kCutoff), 0);
    EXPECT_TRUE(D50Eventually([](const auto& patch) { return patch[kCutoff] == 0; }));
    const Bytes marker = Dt1(kCutoff, {33});
    d50.Receive(marker.data(), marker.size());
    Doc().UndoStack().redo();
    EXPECT_TRUE(D50Eventually([](const auto& patch) { return patch[kCutoff] == 77; }));
}

TEST_F(InstrumentEditTest, APatchChosenOnTheD50PanelIsOneStepAndLaterTurnsAnother) {
    Bytes patch(448);
    for (std::size_t i = 0; i < patch.size(); ++i) {
        patch[i] = static_cast<std::uint8_t>((i * 3) & 0x3F);
    }
    EncodeName("From the panel", 18, patch.data() + kPatchName);
    // Two packets, 256 and 192 bytes, as the D50 sends its temporary patch.
    const Bytes stream = Dt1(0, patch);
    Arrive(
        {Bytes(stream.begin(), stream.begin() + 266), Bytes(stream.begin() + 266, stream.end())});
    EXPECT_EQ(Bytes(Doc().Bytes().begin(), Doc().Bytes().end()), patch);
    EXPECT_EQ(Doc().UndoStack().count(), 1);
    EXPECT_EQ(Doc().UndoStack().undoText(), QStringLiteral("Patch from the D50"));
    EXPECT_EQ(Doc().GetText(kPatchName, 18), QStringLiteral("From the panel"));
    EXPECT_EQ(NewPacketsWhenQuiet(), 0u);

    // A knob turned a moment later is a step of its own; its values merge into it.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    Arrive({Dt1(kCutoff, {10})});
    Arrive({Dt1(kCutoff, {11})});
    Arrive({Dt1(kCutoff, {12})});
    EXPECT_EQ(Doc().UndoStack().count(), 2);
    Doc().UndoStack().undo();
    EXPECT_EQ(Doc().GetByte(kCutoff), patch[kCutoff]);
    Doc().UndoStack().undo();
    EXPECT_EQ(Doc().Bytes(), d50::PatchData{});
}

TEST_F(InstrumentEditTest, DamagedForeignAndOutOfPatchPacketsChangeNothing) {
    Bytes damaged = Dt1(kCutoff, {50});
    damaged[damaged.size() - 2] ^= 0x01;
    Arrive({damaged});
    EXPECT_EQ(frame->MessageText(),
              QStringLiteral("An edit from the D50 arrived damaged and was not taken."));
    Arrive({Dt1(kCutoff, {51}, 5),                            // another device ID
            Dt1(dt1::kInternalMemoryAddress + kCutoff, {52}), // a bank slot, not the patch
            Dt1(447 + 1, {53})});                             // just past the temporary patch
    EXPECT_EQ(Doc().GetByte(kCutoff), 0);
    EXPECT_EQ(Doc().UndoStack().count(), 0);

    // While comparing, the D50 plays the saved patch: no edit is taken, and the window says so.
    Doc().SetComparing(true);
    Arrive({Dt1(kCutoff, {54})});
    EXPECT_EQ(frame->MessageText(),
              QStringLiteral("An edit from the D50 was not taken while Compare is on."));
    Doc().SetComparing(false);
    EXPECT_EQ(Doc().GetByte(kCutoff), 0);

    // A packet that runs past the patch's end: only its bytes inside the patch count.
    Arrive({Dt1(446, {9, 8, 7})});
    EXPECT_EQ(Doc().GetByte(446), 9);
    EXPECT_EQ(Doc().GetByte(447), 8);
    EXPECT_EQ(Doc().UndoStack().count(), 1);
}

} // namespace
