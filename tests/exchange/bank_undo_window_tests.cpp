// Undo and Redo in bank windows: every edit one step named in the Edit menu, the file and the
// modified flag back exactly as they were, and the list redrawing only the rows a change touched.

#include "tests/exchange/exchange_fixture.h"

#include "bank/bank_change.h"
#include "model/factory_dump.h"
#include "resources/resource_ids.h"

#include <QAction>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace {

// The array holds its own copy of the dump, so it can be written to disk and later compared with a
// saved file.
QByteArray FactoryFile() {
    const std::span<const std::uint8_t> dump = BuiltInFactoryDump();
    return QByteArray(reinterpret_cast<const char*>(dump.data()),
                      static_cast<qsizetype>(dump.size()));
}

// A copy of the patch data in slot order, unaffected by later edits, so that whole bank states can
// be compared before and after a step.
std::vector<d50::PatchData> Patches(const PatchBank& bank) {
    std::vector<d50::PatchData> patches;
    for (const PatchRecord& record : bank.records) {
        patches.push_back(record.data);
    }
    return patches;
}

} // namespace

class BankUndoTest : public ExchangeTest {
protected:
    // The built-in factory bank as a file, open in its own window.
    CVexalFrame* OpenFactoryFile() {
        // Kept before the window opens, so that a test can compare what it saves with exactly the
        // bytes that were loaded.
        original = FactoryFile();
        CVexalFrame* frame =
            BankWindowTest::NewBankWindow(WriteFile(QStringLiteral("factory.d50"), original));
        frame->resize(700, 445);
        Activate(frame);
        return frame;
    }

    // The refresh comes first because the text depends on the undo history. The result includes
    // the '&' mark and, after a tab, the shortcut.
    static QString MenuText(CVexalFrame* frame, int command) {
        frame->UpdateCommandUI();
        return frame->Action(command)->text();
    }

    // Every row shows its slot as the bank holds it now.
    static void ExpectListShowsBank(CVexalFrame* frame) {
        // The expected texts are computed afresh from the document, so a row that the view forgot
        // to redraw shows up as a difference.
        const CVexalDoc& document = DocOf(frame);
        CVexalView& view = ViewOf(frame);
        // Checked before the loop, which reads an item for every slot and would meet a null
        // pointer if the list were shorter than the bank.
        ASSERT_EQ(view.topLevelItemCount(), document.Bank().Count());
        for (int row = 0; row < document.Bank().Count(); ++row) {
            const QStringList texts = CVexalView::RowTexts(document, row);
            for (int column = 0; column < texts.size(); ++column) {
                ASSERT_EQ(view.topLevelItem(row)->text(column), texts.at(column)) << "row " << row;
            }
        }
    }

    // Empty until OpenFactoryFile has run.
    QByteArray original;
};

TEST_F(BankUndoTest, DeleteUndoneSavesTheOriginalFileAndLeavesNothingToAsk) {
    CVexalFrame* frame = OpenFactoryFile();
    CVexalDoc& document = DocOf(frame);
    // A copy, not a reference: Delete is about to change slot 3, and the original bytes are needed
    // afterwards for the comparison with what the D50 plays.
    const PatchRecord slot3 = document.Bank().At(3);
    EXPECT_EQ(MenuText(frame, cmd::kEditUndo), QStringLiteral("&Undo\tCtrl+Z"));
    EXPECT_FALSE(frame->Action(cmd::kEditUndo)->isEnabled());

    SelectRows(frame, {3, 10});
    ASSERT_TRUE(frame->RunCommand(cmd::kEditDelete));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("factory* - Vexal"));
    EXPECT_EQ(MenuText(frame, cmd::kEditUndo), QStringLiteral("&Undo Delete\tCtrl+Z"));
    EXPECT_TRUE(frame->Action(cmd::kEditUndo)->isEnabled());
    NewPacketsWhenQuiet();

    ASSERT_TRUE(frame->RunCommand(cmd::kEditUndo));
    // Undo has to return the document to its unmodified state, not merely restore the bytes; the
    // title and the save question follow from that.
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("factory - Vexal"));
    EXPECT_EQ(MenuText(frame, cmd::kEditUndo), QStringLiteral("&Undo\tCtrl+Z"));
    EXPECT_EQ(MenuText(frame, cmd::kEditRedo), QStringLiteral("&Redo Delete\tCtrl+Shift+Z"));
    ExpectListShowsBank(frame);
    // The rows that came back are selected, the first focused, and the D50 plays it.
    EXPECT_EQ(SelectedRows(frame), (std::vector<int>{3, 10}));
    EXPECT_EQ(ViewOf(frame).CurrentItem(), 3);
    // The patch reaches the backend after the command has returned, so the comparison is repeated
    // until it holds. It covers the first 128 bytes of slot 3.
    EXPECT_TRUE(UiEventually([&] {
        const auto& played = backend->D50().TemporaryPatch();
        return std::equal(played.begin(), played.begin() + 128, slot3.data.begin());
    }));

    // Nothing to save: the save question is not asked.
    EXPECT_TRUE(document.SaveModified());
    EXPECT_TRUE(questions.isEmpty());

    const QString copy = FilePath(QStringLiteral("copy.d50"));
    // Must be set before the command, which takes the path from here as the answer to its file
    // question.
    saveAnswerPath = copy;
    ASSERT_TRUE(frame->RunCommand(cmd::kFileSaveAs));
    EXPECT_EQ(ReadFile(copy), original);

    // Redo and Undo again: back at the state just saved, the flag clears once more.
    ASSERT_TRUE(frame->RunCommand(cmd::kEditRedo));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("copy* - Vexal"));
    ASSERT_TRUE(frame->RunCommand(cmd::kEditUndo));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("copy - Vexal"));
    // Closing is another place where unsaved changes would raise the question, so the list of
    // questions must still be empty afterwards.
    ASSERT_TRUE(frame->CloseFrame());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(BankUndoTest, CutAndPasteStepBackAndForthExactly) {
    CVexalFrame* frame = OpenFactoryFile();
    CVexalDoc& document = DocOf(frame);
    // Index 0 is the bank as opened, 1 the bank after Cut and 2 after Paste. The table below
    // refers to these indexes.
    std::vector<std::vector<d50::PatchData>> states{Patches(document.Bank())};

    SelectRows(frame, {20, 21});
    ASSERT_TRUE(frame->RunCommand(cmd::kEditCut));
    states.push_back(Patches(document.Bank()));
    SelectRows(frame, {5});
    ASSERT_TRUE(frame->RunCommand(cmd::kEditPaste));
    states.push_back(Patches(document.Bank()));
    // Neighbouring states have to differ, or an Undo or Redo that did nothing would go unnoticed.
    ASSERT_NE(states[1], states[0]);
    ASSERT_NE(states[2], states[1]);

    const struct {
        // The rows run one after another on the same document, so their order matters. Starting at
        // state 2, the first Undo gives state 1, where Cut is the next step to undo and Paste the
        // next to redo. At either end of the history the text carries no step name.
        int command;
        std::size_t state;
        const char* undoText;
        const char* redoText;
    } steps[] = {
        {cmd::kEditUndo, 1, "&Undo Cut\tCtrl+Z", "&Redo Paste\tCtrl+Shift+Z"},
        {cmd::kEditUndo, 0, "&Undo\tCtrl+Z", "&Redo Cut\tCtrl+Shift+Z"},
        {cmd::kEditRedo, 1, "&Undo Cut\tCtrl+Z", "&Redo Paste\tCtrl+Shift+Z"},
        {cmd::kEditRedo, 2, "&Undo Paste\tCtrl+Z", "&Redo\tCtrl+Shift+Z"},
        {cmd::kEditUndo, 1, "&Undo Cut\tCtrl+Z", "&Redo Paste\tCtrl+Shift+Z"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.undoText);
        ASSERT_TRUE(frame->RunCommand(step.command));
        EXPECT_EQ(Patches(document.Bank()), states[step.state]);
        ExpectListShowsBank(frame);
        EXPECT_EQ(MenuText(frame, cmd::kEditUndo), QString::fromLatin1(step.undoText));
        EXPECT_EQ(MenuText(frame, cmd::kEditRedo), QString::fromLatin1(step.redoText));
        // Only state 0 matches the opened file, so the flag must clear there and be set again as
        // soon as Redo leaves it.
        EXPECT_EQ(document.IsModified(), step.state != 0);
    }
    // A new edit after an undo drops the step that was undone.
    SelectRows(frame, {0});
    // The last table row ended at state 1 with Paste still open to redo. This edit takes its
    // place, so Redo loses its name.
    ASSERT_TRUE(frame->RunCommand(cmd::kEditDelete));
    EXPECT_EQ(MenuText(frame, cmd::kEditRedo), QStringLiteral("&Redo\tCtrl+Shift+Z"));
}

TEST_F(BankUndoTest, AMoveWithinOneWindowIsOneStep) {
    CVexalFrame* frame = OpenFactoryFile();
    CVexalDoc& document = DocOf(frame);
    const auto before = Patches(document.Bank());
    QWidget* list = ViewOf(frame).viewport();
    // The script has to exist before the mouse moves, because the drag runs inside MoveHeld and
    // its result is read right after. Alt is held at both points, and the outcome is a move rather
    // than a copy.
    ScriptedDrag drag({{list, RowPoint(frame, 0), Qt::AltModifier},
                       {list, RowPoint(frame, 10), Qt::AltModifier}});
    SelectRows(frame, {0, 1});
    Press(list, RowPoint(frame, 0)());
    MoveHeld(list, RowPoint(frame, 0)() + QPoint(0, 31));
    ASSERT_EQ(drag.result, Qt::MoveAction);
    const auto moved = Patches(document.Bank());
    ASSERT_NE(moved, before);
    // Taking the patches out and putting them in elsewhere must share one step; with two, a single
    // Undo would leave the bank half changed.
    EXPECT_EQ(document.UndoStack().count(), 1);
    EXPECT_EQ(document.UndoMenuText(), QStringLiteral("Undo Move"));

    ASSERT_TRUE(frame->RunCommand(cmd::kEditUndo));
    EXPECT_EQ(Patches(document.Bank()), before);
    // Undo selects the rows the patches came from, and Redo the rows they went to.
    EXPECT_EQ(SelectedRows(frame), (std::vector<int>{0, 1}));
    EXPECT_FALSE(document.IsModified());
    ASSERT_TRUE(frame->RunCommand(cmd::kEditRedo));
    EXPECT_EQ(Patches(document.Bank()), moved);
    EXPECT_EQ(SelectedRows(frame), (std::vector<int>{10, 11})); // where they were dropped
    ExpectListShowsBank(frame);
}

TEST_F(BankUndoTest, TheListRedrawsOnlyTheRowsAChangeTouched) {
    CVexalFrame* frame = OpenFactoryFile();
    CVexalDoc& document = DocOf(frame);
    CVexalView& view = ViewOf(frame);
    // Read before the edit, so it can later prove that row 50 was left alone.
    const QString stale = view.topLevelItem(50)->text(0);
    // Rows 3 and 50 change, but only row 3 is announced: row 50 keeps its old text.
    document.disconnect(&view);
    EditBank(document, [](PatchBank& bank) {
        bank.At(3) = bank.At(7);
        bank.At(50) = bank.At(7);
    });
    // The three numbers are the first row, the rows removed and the rows inserted: one row
    // replaced at 3.
    view.OnBankChange({3, 1, 1});
    // The first four characters are left out, so that two rows holding the same patch compare
    // equal from there on.
    EXPECT_EQ(view.topLevelItem(3)->text(0).mid(4), view.topLevelItem(7)->text(0).mid(4));
    EXPECT_EQ(view.topLevelItem(50)->text(0), stale);
    // A change of the row count moves every later slot to another row.
    EditBank(document, [](PatchBank& bank) {
        // Copied first, because inserting shifts the records and a reference into the bank might
        // not survive that.
        const PatchRecord first = bank.At(0);
        bank.InsertAt(first, 40);
    });
    // One row more and none removed, so the bank grows from 64 to 65. The whole list must now be
    // right, including the patch whose row 50 text was stale and which now stands in row 51.
    view.OnBankChange({40, 0, 1});
    EXPECT_EQ(view.topLevelItemCount(), 65);
    ExpectListShowsBank(frame);
}

// The expected change is what remains between the equal rows at the start and those at the end.
// From {a, e, b} to {a, b, e, b} one row matches in front and two behind, leaving none removed and
// one inserted at 1.
TEST(BankChangeTest, BetweenNamesTheRowsThatDiffer) {
    PatchRecord a;
    a.Load(std::vector<std::uint8_t>(kPatchSize, 1).data());
    PatchRecord b;
    b.Load(std::vector<std::uint8_t>(kPatchSize, 2).data());
    const PatchRecord e; // empty
    using Records = std::vector<PatchRecord>;
    const struct {
        const char* what;
        Records before;
        Records after;
        // No row counts towards both ends. From {a, b, b, a} to {a, b, a} the front takes two
        // rows, so only the last a is left for the end, which gives one removed at 2. Equal lists
        // match entirely from the front, hence first is 2 for two rows.
        BankChange change;
    } cases[] = {
        {"nothing", {a, b}, {a, b}, {2, 0, 0}},
        {"one replaced", {a, e, b}, {a, a, b}, {1, 1, 1}},
        {"removal that leaves an empty slot at the end", {a, b, e, a}, {a, e, a, e}, {1, 3, 3}},
        {"insertion that grows the bank", {a, e, b}, {a, b, e, b}, {1, 0, 1}},
        {"removal that shrinks it", {a, b, b, a}, {a, b, a}, {2, 1, 0}},
        {"everything", {a, a}, {b}, {0, 2, 1}},
        {"from nothing", {}, {a}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BankChange change = BankChange::Between(c.before, c.after);
        EXPECT_EQ(change.first, c.change.first);
        EXPECT_EQ(change.removed, c.change.removed);
        EXPECT_EQ(change.inserted, c.change.inserted);
    }
}
