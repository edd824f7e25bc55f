// The bank document's edits, called as the list's commands and drags call them: each one step
// (or, for a move's rows while its drag runs, none), its undo and redo giving back the patches
// of their side and naming the rows to select.

#include "tests/bank/bank_fixture.h"
#include "tests/bank/factory_layout.h"

#include "bank/bank_change.h"
#include "model/patch_bank.h"

#include <QUndoStack>

#include <functional>
#include <optional>
#include <vector>

namespace {

// The patches of bank as the slots of original they came from (kEmpty: none of them).
std::vector<int> SlotsOf(const PatchBank& bank, const PatchBank& original) {
    std::vector<int> found;
    for (const PatchRecord& record : bank.records) {
        int slot = kEmpty;
        for (int i = 0; i < original.Count() && slot == kEmpty; ++i) {
            if (original.At(i).data == record.data) {
                slot = i;
            }
        }
        found.push_back(slot);
    }
    return found;
}

} // namespace

using BankEditTest = BankWindowTest;

TEST_F(BankEditTest, EachEditIsOneStepWhoseSidesNameTheirPatchesAndRowsToSelect) {
    struct Case {
        const char* name;
        std::function<void(CVexalDoc&, const PatchBank& factory)> edit;
        std::vector<int> slotsAfter;
        std::vector<int> selectedByEdit;
        std::vector<int> selectedByUndo;
        std::vector<int> selectedByRedo;
    };
    const Case cases[] = {
        {"Delete",
         [](CVexalDoc& doc, const PatchBank&) {
             doc.RemovePatches(QStringLiteral("Delete"), {2, 3}, {3, 2}, true);
         },
         Join({Slots(0, 1), Slots(4, 63), Empties(2)}),
         {2},
         {3, 2},
         {2}},
        // The source's half of a move into another window leaves nothing selected.
        {"Move",
         [](CVexalDoc& doc, const PatchBank&) {
             doc.RemovePatches(QStringLiteral("Move"), {62, 63}, {62, 63}, false);
         },
         Join({Slots(0, 61), Empties(2)}),
         {},
         {62, 63},
         {}},
        // A full bank grows; the edit selects nothing, its redo the patches where they landed.
        {"Paste",
         [](CVexalDoc& doc, const PatchBank& factory) {
             const std::vector<int> landed =
                 doc.InsertPatches(QStringLiteral("Paste"), 5, {factory.At(0), factory.At(1)},
                                   {factory.records, {7}});
             EXPECT_EQ(landed, (std::vector<int>{5, 6}));
         },
         Join({Slots(0, 4), {0, 1}, Slots(5, 63)}),
         {},
         {7},
         {5, 6}},
        // Rows taken out for a drag make no step; once the move went elsewhere the bank as it
        // stands becomes one, undone to the bank before the rows went.
        {"Move",
         [](CVexalDoc& doc, const PatchBank& factory) {
             doc.TakeOutPatches({0, 1});
             EXPECT_EQ(doc.UndoStack().count(), 0);
             doc.RecordAsStep(QStringLiteral("Move"), {factory.records, {0, 1}});
         },
         Join({Slots(2, 63), Empties(2)}),
         {},
         {0, 1},
         {}},
    };
    ASSERT_TRUE(Start());
    CVexalDoc& doc = DocOf(BankFrames().front());
    PatchBank factory;
    factory.LoadFactory();
    std::vector<std::optional<std::vector<int>>> selections;
    QObject::connect(&doc, &CVexalDoc::BankChanged,
                     [&](const BankChange& change) { selections.push_back(change.selected); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.UndoStack().clear();
        doc.ReplaceBank(factory);
        doc.SetModifiedFlag(false);
        selections.clear();

        c.edit(doc, factory);
        ASSERT_EQ(doc.UndoStack().count(), 1);
        EXPECT_EQ(doc.UndoStack().undoText(), QString::fromLatin1(c.name));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(SlotsOf(doc.Bank(), factory), c.slotsAfter);
        ASSERT_FALSE(selections.empty());
        EXPECT_EQ(selections.back(), c.selectedByEdit);

        doc.UndoStack().undo();
        EXPECT_EQ(SlotsOf(doc.Bank(), factory), Slots(0, 63));
        EXPECT_EQ(selections.back(), c.selectedByUndo);
        EXPECT_FALSE(doc.IsModified());

        doc.UndoStack().redo();
        EXPECT_EQ(SlotsOf(doc.Bank(), factory), c.slotsAfter);
        EXPECT_EQ(selections.back(), c.selectedByRedo);
    }
    // A change that is no edit step leaves the selection to the list.
    selections.clear();
    doc.ReplaceRecords(factory.records);
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_FALSE(selections.back().has_value());
}
