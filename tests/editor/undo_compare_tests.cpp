// Undo, Redo and Compare in a patch window: every edit one step named by what it did, played on
// the D50 when it is undone or redone, the modified flag following the steps; Compare playing
// the saved patch while edits wait.

#include "tests/editor/editor_fixture.h"

#include "editor/name_editor.h"
#include "editor/number_editor.h"
#include "resources/resource_ids.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QTemporaryDir>

namespace {

constexpr int kLowerP2Cutoff = 269; // lower partial 2

class UndoTest : public EditorTest {
protected:
    void SetUp() override { frame = NewPatchWindow(); }

    CEditD50Doc& Doc() { return DocOf(frame); }
    bool Run(int command) { return frame->RunCommand(command); }
    // The menu text of a command as the user reads it: no access key, no shortcut.
    QString MenuText(int command) {
        frame->UpdateCommandUI();
        return frame->Action(command)
            ->text()
            .remove(QLatin1Char('&'))
            .section(QLatin1Char('\t'), 0, 0);
    }
    template <class Editor> Editor* Open(int index) {
        return dynamic_cast<Editor*>(ViewOf(frame).OpenEditor(ViewOf(frame).LeafItem(index)));
    }

    CEditD50Frame* frame = nullptr;
};

TEST_F(UndoTest, ASliderDragIsOneStepThatUndoesOnTheD50AndInTheOpenEditor) {
    OpenMidi();
    auto* editor = Open<NumberEditor>(kCutoff);
    ASSERT_NE(editor, nullptr);
    for (int value = 1; value <= 60; ++value) {
        editor->Slider()->setValue(value);
    }
    EXPECT_EQ(Doc().UndoStack().count(), 1);
    EXPECT_EQ(MenuText(cmd::kEditUndo), QStringLiteral("Undo Cutoff Frequency"));
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kCutoff] == 60; }));
    EXPECT_TRUE(frame->windowTitle().startsWith(QStringLiteral("Patch1*")));

    ASSERT_TRUE(Run(cmd::kEditUndo));
    EXPECT_EQ(Doc().GetByte(kCutoff), 0);
    EXPECT_EQ(Leaf(frame, kCutoff), QStringLiteral("Cutoff Frequency [0]"));
    EXPECT_EQ(editor->Slider()->value(), 0);
    EXPECT_EQ(editor->Field()->text(), QStringLiteral("0"));
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kCutoff] == 0; }));
    EXPECT_FALSE(Doc().IsModified()); // back at the state the window opened with
    EXPECT_EQ(MenuText(cmd::kEditRedo), QStringLiteral("Redo Cutoff Frequency"));
    EXPECT_EQ(MenuText(cmd::kEditUndo), QStringLiteral("Undo"));

    ASSERT_TRUE(Run(cmd::kEditRedo));
    EXPECT_EQ(editor->Slider()->value(), 60);
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kCutoff] == 60; }));
    EXPECT_TRUE(Doc().IsModified());

    // Undone to the saved state, the window closes without asking.
    ASSERT_TRUE(Run(cmd::kEditUndo));
    QPointer<CEditD50Frame> watch(frame);
    ASSERT_TRUE(Run(cmd::kPatchClose));
    ProcessEvents();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(watch.isNull());
}

TEST_F(UndoTest, EditorSessionsAndSavesSeparateTheSteps) {
    QTemporaryDir folder;
    auto* first = Open<NumberEditor>(kCutoff);
    first->Slider()->setValue(20);
    first->accept();
    auto* second = Open<NumberEditor>(kCutoff);
    second->Slider()->setValue(30);
    EXPECT_EQ(Doc().UndoStack().count(), 2); // one step per editor session

    // A save ends a step: what comes after it undoes back to the saved file.
    saveAnswerPath = folder.filePath(QStringLiteral("saved"));
    ASSERT_TRUE(Run(cmd::kPatchSave));
    second->Slider()->setValue(40);
    EXPECT_EQ(Doc().UndoStack().count(), 3);
    ASSERT_TRUE(Run(cmd::kEditUndo));
    EXPECT_EQ(Doc().GetByte(kCutoff), 30);
    EXPECT_FALSE(Doc().IsModified());
    ASSERT_TRUE(Run(cmd::kEditUndo));
    EXPECT_EQ(Doc().GetByte(kCutoff), 20);
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(UndoTest, ANameIsOneStepAndUndoRelabelsTheRootAndTheEditor) {
    auto* editor = Open<NameEditor>(kPatchName);
    ASSERT_NE(editor, nullptr);
    editor->Field()->setText(QStringLiteral("A"));
    editor->Field()->setText(QStringLiteral("AB"));
    editor->Field()->setText(QStringLiteral("ABC"));
    EXPECT_EQ(ViewOf(frame).PatchRoot()->text(0), QStringLiteral("Patch [ABC]"));
    EXPECT_EQ(MenuText(cmd::kEditUndo), QStringLiteral("Undo Patch Name"));

    ASSERT_TRUE(Run(cmd::kEditUndo));
    EXPECT_EQ(ViewOf(frame).PatchRoot()->text(0), QStringLiteral("Patch []"));
    EXPECT_EQ(editor->Field()->text(), QString());
    EXPECT_EQ(Doc().GetText(kPatchName, 18), QString()); // showing it wrote nothing back
}

TEST_F(UndoTest, RandomizeUndoRedoGiveBackExactlyThePatches) {
    OpenMidi();
    Doc().SetByte(kCutoff, 7);
    const d50::PatchData before = Doc().Bytes();
    ASSERT_TRUE(Run(cmd::kRandomize));
    const d50::PatchData randomized = Doc().Bytes();
    EXPECT_EQ(MenuText(cmd::kEditUndo), QStringLiteral("Undo Randomize"));

    ASSERT_TRUE(Run(cmd::kEditUndo));
    EXPECT_EQ(Doc().Bytes(), before);
    EXPECT_EQ(Leaf(frame, kCutoff), QStringLiteral("Cutoff Frequency [7]"));
    EXPECT_TRUE(D50Eventually([&](const d50::PatchData& patch) { return patch == before; }));
    ASSERT_TRUE(Run(cmd::kEditRedo));
    EXPECT_EQ(Doc().Bytes(), randomized);
    EXPECT_EQ(Leaf(frame, 0).toStdString(),
              ViewOf(frame).Catalogue().FormatLabel(0, randomized.data()));
    EXPECT_TRUE(D50Eventually([&](const d50::PatchData& patch) { return patch == randomized; }));
}

TEST_F(UndoTest, APasteIsOneStep) {
    Doc().SetByte(kCutoff, 55);
    CEditD50View& view = ViewOf(frame);
    view.setCurrentItem(view.LeafItem(kCutoff)->parent()->parent()); // upper partial 1
    ASSERT_TRUE(Run(cmd::kPatchCopy));
    view.setCurrentItem(view.LeafItem(kLowerP2Cutoff)->parent()->parent()); // lower partial 2
    ASSERT_TRUE(Run(cmd::kPatchPaste));
    EXPECT_EQ(Doc().GetByte(kLowerP2Cutoff), 55);
    EXPECT_EQ(MenuText(cmd::kEditUndo), QStringLiteral("Undo Paste"));

    ASSERT_TRUE(Run(cmd::kEditUndo));
    EXPECT_EQ(Doc().GetByte(kLowerP2Cutoff), 0);
    EXPECT_EQ(Leaf(frame, kLowerP2Cutoff), QStringLiteral("Cutoff Frequency [0]"));
    EXPECT_EQ(MenuText(cmd::kEditUndo), QStringLiteral("Undo Cutoff Frequency"));
}

TEST_F(UndoTest, AnEditRelabelsOnlyItsOwnLeaf) {
    // A leaf the edit does not touch keeps even a text the view did not write.
    QTreeWidgetItem* other = ViewOf(frame).LeafItem(kCutoff + 1);
    other->setText(0, QStringLiteral("untouched"));
    Doc().SetByte(kCutoff, 9);
    EXPECT_EQ(Leaf(frame, kCutoff), QStringLiteral("Cutoff Frequency [9]"));
    EXPECT_EQ(other->text(0), QStringLiteral("untouched"));
}

TEST_F(UndoTest, CompareSendsTheSavedPatchThenTheEditedOne) {
    OpenMidi();
    QTemporaryDir folder;
    Doc().SetByte(kCutoff, 20);
    saveAnswerPath = folder.filePath(QStringLiteral("saved"));
    ASSERT_TRUE(Run(cmd::kPatchSave));
    auto* editor = Open<NumberEditor>(kCutoff);
    editor->Slider()->setValue(80);
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kCutoff] == 80; }));

    ASSERT_TRUE(Run(cmd::kCompare));
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kCutoff] == 20; }));
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->Action(cmd::kCompare)->isChecked());
    EXPECT_EQ(frame->MessageText(), QStringLiteral("Comparing with the saved patch"));
    EXPECT_EQ(frame->IdleMessage(), QStringLiteral("Comparing with the saved patch"));
    // Nothing edits meanwhile: commands, the open editor, a double-click, the document.
    for (int command : {cmd::kRandomize, cmd::kEditUndo, cmd::kPatchPaste}) {
        EXPECT_FALSE(frame->IsCommandEnabled(command)) << command;
    }
    EXPECT_FALSE(editor->isEnabled());
    EXPECT_EQ(ViewOf(frame).OpenEditor(ViewOf(frame).LeafItem(kCutoff)), nullptr);
    Doc().SetByte(kCutoff, 99);
    EXPECT_EQ(Doc().GetByte(kCutoff), 80);
    EXPECT_EQ(Leaf(frame, kCutoff), QStringLiteral("Cutoff Frequency [80]"));

    ASSERT_TRUE(Run(cmd::kCompare));
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kCutoff] == 80; }));
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->Action(cmd::kCompare)->isChecked());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(frame->IsCommandEnabled(cmd::kRandomize));
    EXPECT_EQ(frame->IdleMessage(), DocumentFrame::IdleText());

    // Another window plays its own patch; coming back ends the comparison and plays the edit.
    ASSERT_TRUE(Run(cmd::kCompare));
    CEditD50Frame* other = NewPatchWindow();
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kCutoff] == 0; }));
    Activate(frame);
    EXPECT_FALSE(Doc().IsComparing());
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kCutoff] == 80; }));
    (void)other;
}

TEST_F(UndoTest, ANewPatchComparesWithItsEmptyState) {
    OpenMidi();
    ASSERT_TRUE(Run(cmd::kRandomize));
    ASSERT_TRUE(Run(cmd::kCompare));
    EXPECT_TRUE(
        D50Eventually([](const d50::PatchData& patch) { return patch == d50::PatchData{}; }));
}

} // namespace
