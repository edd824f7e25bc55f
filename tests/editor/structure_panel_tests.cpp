// The structure panel: a click mutes exactly one partial as one undo step heard on the
// simulated D50, Shift+click auditions a partial alone without touching the document, the
// structure choice is an ordinary edit, and the panel follows undo and the View command.

#include "tests/editor/editor_fixture.h"

#include "editor/structure/structure_panel.h"
#include "editor/structure/tone_structure_view.h"
#include "envelope/structure_drawing.h"
#include "model/tone_structure.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QDockWidget>
#include <QTest>
#include <QUndoStack>

namespace {

constexpr int kUpperStructure = 128 + 10;
constexpr int kUpperMute = 128 + 46;
constexpr int kLowerMute = 320 + 46;

class StructurePanelTest : public EditorTest {
protected:
    void SetUp() override {
        frame = NewPatchWindow();
        frame->ShowStructurePanel(true);
        frame->resize(900, 600);
        d50::PatchData patch{};
        patch[kUpperStructure] = 3; // structure 4: P+S with the ring modulator
        patch[kUpperMute] = 3;
        patch[kLowerMute] = 3;
        Doc().SetPatch(patch.data());
        ProcessEvents();
    }

    CEditD50Doc& Doc() { return DocOf(frame); }
    ToneStructureView& Upper() { return *frame->Structures()->Tone(0); }
    QPoint PartialCentre(int partial) {
        const StructureGeometry geometry =
            LayOutStructure(Upper().DrawingArea(), tone_structure::Layout(4));
        return geometry.partials[static_cast<std::size_t>(partial)].center().toPoint();
    }
    d50::PatchData Bytes() const {
        d50::PatchData bytes{};
        std::copy(DocOf(frame).Bytes().begin(), DocOf(frame).Bytes().end(), bytes.begin());
        return bytes;
    }

    CEditD50Frame* frame = nullptr;
};

TEST_F(StructurePanelTest, ClickTogglesExactlyTheMuteByteAsOneStepHeardOnTheD50) {
    OpenMidi();
    ASSERT_EQ(Upper().PartialAt(PartialCentre(1)), 1);
    d50::PatchData expected = Bytes();

    QTest::mouseClick(&Upper(), Qt::LeftButton, Qt::NoModifier, PartialCentre(1));
    expected[kUpperMute] = 1; // partial 1 alone
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(Doc().UndoStack().count(), 1);
    EXPECT_EQ(Doc().UndoStack().undoText(), QStringLiteral("Mute"));
    EXPECT_TRUE(D50Eventually([](const auto& patch) { return patch[kUpperMute] == 1; }));

    QTest::mouseClick(&Upper(), Qt::LeftButton, Qt::NoModifier, PartialCentre(0));
    expected[kUpperMute] = 0;
    EXPECT_EQ(Bytes(), expected);

    Doc().UndoStack().undo();
    Doc().UndoStack().undo();
    EXPECT_EQ(Doc().GetByte(kUpperMute), 3);
    EXPECT_TRUE(D50Eventually([](const auto& patch) { return patch[kUpperMute] == 3; }));
}

TEST_F(StructurePanelTest, ShiftClickSolosWhileHeldAndLeavesTheDocumentAlone) {
    OpenMidi();
    const d50::PatchData before = Bytes();

    QTest::mousePress(&Upper(), Qt::LeftButton, Qt::ShiftModifier, PartialCentre(1));
    EXPECT_EQ(Upper().SoloedPartial(), 1);
    // The partial alone: the other tone is silent too.
    EXPECT_TRUE(D50Eventually(
        [](const auto& patch) { return patch[kUpperMute] == 2 && patch[kLowerMute] == 0; }));
    EXPECT_EQ(Bytes(), before);

    QTest::mouseRelease(&Upper(), Qt::LeftButton, Qt::ShiftModifier, PartialCentre(1));
    EXPECT_EQ(Upper().SoloedPartial(), -1);
    EXPECT_TRUE(D50Eventually(
        [](const auto& patch) { return patch[kUpperMute] == 3 && patch[kLowerMute] == 3; }));
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Doc().UndoStack().count(), 0);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(StructurePanelTest, ClicksBesideThePartialsChangeNothing) {
    const QRect area = Upper().DrawingArea();
    for (const QPoint at : {area.bottomLeft() + QPoint(1, -1), area.center() + QPoint(0, 2)}) {
        EXPECT_EQ(Upper().PartialAt(at), -1);
        QTest::mouseClick(&Upper(), Qt::LeftButton, Qt::NoModifier, at);
    }
    EXPECT_EQ(Doc().UndoStack().count(), 0);
}

TEST_F(StructurePanelTest, ChoosingAStructureIsAnEditAndTheChoiceFollowsUndo) {
    QComboBox* choice = Upper().StructureChoice();
    EXPECT_EQ(choice->currentIndex(), 3);
    EXPECT_EQ(choice->itemText(4), QStringLiteral("5: S+P Ring"));

    choice->setCurrentIndex(5);
    emit choice->activated(5);
    EXPECT_EQ(Doc().GetByte(kUpperStructure), 5);
    EXPECT_EQ(Doc().UndoStack().undoText(), QStringLiteral("Structure No."));

    Doc().UndoStack().undo();
    EXPECT_EQ(choice->currentIndex(), 3);
    // The lower tone is a view of its own.
    EXPECT_EQ(frame->Structures()->Tone(1)->StructureChoice()->currentIndex(), 0);
}

TEST_F(StructurePanelTest, ViewCommandShowsAndHidesThePanelAndRemembersIt) {
    EXPECT_TRUE(frame->IsStructurePanelShown());
    EXPECT_EQ(Settings::dims_StructShown(), 1);
    frame->RunCommand(cmd::kStructures);
    EXPECT_FALSE(frame->IsStructurePanelShown());
    EXPECT_EQ(Settings::dims_StructShown(), 0);
}

TEST_F(StructurePanelTest, ComparingTakesNoClicks) {
    Doc().SetComparing(true);
    QTest::mouseClick(&Upper(), Qt::LeftButton, Qt::NoModifier, PartialCentre(0));
    EXPECT_EQ(Doc().GetByte(kUpperMute), 3);
    Doc().SetComparing(false);
}

} // namespace
