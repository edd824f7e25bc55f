// The parameter tree of a patch window: its items, labels, item data and paths, the status
// bar, Expand All and Collapse All, the editor a double-click opens, and what activating a
// window sends to the D50.

#include "tests/config/gui_test_environment.h"
#include "tests/editor/editor_fixture.h"

#include "editor/value_editor.h"
#include "framework/document_frame.h"
#include "midi/midi_engine.h"
#include "resources/resource_ids.h"

#include <QTest>

#include <functional>

VEXAL_GUI_TEST_ENVIRONMENT();

namespace {

using ParameterTreeTest = EditorTest;

QStringList ChildTexts(const QTreeWidgetItem* item) {
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i) {
        texts.append(item->child(i)->text(0));
    }
    return texts;
}

// The item reached from the patch root through child texts.
QTreeWidgetItem* ItemAt(CEditD50View& view, const QStringList& texts) {
    QTreeWidgetItem* item = view.PatchRoot();
    for (const QString& text : texts) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i) {
            if (item->child(i)->text(0).startsWith(text)) {
                next = item->child(i);
            }
        }
        if (!next) {
            ADD_FAILURE() << "no item " << text.toStdString();
            return nullptr;
        }
        item = next;
    }
    return item;
}

int CountItems(const QTreeWidgetItem* item,
               const std::function<bool(const QTreeWidgetItem*)>& pick) {
    int count = pick(item) ? 1 : 0;
    for (int i = 0; i < item->childCount(); ++i) {
        count += CountItems(item->child(i), pick);
    }
    return count;
}

void DoubleClick(CEditD50View& view, QTreeWidgetItem* item) {
    view.scrollToItem(item);
    const QPoint centre = view.visualItemRect(item).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre);
}

TEST_F(ParameterTreeTest, ANewWindowShowsTheOpenTopAndZeroValues) {
    CEditD50Frame* frame = NewPatchWindow();
    CEditD50View& view = ViewOf(frame);

    ASSERT_EQ(view.topLevelItemCount(), 1);
    QTreeWidgetItem* patch = view.PatchRoot();
    EXPECT_EQ(patch->text(0), QStringLiteral("Patch []"));
    EXPECT_EQ(ChildTexts(patch), (QStringList{"Common", "U-Tone []", "L-Tone []"}));
    EXPECT_TRUE(patch->isExpanded());
    EXPECT_FALSE(patch->child(0)->isExpanded());
    for (QTreeWidgetItem* tone : {view.UpperToneRoot(), view.LowerToneRoot()}) {
        EXPECT_TRUE(tone->isExpanded());
        EXPECT_EQ(ChildTexts(tone), (QStringList{"Common", "Partial 1", "Partial 2"}));
        for (int i = 0; i < tone->childCount(); ++i) {
            EXPECT_FALSE(tone->child(i)->isExpanded());
        }
    }

    const struct {
        int index;
        const char* label;
    } leaves[] = {
        {0, "Coarse [C1]"},        {1, "Fine [-50]"},          {402, "Key Mode [Whole]"},
        {403, "Split Point [C2]"}, {138, "Structure No. [1]"}, {16, "Bias Point/Dir [<A1]"},
        {384, "Name []"},          {413, "Output Mode [1]"},
    };
    for (const auto& leaf : leaves) {
        EXPECT_EQ(Leaf(frame, leaf.index), QString::fromLatin1(leaf.label)) << leaf.index;
    }

    // One leaf per described byte, each showing its own byte.
    const auto isLeaf = [](const QTreeWidgetItem* item) { return item->childCount() == 0; };
    EXPECT_EQ(CountItems(patch, isLeaf), 317);
    int described = 0;
    for (int index = 0; index < 448; ++index) {
        QTreeWidgetItem* leaf = view.LeafItem(index);
        if (view.Catalogue()[index].kind == ParamKind::None) {
            EXPECT_EQ(leaf, nullptr) << index;
            continue;
        }
        ++described;
        ASSERT_NE(leaf, nullptr) << index;
        EXPECT_EQ(CEditD50View::ItemByteIndex(leaf), index);
        EXPECT_TRUE(leaf->text(0).startsWith(QString::fromLatin1(view.Catalogue()[index].name) +
                                             QStringLiteral(" [")))
            << index;
    }
    EXPECT_EQ(described, 317);
}

TEST_F(ParameterTreeTest, NodeIdsAreSharedByBothTonesAndAllFourPartials) {
    CEditD50View& view = ViewOf(NewPatchWindow());
    const struct {
        QStringList path;
        int nodeId;
        int byteIndex;
    } items[] = {
        {{}, 0, 0},
        {{"Common"}, 1, 0},
        {{"Common", "Chase", "Time"}, 22, 420},
        {{"Common", "MIDI", "Transmit Program Change"}, 26, 423},
        {{"U-Tone"}, 1000, 0},
        {{"U-Tone", "Common", "Name"}, 1002, 128},
        {{"L-Tone", "Common", "Name"}, 1002, 320},
        {{"L-Tone", "Common", "Partial", "Balance"}, 1049, 367},
        {{"U-Tone", "Partial 1"}, 2000, 0},
        {{"U-Tone", "Partial 1", "TVF", "Cutoff Frequency"}, 2020, 13},
        {{"U-Tone", "Partial 2", "TVF", "Cutoff Frequency"}, 2020, 77},
        {{"L-Tone", "Partial 1", "TVF", "Cutoff Frequency"}, 2020, 205},
        {{"L-Tone", "Partial 2", "TVF", "Cutoff Frequency"}, 2020, 269},
        {{"L-Tone", "Partial 2", "TVA", "Mod", "After touch Range"}, 2065, 309},
        {{"U-Tone", "Partial 1", "WG", "Pitch", "Coarse"}, 2003, 0},
    };
    for (const auto& expected : items) {
        SCOPED_TRACE(expected.path.join(QLatin1Char('/')).toStdString());
        QTreeWidgetItem* item = ItemAt(view, expected.path);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(CEditD50View::ItemNodeId(item), expected.nodeId);
        EXPECT_EQ(CEditD50View::ItemByteIndex(item), expected.byteIndex);
        EXPECT_EQ(CEditD50View::ItemData(item), static_cast<std::uint32_t>(expected.nodeId) << 16 |
                                                    static_cast<std::uint32_t>(expected.byteIndex));
    }
}

TEST_F(ParameterTreeTest, TheStatusBarShowsThePathOfTheSelectedItem) {
    CEditD50Frame* frame = NewPatchWindow();
    CEditD50View& view = ViewOf(frame);
    const struct {
        QStringList items;
        const char* path;
    } cases[] = {
        {{"L-Tone", "Partial 2", "TVF", "Cutoff Frequency"}, "/P/L/Partial 2/TVF/Cutoff Frequency"},
        {{}, "/P"},
        {{"Common", "Reverb Type"}, "/P/Common/Reverb Type"},
        {{"L-Tone", "Common", "LFO-2", "Rate"}, "/P/L/Common/LFO-2/Rate"},
        {{"U-Tone", "Partial 2", "TVA", "ENV", "Time 1"}, "/P/U/Partial 2/TVA/ENV/Time 1"},
        {{"U-Tone", "Partial 1", "TVF"}, "/P/U/Partial 1/TVF"},
        {{"U-Tone"}, "/P/U"},
        {{"U-Tone", "Common", "Name"}, "/P/U/Common/Name"},
    };
    for (const auto& c : cases) {
        QTreeWidgetItem* item = ItemAt(view, c.items);
        ASSERT_NE(item, nullptr);
        view.setCurrentItem(item);
        EXPECT_EQ(frame->MessageText(), QString::fromLatin1(c.path));
    }
    // The path names the parameter, never its value, also after the value changed.
    DocOf(frame).SetByte(13, 50);
    EXPECT_EQ(view.GetItemPath(view.LeafItem(13)),
              QStringLiteral("/P/U/Partial 1/TVF/Cutoff Frequency"));
    EXPECT_EQ(view.GetItemPath(nullptr), QString());
}

TEST_F(ParameterTreeTest, CollapseAllOnThePatchRootRestoresTheOpeningState) {
    CEditD50Frame* frame = NewPatchWindow();
    CEditD50View& view = ViewOf(frame);
    const auto expanded = [](const QTreeWidgetItem* item) {
        return item->childCount() > 0 && item->isExpanded();
    };

    view.setCurrentItem(view.PatchRoot());
    ASSERT_TRUE(frame->RunCommand(cmd::kExpandAll));
    EXPECT_EQ(CountItems(view.PatchRoot(), expanded),
              CountItems(view.PatchRoot(), [](auto* item) { return item->childCount() > 0; }));

    ASSERT_TRUE(frame->RunCommand(cmd::kCollapseAll));
    EXPECT_EQ(CountItems(view.PatchRoot(), expanded), 3);
    EXPECT_TRUE(view.PatchRoot()->isExpanded());
    EXPECT_TRUE(view.UpperToneRoot()->isExpanded());
    EXPECT_TRUE(view.LowerToneRoot()->isExpanded());

    // Below the top only the selected item's subtree closes.
    view.setCurrentItem(view.PatchRoot());
    frame->RunCommand(cmd::kExpandAll);
    QTreeWidgetItem* tvf = ItemAt(view, {"L-Tone", "Partial 1", "TVF"});
    view.setCurrentItem(tvf);
    const int before = CountItems(view.PatchRoot(), expanded);
    frame->RunCommand(cmd::kCollapseAll);
    EXPECT_EQ(CountItems(view.PatchRoot(), expanded), before - 3); // TVF, its ENV and Mod
    EXPECT_FALSE(tvf->isExpanded());
    EXPECT_TRUE(tvf->parent()->isExpanded());
    EXPECT_TRUE(ItemAt(view, {"L-Tone", "Partial 1", "TVA", "ENV"})->isExpanded());

    // Expand All opens only the selected subtree (selecting TVF showed its partial).
    frame->RunCommand(cmd::kCollapseAll);
    view.setCurrentItem(view.PatchRoot());
    frame->RunCommand(cmd::kCollapseAll);
    view.setCurrentItem(tvf);
    frame->RunCommand(cmd::kExpandAll);
    EXPECT_EQ(CountItems(view.PatchRoot(), expanded), 3 + 1 + 3);
    EXPECT_FALSE(ItemAt(view, {"L-Tone", "Partial 1", "WG"})->isExpanded());

    // Both commands are always enabled; without a selected item they change nothing.
    view.setCurrentItem(nullptr);
    EXPECT_TRUE(frame->IsCommandEnabled(cmd::kExpandAll));
    EXPECT_TRUE(frame->RunCommand(cmd::kCollapseAll));
    EXPECT_EQ(CountItems(view.PatchRoot(), expanded), 7);
}

TEST_F(ParameterTreeTest, ADoubleClickOpensTheEditorOfTheLeafsKind) {
    CEditD50Frame* frame = NewPatchWindow();
    CEditD50View& view = ViewOf(frame);
    frame->resize(520, 2000);
    view.setCurrentItem(view.PatchRoot());
    frame->RunCommand(cmd::kExpandAll);

    const struct {
        QStringList items;
        int dialog;
        const char* title;
    } cases[] = {
        {{"U-Tone", "Common", "Name"}, kNameEditorDialog, "/P/U/Common/Name"},
        {{"U-Tone", "Partial 1", "WG", "Wave", "Wave No."},
         kChoiceEditorDialog,
         "/P/U/Partial 1/WG/Wave/Wave No."},
        {{"Common", "Split Point"}, kNoteEditorDialog, "/P/Common/Split Point"},
        {{"L-Tone", "Partial 2", "TVF", "Bias Point/Dir"},
         kBiasPointEditorDialog,
         "/P/L/Partial 2/TVF/Bias Point/Dir"},
        {{"U-Tone", "Partial 1", "TVF", "Cutoff Frequency"},
         kNumberEditorDialog,
         "/P/U/Partial 1/TVF/Cutoff Frequency"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QTreeWidgetItem* item = ItemAt(view, c.items);
        ASSERT_NE(item, nullptr);
        DoubleClick(view, item);
        const QList<ValueEditor*> editors = view.findChildren<ValueEditor*>();
        ASSERT_EQ(editors.size(), 1);
        ValueEditor* editor = editors.front();
        EXPECT_EQ(editor->DialogNumber(), c.dialog);
        EXPECT_EQ(editor->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_TRUE(editor->isVisible());
        EXPECT_FALSE(editor->isModal());
        EXPECT_TRUE(editor->isWindow());
        EXPECT_EQ(editor->parentWidget()->window(), frame);
        EXPECT_FALSE(editor->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        editor->reject();
        ProcessEvents();
        EXPECT_TRUE(view.findChildren<ValueEditor*>().isEmpty());
    }

    // A group only opens or closes.
    QTreeWidgetItem* tvf = ItemAt(view, {"U-Tone", "Partial 1", "TVF"});
    const bool wasExpanded = tvf->isExpanded();
    DoubleClick(view, tvf);
    EXPECT_NE(tvf->isExpanded(), wasExpanded);
    EXPECT_TRUE(view.findChildren<ValueEditor*>().isEmpty());
}

TEST_F(ParameterTreeTest, EnterAndF2OpenTheEditorOfTheFocusedLeafOnly) {
    CEditD50Frame* frame = NewPatchWindow();
    CEditD50View& view = ViewOf(frame);
    QTreeWidgetItem* cutoff = ItemAt(view, {"U-Tone", "Partial 1", "TVF", "Cutoff Frequency"});
    QTreeWidgetItem* tvf = ItemAt(view, {"U-Tone", "Partial 1", "TVF"});
    ASSERT_NE(cutoff, nullptr);
    ASSERT_NE(tvf, nullptr);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F2}) {
        SCOPED_TRACE(key);
        view.setCurrentItem(cutoff);
        QTest::keyClick(&view, key);
        const QList<ValueEditor*> editors = view.findChildren<ValueEditor*>();
        ASSERT_EQ(editors.size(), 1);
        EXPECT_EQ(editors.front()->windowTitle(),
                  QStringLiteral("/P/U/Partial 1/TVF/Cutoff Frequency"));
        editors.front()->reject();
        ProcessEvents();

        // A group has no editor.
        view.setCurrentItem(tvf);
        QTest::keyClick(&view, key);
        EXPECT_TRUE(view.findChildren<ValueEditor*>().isEmpty());
    }
}

TEST_F(ParameterTreeTest, ActivatingAnotherPatchWindowMakesTheD50PlayIt) {
    OpenMidi();
    CEditD50Frame* a = NewPatchWindow();
    DocOf(a).SetByte(13, 11);
    CEditD50Frame* b = NewPatchWindow();
    DocOf(b).SetByte(13, 22);
    NewPacketsWhenQuiet();

    Activate(a);
    EXPECT_EQ(Host().LastActivatedView(), a->PatchView());
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[13] == 11; }));
    EXPECT_EQ(NewPacketsWhenQuiet(), 2u); // the whole patch: 256 + 192 bytes

    Activate(b);
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[13] == 22; }));
    EXPECT_EQ(NewPacketsWhenQuiet(), 2u);

    // Coming back to the same window (from an editor, a dialog, another program) sends nothing.
    Activate(a);
    NewPacketsWhenQuiet();
    a->PatchView()->OnActivateView(false);
    a->PatchView()->OnActivateView(true);
    EXPECT_EQ(NewPacketsWhenQuiet(), 0u);
    EXPECT_EQ(d50.TemporaryPatch()[13], 11);
}

TEST_F(ParameterTreeTest, ANewWindowPlaysItsPatchWhenItComesToTheFront) {
    OpenMidi();
    CEditD50Frame* a = NewPatchWindow();
    DocOf(a).SetByte(13, 11);
    NewPacketsWhenQuiet();
    CEditD50Frame* b = NewPatchWindow();
    EXPECT_EQ(Host().LastActivatedView(), b->PatchView());
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[13] == 0; }));
}

} // namespace
