// Morph, Nudge and Breed in a patch window, heard on the simulated D50.

#include "tests/editor/editor_fixture.h"

#include "editor/morph/breed_window.h"
#include "editor/morph/morph_panel.h"
#include "editor/patch_edit_command.h"
#include "midi/edit_buffer_writer.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QDockWidget>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

namespace {

constexpr std::size_t kTotalVolume = 384 + 32; // 0..100, levels: never locked by default
constexpr std::size_t kReverbType = 384 + 30;  // a choice
constexpr std::size_t kMorphUpperStructure = 128 + 10;

class MorphWindowTest : public EditorTest {
protected:
    // A: cutoff 10, total volume 100, junk where the D50 reads nothing; B: cutoff 90, total
    // volume 0, another reverb and structure.
    static d50::PatchData PatchA() {
        d50::PatchData a{};
        a[kCutoff] = 10;
        a[kTotalVolume] = 100;
        a[60] = 0x55;
        return a;
    }
    static PartnerPatch PartnerB() {
        PartnerPatch b;
        b.label = QStringLiteral("Bright");
        b.bytes[kCutoff] = 90;
        b.bytes[kReverbType] = 5;
        b.bytes[kMorphUpperStructure] = 6;
        return b;
    }

    // A patch window holding A, the D50 playing it, the morph panel holding B.
    CEditD50Frame* WindowWithPartner() {
        OpenMidi();
        CEditD50Frame* frame = NewPatchWindow();
        const d50::PatchData a = PatchA();
        DocOf(frame).SetPatch(a.data());
        DocOf(frame).SendToEditBuffer();
        EXPECT_TRUE(D50Eventually([&](const d50::PatchData& patch) { return patch == a; }));
        frame->Morph()->SetPartner(PartnerB());
        return frame;
    }
};

TEST_F(MorphWindowTest, EachSliderStepIsHeardAndKeepIsOneUndoStep) {
    CEditD50Frame* frame = WindowWithPartner();
    CEditD50Doc& doc = DocOf(frame);
    MorphPanel& panel = *frame->Morph();
    for (int percent : {10, 30, 50}) {
        panel.Slider()->setValue(percent);
        const int cutoff = 10 + 80 * percent / 100;
        const int volume = 100 - percent;
        ASSERT_TRUE(D50Eventually([&](const d50::PatchData& patch) {
            return patch[kCutoff] == cutoff && patch[kTotalVolume] == volume;
        })) << percent;
    }
    // The reverb changes from the middle on; the structure is locked by default.
    EXPECT_EQ(doc.Bytes()[kReverbType], 5);
    EXPECT_EQ(doc.Bytes()[kMorphUpperStructure], 0);
    EXPECT_EQ(Leaf(frame, kCutoff), QStringLiteral("Cutoff Frequency [50]"));
    panel.KeepButton()->click();
    EXPECT_EQ(doc.UndoStack().count(), 1);
    EXPECT_EQ(doc.UndoStack().undoText(), QStringLiteral("Morph"));
    EXPECT_FALSE(panel.KeepButton()->isEnabled());

    doc.UndoStack().undo();
    EXPECT_EQ(doc.Bytes(), PatchA());
    EXPECT_TRUE(D50Eventually([&](const d50::PatchData& patch) { return patch == PatchA(); }));
}

TEST_F(MorphWindowTest, CancelPlaysAByteForByteAndLeavesNoStep) {
    CEditD50Frame* frame = WindowWithPartner();
    CEditD50Doc& doc = DocOf(frame);
    MorphPanel& panel = *frame->Morph();
    panel.SetLocked(ParamGroup::Structure, false);
    panel.Slider()->setValue(80);
    ASSERT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kCutoff] == 74; }));
    EXPECT_EQ(doc.Bytes()[kMorphUpperStructure], 6);
    panel.CancelButton()->click();
    EXPECT_EQ(doc.Bytes(), PatchA());
    EXPECT_EQ(doc.UndoStack().count(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(D50Eventually([&](const d50::PatchData& patch) { return patch == PatchA(); }));
    EXPECT_EQ(panel.Slider()->value(), 0);
}

TEST_F(MorphWindowTest, AnEditElsewhereKeepsTheMorphSoCancelNeverUndoesIt) {
    CEditD50Frame* frame = WindowWithPartner();
    CEditD50Doc& doc = DocOf(frame);
    MorphPanel& panel = *frame->Morph();
    panel.Slider()->setValue(50);
    doc.SetByte(kCutoff, 33);
    EXPECT_FALSE(panel.CancelButton()->isEnabled());
    EXPECT_EQ(doc.UndoStack().count(), 2);
    EXPECT_EQ(doc.Bytes()[kCutoff], 33);
}

TEST_F(MorphWindowTest, LocksAreRememberedForTheNextWindow) {
    CEditD50Frame* frame = WindowWithPartner();
    frame->Morph()->SetLocked(ParamGroup::Levels, true);
    EXPECT_TRUE(Settings::morph_Locks().Has(ParamGroup::Levels));
    frame->Morph()->Slider()->setValue(100);
    EXPECT_EQ(DocOf(frame).Bytes()[kTotalVolume], 100);
    CEditD50Frame* other = NewPatchWindow();
    EXPECT_TRUE(other->Morph()->Locks().Has(ParamGroup::Levels));
    // A window open at the time follows a change made in another.
    other->Morph()->SetLocked(ParamGroup::Chorus, true);
    EXPECT_TRUE(frame->Morph()->Locks().Has(ParamGroup::Chorus));
}

TEST_F(MorphWindowTest, NudgesAreOneStepEachWithinTheSettingsStep) {
    CEditD50Frame* frame = WindowWithPartner();
    CEditD50Doc& doc = DocOf(frame);
    ASSERT_TRUE(frame->RunCommand(cmd::kNudgeToward));
    EXPECT_EQ(doc.Bytes()[kCutoff], 18);
    EXPECT_EQ(doc.Bytes()[kTotalVolume], 90);
    EXPECT_EQ(doc.Bytes()[kReverbType], 0); // a choice never moves a tenth of the way
    EXPECT_EQ(doc.UndoStack().undoText(), QStringLiteral("Nudge Toward"));
    ASSERT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kCutoff] == 18; }));

    Settings::Set_morph_NudgePercent(50);
    ASSERT_TRUE(frame->RunCommand(cmd::kNudgeAway));
    EXPECT_EQ(doc.Bytes()[kCutoff], 0);        // 18 - 36, stopped at the range's end
    EXPECT_EQ(doc.Bytes()[kTotalVolume], 100); // 90 + 45, likewise
    EXPECT_EQ(doc.UndoStack().count(), 2);
    EXPECT_EQ(doc.UndoStack().undoText(), QStringLiteral("Nudge Away"));
}

TEST_F(MorphWindowTest, MorphWithOffersThePatchesOfTheProgramWhileNotComparing) {
    CEditD50Frame* frame = WindowWithPartner();
    EXPECT_TRUE(frame->IsCommandEnabled(cmd::kMorphWith));
    ASSERT_TRUE(frame->RunCommand(cmd::kCompare));
    EXPECT_FALSE(frame->IsCommandEnabled(cmd::kMorphWith));
    EXPECT_FALSE(frame->IsCommandEnabled(cmd::kNudgeToward));
    EXPECT_FALSE(frame->Morph()->isEnabled());
}

TEST_F(MorphWindowTest, SelectingAChildPlaysItAndGenerationsGoForwardAndBack) {
    CEditD50Frame* frame = WindowWithPartner();
    BreedWindow* breed = frame->ShowBreedWindow();
    ASSERT_EQ(breed->Children().size(), 16u);
    for (int child : {3, 11}) {
        breed->SelectChild(child);
        const d50::PatchData expected = breed->Children()[static_cast<std::size_t>(child)];
        EXPECT_TRUE(D50Eventually([&](const d50::PatchData& patch) { return patch == expected; }))
            << child;
    }
    // The same seed gives the same children.
    const std::vector<d50::PatchData> first = breed->Children();
    const std::uint32_t seed = breed->Seed();
    breed->Breed();
    EXPECT_EQ(breed->Children(), first);
    EXPECT_EQ(breed->Seed(), seed);

    EXPECT_FALSE(breed->BreedFromMarked()); // nothing marked
    breed->SetMarked(2, true);
    breed->SetMarked(5, true);
    ASSERT_TRUE(breed->BreedFromMarked());
    EXPECT_EQ(breed->GenerationCount(), 2);
    EXPECT_NE(breed->Children(), first);
    ASSERT_TRUE(breed->Back());
    EXPECT_EQ(breed->Children(), first);
    EXPECT_FALSE(breed->Back());
    // Breeding plays nothing into the window's own patch, and coming back to the window plays
    // that patch again.
    EXPECT_EQ(DocOf(frame).Bytes(), PatchA());
    EXPECT_EQ(frame->ShowBreedWindow(), breed);
    Activate(breed);
    breed->SelectChild(7);
    const d50::PatchData seventh = breed->Children()[7];
    ASSERT_TRUE(D50Eventually([&](const d50::PatchData& patch) { return patch == seventh; }));
    Activate(frame);
    EXPECT_TRUE(D50Eventually([&](const d50::PatchData& patch) { return patch == PatchA(); }));
}

} // namespace

namespace {

// The runs a document hands its EditBuffer.
class RunRecorder : public EditBufferWriter {
public:
    struct Run {
        std::size_t offset;
        std::size_t length;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;

    int WriteEditBuffer(const std::uint8_t*, std::size_t length, std::size_t offset) override {
        runs.push_back({offset, length});
        return 1;
    }
};

// A morph step stores a whole patch; the D50 must get only what moved, or every step would cost
// a whole patch's worth of MIDI.
TEST(MorphStreaming, AWholePatchStepSendsOnlyTheRunsThatChange) {
    RunRecorder recorder;
    CEditD50Doc doc(recorder);
    d50::PatchData patch{};
    doc.SetPatch(patch.data());
    patch[13] = 40;
    patch[14] = 3;
    patch[416] = 77;
    doc.EditBytes(QStringLiteral("Morph"), 0, patch, PatchEditCommand::NewSession());
    EXPECT_EQ(recorder.runs, (std::vector<RunRecorder::Run>{{13, 2}, {416, 1}}));
    recorder.runs.clear();
    doc.UndoStack().undo();
    EXPECT_EQ(recorder.runs, (std::vector<RunRecorder::Run>{{13, 2}, {416, 1}}));
}

TEST_F(MorphWindowTest, TheBreedWindowOpensShowingItsChildrenWhereTheScreenAllows) {
    CEditD50Frame* frame = WindowWithPartner();
    BreedWindow* breed = frame->ShowBreedWindow();
    ProcessEvents();
    const QSize available = breed->screen()->availableSize();
    EXPECT_LE(breed->width(), available.width());
    EXPECT_LE(breed->height(), available.height());
    const QRect room = breed->Grid()->viewport()->rect();
    int whole = 0;
    for (int row = 0; row < breed->Grid()->count(); ++row) {
        whole += room.contains(breed->Grid()->visualItemRect(breed->Grid()->item(row))) ? 1 : 0;
    }
    // Four rows of four on a screen that holds them; on the smallest screen still three of
    // each, where the window would otherwise open at its list's own small size.
    const bool roomForAll = available.width() >= 900 && available.height() >= 850;
    EXPECT_GE(whole, roomForAll ? 16 : 9) << room.width() << "x" << room.height();
}

} // namespace
