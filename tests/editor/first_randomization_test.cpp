// The randomizer's sequence starts afresh with every run of the program, so the first
// randomized patch of a run is always the same one. In a program of its own: no other test may
// draw before it.

#include "tests/config/gui_test_environment.h"
#include "tests/editor/editor_fixture.h"

#include <QTest>

VEXAL_GUI_TEST_ENVIRONMENT();

namespace {

using FirstRandomizationTest = EditorTest;

TEST_F(FirstRandomizationTest, CtrlRGivesTheRunsFirstPatchAndTheD50PlaysIt) {
    OpenMidi();
    CEditD50Frame* frame = NewPatchWindow();
    CEditD50View& view = ViewOf(frame);
    QTest::keyClick(&view, Qt::Key_R, Qt::ControlModifier);

    EXPECT_EQ(Leaf(frame, 0), QStringLiteral("Coarse [F4]"));
    EXPECT_EQ(Leaf(frame, 1), QStringLiteral("Fine [17]"));
    EXPECT_EQ(Leaf(frame, 2), QStringLiteral("Keyfollow [7/8]"));
    EXPECT_EQ(view.PatchRoot()->text(0), QStringLiteral("Patch [D]"));
    EXPECT_EQ(view.UpperToneRoot()->text(0), QStringLiteral("U-Tone [C]"));
    const CEditD50Doc& doc = DocOf(frame);
    EXPECT_EQ(doc.GetByte(0), 41);
    EXPECT_EQ(doc.GetByte(1), 67);
    EXPECT_EQ(doc.GetByte(2), 10);
    EXPECT_EQ(doc.GetByte(384), 4);
    EXPECT_EQ(doc.GetByte(128), 3);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) {
        return patch[0] == 41 && patch[1] == 67 && patch[2] == 10 && patch[384] == 4 &&
               patch[128] == 3;
    }));

    // The sequence goes on in any window: the next patch is another one.
    CEditD50Frame* other = NewPatchWindow();
    QTest::keyClick(&ViewOf(other), Qt::Key_R, Qt::ControlModifier);
    EXPECT_NE(DocOf(other).Bytes(), doc.Bytes());
}

} // namespace
