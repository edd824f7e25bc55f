// Whole patches through the clipboard and by drag-and-drop into, out of and within bank windows,
// on the real windows; moves that must never lose a patch.

#include "tests/exchange/exchange_fixture.h"

#include "tests/bank/factory_layout.h"

#include "editor/edit_d50_doc.h"
#include "resources/resource_ids.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>

namespace {

// Marker for ExpectLayout. Real entries there are former slot numbers from 0 up, so a negative
// value cannot be mistaken for a factory slot.
constexpr int kChanged = -2; // a slot whose patch was changed from the factory's

// Copies the 448 raw bytes of a record into a new QByteArray, so the result stays valid after the
// record changes and can be joined with others into the payload of a several-patch clipboard or
// drag.
QByteArray Bytes(const PatchRecord& record) {
    return QByteArray(reinterpret_cast<const char*>(record.data.data()), 448);
}

} // namespace

// Describes a bank by where its patches came from: tests start from the factory bank and then
// state, slot by slot, which former slot each patch must have come from. Joining runs of former
// slots makes any lost, doubled or misplaced patch show up as a mismatch.
class BankExchangeTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        factory.LoadFactory();
    }

    // Replaces the bank directly and clears the selection and focus, so that a row left over from
    // an earlier case cannot decide where a paste goes. It does not reset the modified flag or the
    // undo history; tests that check those clear them afterwards, as ResetBanks does.
    static void LoadFactory(CVexalFrame* frame) {
        CVexalDoc& document = DocOf(frame);
        EditBank(document, [](PatchBank& bank) { bank.LoadFactory(); });
        BankExchange(frame).ClearSelection();
    }

    // Each slot holds the factory patch of the listed former slot, or is empty.
    void ExpectLayout(CVexalFrame* frame, const std::vector<int>& expected) const {
        // The count is asserted before the loop because the loop indexes both the bank and the
        // expected list by slot. An ASSERT here leaves just this helper, not the calling test. The
        // row count of the view is compared too, so a bank that changed without its list following
        // also fails.
        const PatchBank& bank = DocOf(frame).Bank();
        ASSERT_EQ(bank.Count(), static_cast<int>(expected.size()));
        ASSERT_EQ(ViewOf(frame).topLevelItemCount(), bank.Count());
        for (int slot = 0; slot < bank.Count(); ++slot) {
            const int former = expected[static_cast<std::size_t>(slot)];
            if (former == kEmpty) {
                // An empty slot is recognised by its flag alone; the bytes it may still hold are
                // not compared.
                EXPECT_EQ(bank.At(slot).empty, 1) << "slot " << slot;
            } else if (former == kChanged) {
                // Checks the one byte that Change writes, so this proves that the slot holds a
                // changed patch but not which one.
                EXPECT_EQ(bank.At(slot).data[0], 0x7F) << "slot " << slot;
            } else {
                // The whole data block must equal that of the factory patch, so a patch altered on
                // its way through the clipboard or a drag fails even if it landed in the right
                // slot.
                EXPECT_EQ(bank.At(slot).data, factory.At(former).data)
                    << "slot " << slot << " should hold former slot " << former;
            }
        }
    }

    // The factory bank in a, an empty bank in b, both unmodified.
    static void ResetBanks(CVexalFrame* a, CVexalFrame* b) {
        // In each window the bank is filled first, then the undo history is cleared and the
        // modified flag reset. Tests count undo steps and read the flag afterwards, so whatever an
        // earlier case left behind has to be gone by then.
        LoadFactory(a);
        DocOf(a).UndoStack().clear();
        DocOf(a).SetModifiedFlag(false);
        EditBank(DocOf(b), [](PatchBank& bank) { bank.InitEmpty(); });
        DocOf(b).UndoStack().clear();
        DocOf(b).SetModifiedFlag(false);
    }

    // Marks a patch as changed: no factory patch has 127 in its first byte.
    static void Change(PatchRecord& record) { record.data[0] = 0x7F; }

    // Rows 0 and 1 selected and pressed, then pulled out of the start square.
    void DragRows0And1(CVexalFrame* frame) {
        // The caller must have built its ScriptedDrag before calling this, because the move at the
        // end runs the whole scripted drag; when the function returns, the result of the drag can
        // be read.
        SelectRows(frame, {0, 1});
        QWidget* viewport = ViewOf(frame).viewport();
        const QPoint start = RowPoint(frame, 0)();
        Press(viewport, start);
        // 31 pixels down is one pixel beyond the 30 that still count as inside the start square,
        // so this single move is enough to start the drag.
        MoveHeld(viewport, start + QPoint(0, 31));
    }

    // Reference copy to compare with, filled in SetUp. It is separate from the banks in the
    // windows, and the tests only read from it.
    PatchBank factory;
};

TEST_F(BankExchangeTest, EditCommandsFollowTheSelectionAndTheClipboard) {
    LoadFactory(bankFrame);
    ProcessEvents();
    // Reads the state of the action as the menu would show it, instead of running the command, so
    // the checks below have no effect on the bank or the clipboard.
    const auto enabled = [this](int command) { return bankFrame->Action(command)->isEnabled(); };
    // Without a selection there is nothing to cut, copy or delete, while Select All needs no
    // selection to be available.
    EXPECT_FALSE(enabled(cmd::kEditCut));
    EXPECT_FALSE(enabled(cmd::kEditCopy));
    EXPECT_FALSE(enabled(cmd::kEditDelete));
    EXPECT_FALSE(enabled(cmd::kEditPaste));
    EXPECT_TRUE(enabled(cmd::kEditSelectAll));

    SelectRows(bankFrame, {3});
    ProcessEvents();
    EXPECT_TRUE(enabled(cmd::kEditCut));
    EXPECT_TRUE(enabled(cmd::kEditCopy));
    EXPECT_TRUE(enabled(cmd::kEditDelete));
    // A selected row alone does not enable Paste; that depends on the clipboard, and the copy that
    // follows is what turns it on.
    EXPECT_FALSE(enabled(cmd::kEditPaste));
    ASSERT_TRUE(bankFrame->RunCommand(cmd::kEditCopy));
    ProcessEvents();
    EXPECT_TRUE(enabled(cmd::kEditPaste));

    // Whatever another program put there: only usable bank formats enable Paste, and a paste
    // that gets past the check anyway (called directly) changes nothing.
    const QByteArray patch(448, 0x21);
    // Each case has the data offered and whether it counts as usable. Usable means a full-width
    // count of at least 1 together with exactly that many patches of 448 bytes. A count of 2 with
    // 448 bytes fails, and so does a count of 1 with 447.
    const struct {
        const char* what;
        std::unique_ptr<QMimeData> data;
        bool usable;
    } cases[] = {
        {"one patch",
         ForeignData({{"Vexal_bank_patch_count", Number(1)}, {"Vexal_bank_patch_data", patch}}),
         true},
        {"data without a count", ForeignData({{"Vexal_bank_patch_data", patch}}), false},
        {"count 0",
         ForeignData({{"Vexal_bank_patch_count", Number(0)}, {"Vexal_bank_patch_data", patch}}),
         false},
        {"count larger than the data",
         ForeignData({{"Vexal_bank_patch_count", Number(2)}, {"Vexal_bank_patch_data", patch}}),
         false},
        {"data of the wrong size",
         ForeignData({{"Vexal_bank_patch_count", Number(1)},
                      {"Vexal_bank_patch_data", QByteArray(447, 0x21)}}),
         false},
        {"a short count",
         ForeignData(
             {{"Vexal_bank_patch_count", QByteArray(2, 1)}, {"Vexal_bank_patch_data", patch}}),
         false},
        {"a patch node only",
         ForeignData({{"Vexal_edit_cls", Number(2000)}, {"Vexal_edit_data", patch}}), false},
        {"text", ForeignData({{"text/plain", QByteArray("Vexal_bank_patch_data")}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a full, unmodified factory bank, since a case that pastes leaves
        // 65 slots and a set modified flag behind.
        LoadFactory(bankFrame);
        DocOf(bankFrame).SetModifiedFlag(false);
        // The clipboard takes ownership of the data it is given, but the case's own object is
        // still needed for the direct paste below, so the clipboard gets a copy made format by
        // format.
        auto copy = std::make_unique<QMimeData>();
        for (const QString& format : c.data->formats()) {
            copy->setData(format, c.data->data(format));
        }
        SetClipboard(std::move(copy));
        EXPECT_EQ(enabled(cmd::kEditPaste), c.usable);
        // Calls the paste itself and so bypasses the disabled command; the paste has to check the
        // data again on its own.
        BankExchange(bankFrame).PasteBankData(c.data.get());
        // The factory bank has no empty slot at its end to take up the new patch, so one pasted
        // patch makes 64 slots into 65. Refused data leaves both the count and the modified flag
        // alone.
        EXPECT_EQ(DocOf(bankFrame).Bank().Count(), c.usable ? 65 : 64);
        EXPECT_EQ(DocOf(bankFrame).IsModified(), c.usable);
    }
}

TEST_F(BankExchangeTest, CopyOfRows3And10OffersTwoPatchesInSlotOrder) {
    LoadFactory(bankFrame);
    // Row 10 is bank 2, number 3 (slot i is bank i / 8 + 1, number i % 8 + 1).
    EXPECT_TRUE(ViewOf(bankFrame).topLevelItem(3)->text(0).startsWith(QStringLiteral("14  ")));
    EXPECT_TRUE(ViewOf(bankFrame).topLevelItem(10)->text(0).startsWith(QStringLiteral("23  ")));
    // The rows are given in reverse on purpose: the copied data must follow slot order, 3 before
    // 10, and not the order in which the rows were selected.
    SelectRows(bankFrame, {10, 3});
    ASSERT_TRUE(bankFrame->RunCommand(cmd::kEditCopy));

    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->data(QStringLiteral("Vexal_bank_patch_count")), Number(2));
    const QByteArray data = copied->data(QStringLiteral("Vexal_bank_patch_data"));
    // Two patches of 448 bytes, one directly after the other with nothing between them, so the
    // second begins at offset 448.
    ASSERT_EQ(data.size(), 896);
    EXPECT_EQ(data.left(448), Bytes(factory.At(3)));
    EXPECT_EQ(data.mid(448), Bytes(factory.At(10)));
    // A copy of whole patches must not also offer the format that marks a patch node, or it could
    // be taken for one.
    EXPECT_FALSE(copied->hasFormat(QStringLiteral("Vexal_edit_cls")));
    EXPECT_FALSE(DocOf(bankFrame).IsModified());
}

TEST_F(BankExchangeTest, PastingTwoAtFocusedRow5OfAFullTailGrowsTheBankTo66) {
    CVexalDoc& document = DocOf(bankFrame);
    // The empty slots are put at the front, before the paste position. The tail from row 5 on is
    // full, so they cannot make room and the bank has to grow.
    EditBank(document, [](PatchBank& bank) {
        bank.LoadFactory();
        for (int slot = 0; slot < 5; ++slot) {
            bank.At(slot).Clear();
        }
    });
    SetClipboard(
        ForeignData({{"Vexal_bank_patch_count", Number(2)},
                     {"Vexal_bank_patch_data", Bytes(factory.At(0)) + Bytes(factory.At(1))}}));
    SelectRows(bankFrame, {5});
    ASSERT_TRUE(bankFrame->RunCommand(cmd::kEditPaste));

    // Five empty slots, the two pasted patches, then former slots 5 to 63 pushed down by two: 5 +
    // 2 + 59 = 66.
    ExpectLayout(bankFrame, Join({Empties(5), {0, 1}, Slots(5, 63)}));
    CVexalView& view = ViewOf(bankFrame);
    // Row 63 is the last with a bank and number, 63 / 8 + 1 = 8 and 63 % 8 + 1 = 8. Rows past it
    // have no such place, and their label shows underscores instead.
    EXPECT_TRUE(view.topLevelItem(63)->text(0).startsWith(QStringLiteral("88  ")));
    EXPECT_EQ(view.topLevelItem(64)->text(0).left(4), QStringLiteral("__  "));
    EXPECT_EQ(view.topLevelItem(65)->text(0).left(4), QStringLiteral("__  "));
    EXPECT_TRUE(document.IsModified());
    // A paste leaves neither a selection nor a focused row, so a second paste would not go to row
    // 5 again by itself.
    EXPECT_TRUE(SelectedRows(bankFrame).empty());
    EXPECT_FALSE(view.currentIndex().isValid());
}

TEST_F(BankExchangeTest, PastingThreeIntoANewBankFillsSlots0To2) {
    // With no focused row, the paste begins at slot 0.
    BankExchange(bankFrame).ClearSelection();
    SetClipboard(
        ForeignData({{"Vexal_bank_patch_count", Number(3)},
                     {"Vexal_bank_patch_data",
                      Bytes(factory.At(7)) + Bytes(factory.At(8)) + Bytes(factory.At(9))}}));
    ASSERT_TRUE(bankFrame->RunCommand(cmd::kEditPaste));
    // Three patches and 61 empty slots make 64 again: unlike in a full bank, the empty slots at
    // the end are used up and the bank does not grow.
    ExpectLayout(bankFrame, Join({{7, 8, 9}, Empties(61)}));
    EXPECT_TRUE(DocOf(bankFrame).IsModified());
}

TEST_F(BankExchangeTest, CutOfRow20ClosesTheGapAndFocusesAndPlaysRow20) {
    LoadFactory(bankFrame);
    SelectRows(bankFrame, {20});
    NewPacketsWhenQuiet();
    ASSERT_TRUE(bankFrame->RunCommand(cmd::kEditCut));

    const QMimeData* cut = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(cut->data(QStringLiteral("Vexal_bank_patch_count")), Number(1));
    EXPECT_EQ(cut->data(QStringLiteral("Vexal_bank_patch_data")), Bytes(factory.At(20)));
    // Rows 0 to 19 stay, former 21 to 63 move up by one, and an empty slot is added at the end: 20
    // + 43 + 1 = 64.
    ExpectLayout(bankFrame, Join({Slots(0, 19), Slots(21, 63), {kEmpty}}));
    // The focus stays on the row number, not on the patch: row 20 now holds former slot 21, and
    // that is the patch the device must play next.
    EXPECT_EQ(SelectedRows(bankFrame), std::vector<int>{20});
    EXPECT_EQ(ViewOf(bankFrame).currentIndex().row(), 20);
    EXPECT_EQ(ViewOf(bankFrame).CurrentItem(), 20);
    EXPECT_TRUE(DocOf(bankFrame).IsModified());
    // The D50 plays what moved up into row 20 (its tone names show the bank and the slot).
    EXPECT_TRUE(UiEventually([&] {
        // The patch is kept in one local so that both comparisons, and the begin and end they use,
        // refer to the same object within one attempt.
        const auto patch = backend->D50().TemporaryPatch();
        // Bytes 0 to 127 and those from 384 on are compared. The 256 between them are left out
        // because the tone names sent to the device differ from those in the bank.
        return std::equal(patch.begin(), patch.begin() + 128, factory.At(21).data.begin()) &&
               std::equal(patch.begin() + 384, patch.end(), factory.At(21).data.begin() + 384);
    }));
}

TEST_F(BankExchangeTest, DeleteFocusesTheFirstRemovedRowOrTheLastRow) {
    // After a delete the first removed row number gets the focus, limited to the last row that
    // remains. Deleting 62 and 63 of 64 keeps 64 rows, since empty slots fill the end, so 62 is
    // still valid. Deleting 64 and 65 of 66 leaves 64 rows, so the focus falls back to 63.
    const struct {
        const char* what;
        int grow; // patches appended before deleting
        std::vector<int> rows;
        int focused;
        int count;
    } cases[] = {
        {"rows 3 and 7", 0, {3, 7}, 3, 64},
        {"the last two rows of 64", 0, {62, 63}, 62, 64},
        {"the two rows past 63 of 66", 2, {64, 65}, 63, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadFactory(bankFrame);
        EditBank(DocOf(bankFrame), [&](PatchBank& bank) {
            for (int i = 0; i < c.grow; ++i) {
                // Slot 64 is just past the full factory bank, so each insertion makes it one
                // longer. The order in which the two extra patches end up does not matter, as both
                // are deleted again.
                bank.InsertAt(factory.At(i), 64);
            }
        });
        SelectRows(bankFrame, c.rows);
        ASSERT_TRUE(bankFrame->RunCommand(cmd::kEditDelete));
        EXPECT_EQ(DocOf(bankFrame).Bank().Count(), c.count);
        EXPECT_EQ(SelectedRows(bankFrame), std::vector<int>{c.focused});
        EXPECT_EQ(ViewOf(bankFrame).currentIndex().row(), c.focused);
    }
}

TEST_F(BankExchangeTest, SelectAllSelectsEveryRowWithoutMovingTheFocus) {
    LoadFactory(bankFrame);
    SelectRows(bankFrame, {9});
    ASSERT_TRUE(bankFrame->RunCommand(cmd::kEditSelectAll));
    EXPECT_EQ(SelectedRows(bankFrame), Slots(0, 63));
    // The selection grows to all 64 rows while the focused row stays at 9, so a command that works
    // from the focus still acts there.
    EXPECT_EQ(ViewOf(bankFrame).currentIndex().row(), 9);
}

TEST_F(BankExchangeTest, AltDragOfRows0And1OntoRow10OfTheSameBankMovesThem) {
    LoadFactory(bankFrame);
    QWidget* list = ViewOf(bankFrame).viewport();
    BankDragController& exchange = BankExchange(bankFrame);
    // The function given with a step checks the state in the middle of the drag, when the windows
    // have handled that step but the drop has not happened yet.
    ScriptedDrag drag({{list, RowPoint(bankFrame, 0), Qt::AltModifier,
                        [&] {
                            // Taken out as soon as the drag entered its own window.
                            ExpectLayout(bankFrame, Join({Slots(2, 63), Empties(2)}));
                            EXPECT_EQ(exchange.DragEffect(), Qt::MoveAction);
                            EXPECT_EQ(exchange.DragCount(), 2);
                        }},
                       {list, RowPoint(bankFrame, 10), Qt::AltModifier, [&] {
                            // The two dragged patches mark the hover row and the one after it, 10
                            // and 11; the rows on either side must stay plain.
                            EXPECT_EQ(exchange.HoverRow(), 10);
                            EXPECT_FALSE(exchange.IsDropHighlighted(9));
                            EXPECT_TRUE(exchange.IsDropHighlighted(10));
                            EXPECT_TRUE(exchange.IsDropHighlighted(11));
                            EXPECT_FALSE(exchange.IsDropHighlighted(12));
                        }}});
    DragRows0And1(bankFrame);

    // Without a drag that really ran, the values recorded below would mean nothing, so the test
    // stops here.
    ASSERT_EQ(drag.runs, 1);
    EXPECT_EQ(drag.allowed, Qt::CopyAction | Qt::MoveAction);
    EXPECT_EQ(exchange::BankPatchCount(drag.data), 2u);
    EXPECT_EQ(drag.result, Qt::MoveAction);
    // Row 10 is counted after the dragged rows were taken out. Former 2 to 11 then fill rows 0 to
    // 9, the dragged pair lands in rows 10 and 11, and former 12 to 63 follow: 10 + 2 + 52 = 64.
    // The two empty slots left by the removal are used up.
    ExpectLayout(bankFrame, Join({Slots(2, 11), {0, 1}, Slots(12, 63)}));
    EXPECT_TRUE(DocOf(bankFrame).IsModified());
    EXPECT_FALSE(exchange.IsDropHighlighted(10));
    EXPECT_EQ(exchange.DragEffect(), Qt::MoveAction); // what the drag ended with
}

TEST_F(BankExchangeTest, ADragStartsOnlyOutsideTheThirtyPixelSquareOfAPlainPressOnARow) {
    LoadFactory(bankFrame);
    QWidget* list = ViewOf(bankFrame).viewport();
    const QPoint row5 = RowPoint(bankFrame, 5)();
    // Same height as row 5 but far enough right to miss the row, so this press differs from the
    // others only in not hitting an item.
    const QPoint noRow(650, row5.y());
    // The limit applies to each axis: a move of 30 right and 30 up is still inside, 31 in one
    // direction is outside. The refused cases with Shift, Ctrl or a press beside the rows move 40
    // pixels, so distance cannot be what stops them.
    const struct {
        const char* what;
        QPoint press;
        Qt::KeyboardModifiers modifiers;
        QPoint moved;
        int drags;
    } cases[] = {
        {"30 pixels each way stay inside", row5, Qt::NoModifier, {30, -30}, 0},
        {"31 pixels right", row5, Qt::NoModifier, {31, 0}, 1},
        {"31 pixels up", row5, Qt::NoModifier, {0, -31}, 1},
        {"Alt does not stop it", row5, Qt::AltModifier, {0, 40}, 1},
        {"Shift held", row5, Qt::ShiftModifier, {0, 40}, 0},
        {"Ctrl held", row5, Qt::ControlModifier, {0, 40}, 0},
        {"pressed beside the rows", noRow, Qt::NoModifier, {-40, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectRows(bankFrame, {5});
        // Has no steps, so a drag that starts is counted but visits no window and changes nothing.
        ScriptedDrag drag({});
        Press(list, c.press, c.modifiers);
        MoveHeld(list, c.press + c.moved, c.modifiers);
        EXPECT_EQ(drag.runs, c.drags);
        // Lets go of the button at the end of each case, so that the next one begins with a fresh
        // press and not in the middle of a held one.
        QMouseEvent release(QEvent::MouseButtonRelease, c.press + c.moved,
                            list->mapToGlobal(c.press + c.moved), Qt::LeftButton, Qt::NoButton,
                            c.modifiers);
        QCoreApplication::sendEvent(list, &release);
    }
    ExpectLayout(bankFrame, Slots(0, 63));
}

TEST_F(BankExchangeTest, ADragOverTheListHighlightsAsManyRowsAsItCarries) {
    LoadFactory(bankFrame);
    QWidget* list = ViewOf(bankFrame).viewport();
    BankDragController& exchange = BankExchange(bankFrame);
    // Asks about each row in turn and returns the marked ones in ascending order, so one
    // comparison also catches rows marked by mistake.
    const auto highlighted = [&] {
        std::vector<int> rows;
        for (int row = 0; row < ViewOf(bankFrame).topLevelItemCount(); ++row) {
            if (exchange.IsDropHighlighted(row)) {
                rows.push_back(row);
            }
        }
        return rows;
    };
    const std::unique_ptr<QMimeData> three =
        ForeignData({{"Vexal_bank_patch_count", Number(3)},
                     {"Vexal_bank_patch_data",
                      Bytes(factory.At(40)) + Bytes(factory.At(41)) + Bytes(factory.At(42))}});
    // A point at the height of row 62 but to the right of the rows. It is a function so that the
    // position is worked out when the step is run.
    const auto beside = [this] { return QPoint(650, RowPoint(bankFrame, 62)().y()); };
    // The data comes from outside and is delivered straight to the list, so no bank window is the
    // source of this drag.
    const Qt::DropAction result = ScriptedDrag::Deliver(
        *three, Qt::CopyAction | Qt::MoveAction,
        {{list, RowPoint(bankFrame, 5), Qt::NoModifier,
          [&] {
              EXPECT_EQ(highlighted(), (std::vector<int>{5, 6, 7}));
              EXPECT_EQ(exchange.DragEffect(), Qt::CopyAction);
              EXPECT_EQ(exchange.DragCount(), 3);
          }},
         {list, RowPoint(bankFrame, 62), Qt::NoModifier,
          [&] {
              // Three patches from row 62 would reach row 64, but the list ends at 63, so two rows
              // are marked. The drop itself still inserts all three.
              EXPECT_EQ(highlighted(), (std::vector<int>{62, 63}));
          }},
         {list, beside, Qt::NoModifier,
          [&] {
              // Beside the rows the marks go away, but the hover row is remembered as 62. Coming
              // back to that same row must therefore bring the marks back although the row number
              // has not changed.
              EXPECT_TRUE(highlighted().empty());
              EXPECT_EQ(exchange.HoverRow(), 62);
          }},
         // Back over the hover row: highlighted again, and the drop lands there.
         {list, RowPoint(bankFrame, 62), Qt::NoModifier, [&] {
              EXPECT_EQ(highlighted(), (std::vector<int>{62, 63}));
          }}});

    EXPECT_EQ(result, Qt::CopyAction);
    // Inserted before former 62 in a full bank, the three patches make it 67 slots long: 62 + 3 +
    // 2.
    ExpectLayout(bankFrame, Join({Slots(0, 61), {40, 41, 42}, {62, 63}}));
    EXPECT_TRUE(highlighted().empty());
    // For a drag from outside the effect goes back to none after the drop, whereas a window that
    // started the drag itself keeps the action it ended with.
    EXPECT_EQ(exchange.DragEffect(), Qt::IgnoreAction);
    EXPECT_TRUE(DocOf(bankFrame).IsModified());
}

TEST_F(BankExchangeTest, DragsWithoutUsableBankDataAreRefusedAndChangeNothing) {
    LoadFactory(bankFrame);
    DocOf(bankFrame).SetModifiedFlag(false);
    QWidget* list = ViewOf(bankFrame).viewport();
    const QByteArray patch = Bytes(factory.At(30));
    // The first case carries well-formed data and fails on the mouse button alone; the others hold
    // the left button and fail on the data. The count of 0x10000 would need 65536 times 448 bytes,
    // but only 448 are there.
    const struct {
        const char* what;
        std::unique_ptr<QMimeData> data;
        Qt::MouseButtons buttons;
    } cases[] = {
        {"no left button",
         ForeignData({{"Vexal_bank_patch_count", Number(1)}, {"Vexal_bank_patch_data", patch}}),
         Qt::RightButton},
        {"no count", ForeignData({{"Vexal_bank_patch_data", patch}}), Qt::LeftButton},
        {"count 0",
         ForeignData({{"Vexal_bank_patch_count", Number(0)}, {"Vexal_bank_patch_data", patch}}),
         Qt::LeftButton},
        {"count larger than the data",
         ForeignData(
             {{"Vexal_bank_patch_count", Number(0x10000)}, {"Vexal_bank_patch_data", patch}}),
         Qt::LeftButton},
        {"data of the wrong size",
         ForeignData(
             {{"Vexal_bank_patch_count", Number(1)}, {"Vexal_bank_patch_data", patch.left(100)}}),
         Qt::LeftButton},
        {"a patch node", ForeignData({{"Vexal_edit_cls", Number(1)}, {"Vexal_edit_data", patch}}),
         Qt::LeftButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint row3 = RowPoint(bankFrame, 3)();
        QDragEnterEvent enter(row3, Qt::CopyAction | Qt::MoveAction, c.data.get(), c.buttons,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(list, &enter);
        EXPECT_FALSE(enter.isAccepted());
        EXPECT_EQ(BankExchange(bankFrame).DragEffect(), Qt::IgnoreAction);
        // A drop is sent although the enter was refused, and it must be refused as well, even in
        // the first case, where the data would be usable.
        QDropEvent drop(row3, Qt::CopyAction | Qt::MoveAction, c.data.get(), Qt::NoButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(list, &drop);
        EXPECT_FALSE(drop.isAccepted());
        ExpectLayout(bankFrame, Slots(0, 63));
        EXPECT_FALSE(DocOf(bankFrame).IsModified());
    }
}

TEST_F(BankExchangeTest, APlainDragWithinOneBankCopies) {
    LoadFactory(bankFrame);
    QWidget* list = ViewOf(bankFrame).viewport();
    ScriptedDrag drag({{list, RowPoint(bankFrame, 0)}, {list, RowPoint(bankFrame, 10)}});
    DragRows0And1(bankFrame);
    EXPECT_EQ(drag.result, Qt::CopyAction);
    // The originals stay in rows 0 and 1 and the copies go in before former 10, so the full bank
    // grows to 10 + 2 + 54 = 66 slots.
    ExpectLayout(bankFrame, Join({Slots(0, 9), {0, 1}, Slots(10, 63)}));
}

// Alt-drags of rows 0 and 1 out of a factory bank (A) that end in every way a drag can end:
// whatever happens, each dragged patch ends up somewhere, and rows that were not dragged stay.
TEST_F(BankExchangeTest, AnAltDragNeverLosesAPatch) {
    // One way for the drag to end, with the state expected in all three windows afterwards. The
    // steps are built by a function because the windows do not exist yet when the table is
    // written.
    struct Case {
        const char* what;
        // The steps after the drag's start over row 0 of A; the windows are A, B (an empty
        // bank) and P (a new patch window).
        std::function<std::vector<DragStep>(CVexalFrame* a, CVexalFrame* b, CEditD50Frame* p)>
            steps;
        bool cancel;
        Qt::DropAction result;
        std::vector<int> bankA;
        bool aModified;
        std::vector<int> bankB;
        bool bModified;
        bool patchPasted; // P holds former slot 0
    };
    const std::vector<int> untouched = Slots(0, 63);
    // Bank A once the move has succeeded: the remaining 62 patches close up and two empty slots
    // keep the bank at 64.
    const std::vector<int> movedOut = Join({Slots(2, 63), Empties(2)});
    const std::vector<int> emptyB = Empties(64);
    const std::vector<int> intoBAt3 = Join({Empties(3), {0, 1}, Empties(59)});
    const auto viewport = [](CVexalFrame* frame) { return ViewOf(frame).viewport(); };
    const Case cases[] = {
        {"cancelled with Escape",
         [](CVexalFrame*, CVexalFrame*, CEditD50Frame*) { return std::vector<DragStep>{}; }, true,
         Qt::IgnoreAction, untouched, false, emptyB, false, false},
        {"released beside the rows of its own window",
         [&](CVexalFrame* a, CVexalFrame*, CEditD50Frame*) {
             // The point function runs later, after this builder has returned, so it captures the
             // window pointer by value; a reference to the parameter would dangle. Entering with
             // Alt has already taken the rows out, so a release beside the rows has to put them
             // back.
             return std::vector<DragStep>{
                 {viewport(a), [a] { return QPoint(650, RowPoint(a, 8)().y()); }, Qt::AltModifier}};
         },
         false, Qt::IgnoreAction, untouched, false, emptyB, false, false},
        {"moved into another bank window",
         [&](CVexalFrame*, CVexalFrame* b, CEditD50Frame*) {
             return std::vector<DragStep>{{viewport(b), RowPoint(b, 3), Qt::AltModifier}};
         },
         false, Qt::MoveAction, movedOut, true, intoBAt3, true, false},
        {"Alt pressed only on the way to the other window",
         [&](CVexalFrame* a, CVexalFrame* b, CEditD50Frame*) {
             // Alt is let go while still over A and pressed again on the way to B. The modifier at
             // the last step decides, so this ends as a move.
             return std::vector<DragStep>{{viewport(a), RowPoint(a, 0), Qt::NoModifier},
                                          {viewport(b), RowPoint(b, 3), Qt::AltModifier}};
         },
         false, Qt::MoveAction, movedOut, true, intoBAt3, true, false},
        {"Alt let go before the other window: a copy",
         [&](CVexalFrame*, CVexalFrame* b, CEditD50Frame*) {
             // The rows were taken out at the start with Alt. As the drop is a copy, they must be
             // back in A at the end, with no change recorded there.
             return std::vector<DragStep>{{viewport(b), RowPoint(b, 3), Qt::NoModifier}};
         },
         false, Qt::CopyAction, untouched, false, intoBAt3, true, false},
        {"dropped onto a patch window, which takes a copy of the first",
         [&](CVexalFrame*, CVexalFrame*, CEditD50Frame* p) {
             // The patch window takes the first patch but the drag reports no action, so A keeps
             // both of its patches.
             return std::vector<DragStep>{
                 {PatchViewOf(p).viewport(), NodePoint(p, QStringLiteral("/P")), Qt::AltModifier}};
         },
         false, Qt::IgnoreAction, untouched, false, emptyB, false, true},
        {"through another window and back into its own",
         [&](CVexalFrame* a, CVexalFrame* b, CEditD50Frame*) {
             // Passing over B without dropping must leave nothing there. Back in A, former 2 to 21
             // fill rows 0 to 19 before the dragged pair lands at row 20.
             return std::vector<DragStep>{{viewport(b), RowPoint(b, 3), Qt::AltModifier},
                                          {viewport(a), RowPoint(a, 20), Qt::AltModifier}};
         },
         false, Qt::MoveAction, Join({Slots(2, 21), {0, 1}, Slots(22, 63)}), true, emptyB, false,
         false},
        {"the selection moved while the drag was out, then Alt back in: the dragged rows go",
         [&](CVexalFrame* a, CVexalFrame* b, CEditD50Frame*) {
             return std::vector<DragStep>{{viewport(a), RowPoint(a, 0), Qt::NoModifier},
                                          {viewport(b), RowPoint(b, 3), Qt::NoModifier,
                                           [a] {
                                               // Selects other rows in the source while the drag is
                                               // over B. The move must still take rows 0 and 1,
                                               // which the drag began with; using the current
                                               // selection would remove 30 and 31 and double the
                                               // dragged patches.
                                               SelectRows(a, {30, 31});
                                           }},
                                          {viewport(a), RowPoint(a, 10), Qt::AltModifier}};
         },
         false, Qt::MoveAction, Join({Slots(2, 11), {0, 1}, Slots(12, 63)}), true, emptyB, false,
         false},
    };
    CVexalFrame* b = NewBankWindow();
    CEditD50Frame* p = NewPatchWindow();
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The windows are shared by all cases, so both banks and the patch window are put back to
        // a known, unmodified state before each one.
        ResetBanks(bankFrame, b);
        PatchViewOf(p).GetDocument().SetPatch(PatchRecord{}.data.data());
        PatchViewOf(p).GetDocument().SetModifiedFlag(false);
        Activate(bankFrame);

        // Common first step: the drag enters A over row 0 with Alt held, which takes the rows out.
        // Each case then adds its own steps.
        std::vector<DragStep> steps{
            {ViewOf(bankFrame).viewport(), RowPoint(bankFrame, 0), Qt::AltModifier}};
        for (DragStep& step : c.steps(bankFrame, b, p)) {
            steps.push_back(std::move(step));
        }
        ScriptedDrag drag(steps, c.cancel);
        DragRows0And1(bankFrame);
        ASSERT_EQ(drag.runs, 1);
        EXPECT_EQ(drag.result, c.result);
        ExpectLayout(bankFrame, c.bankA);
        EXPECT_EQ(DocOf(bankFrame).IsModified(), c.aModified);
        ExpectLayout(b, c.bankB);
        EXPECT_EQ(DocOf(b).IsModified(), c.bModified);
        const CEditD50Doc& patch = PatchViewOf(p).GetDocument();
        EXPECT_EQ(patch.Bytes() == factory.At(0).data, c.patchPasted);
        EXPECT_EQ(patch.IsModified(), c.patchPasted);
        // Covers the cancelled and refused drags as well as the copy: the dragged rows must be
        // selected again, not merely present.
        if (c.bankA == untouched) {
            // Put back as they were, and selected again.
            EXPECT_EQ(SelectedRows(bankFrame), (std::vector<int>{0, 1}));
        }

        // One step in each window that changed, none where the drag put everything back; each
        // window undoes and redoes its own half.
        CVexalDoc& docA = DocOf(bankFrame);
        CVexalDoc& docB = DocOf(b);
        // Taking rows out and putting them back during one drag must not leave a step, so an
        // unchanged window has an empty history and a changed one has exactly one.
        ASSERT_EQ(docA.UndoStack().count(), c.aModified ? 1 : 0);
        ASSERT_EQ(docB.UndoStack().count(), c.bModified ? 1 : 0);
        if (c.aModified) {
            EXPECT_EQ(docA.UndoMenuText(), QStringLiteral("Undo Move"));
        }
        if (c.bModified) {
            // The target names its step after what happened: a move is called the same in both
            // windows, a copy dropped in from elsewhere is a drop.
            EXPECT_EQ(docB.UndoMenuText(), c.result == Qt::MoveAction
                                               ? QStringLiteral("Undo Move")
                                               : QStringLiteral("Undo Drop"));
        }
        // Undo is sent to both windows, also to one without a step, where it must change nothing.
        // That is why the return value is not checked.
        for (CVexalFrame* frame : {bankFrame, b}) {
            frame->RunCommand(cmd::kEditUndo);
        }
        ExpectLayout(bankFrame, untouched);
        ExpectLayout(b, emptyB);
        // Undoing the single step leads back to the state set by ResetBanks, so the modified flag
        // must go off again too.
        EXPECT_FALSE(docA.IsModified());
        EXPECT_FALSE(docB.IsModified());
        if (c.aModified) {
            // Undo in the source brings back the selection of the dragged rows along with their
            // patches.
            EXPECT_EQ(SelectedRows(bankFrame), (std::vector<int>{0, 1}));
        }
        for (CVexalFrame* frame : {bankFrame, b}) {
            frame->RunCommand(cmd::kEditRedo);
        }
        ExpectLayout(bankFrame, c.bankA);
        ExpectLayout(b, c.bankB);
        ProcessEvents();
    }
}

// The usual path where the window manager takes Alt+drag: the drag enters its own window
// without Alt (nothing is taken out), and Alt is pressed only on the way to another bank
// window, which accepts a move. The source then removes the dragged rows itself, but only
// those that still hold what was dragged: a row changed while the drag ran stays.
TEST_F(BankExchangeTest, AMoveAcceptedElsewhereRemovesTheDraggedRowsThatStillHoldTheirPatches) {
    // With one of the two rows changed, the other is removed and the changed one ends up in row 0,
    // so both such cases expect the same layout: 1 + 62 + 1 = 64. With both changed nothing is
    // removed, and the source gets neither an undo step nor a modified flag.
    const struct {
        const char* what;
        std::vector<int> changedRows; // changed in the source while the drag is over the target
        std::vector<int> bankA;       // kChanged marks a changed row
        bool aModified;
    } cases[] = {
        {"nothing changed", {}, Join({Slots(2, 63), Empties(2)}), true},
        {"the second row changed", {1}, Join({{kChanged}, Slots(2, 63), Empties(1)}), true},
        {"the first row changed", {0}, Join({{kChanged}, Slots(2, 63), Empties(1)}), true},
        {"both rows changed", {0, 1}, Join({{kChanged, kChanged}, Slots(2, 63)}), false},
    };
    CVexalFrame* b = NewBankWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBanks(bankFrame, b);
        Activate(bankFrame);

        QWidget* listA = ViewOf(bankFrame).viewport();
        QWidget* listB = ViewOf(b).viewport();
        ScriptedDrag drag({{listA, RowPoint(bankFrame, 0), Qt::NoModifier,
                            [&] {
                                ExpectLayout(bankFrame, Slots(0, 63)); // nothing taken out
                            }},
                           {listB, RowPoint(b, 3), Qt::AltModifier, [&] {
                                // Changes the source directly while the drag is already over B.
                                // This edit adds no undo step and sets no modified flag, so what
                                // is checked below comes from the removal alone.
                                EditBank(DocOf(bankFrame), [&](PatchBank& bank) {
                                    for (const int row : c.changedRows) {
                                        Change(bank.records[row]);
                                    }
                                });
                            }}});
        DragRows0And1(bankFrame);

        ASSERT_EQ(drag.runs, 1);
        EXPECT_EQ(drag.result, Qt::MoveAction);
        // B gets the two factory patches in each case, even when their rows were changed
        // meanwhile, because the drag carries the bytes as they were when it started.
        ExpectLayout(b, Join({Empties(3), {0, 1}, Empties(59)}));
        ExpectLayout(bankFrame, c.bankA);
        EXPECT_EQ(DocOf(bankFrame).IsModified(), c.aModified);
        EXPECT_EQ(DocOf(bankFrame).UndoStack().count(), c.aModified ? 1 : 0);
        // The effect reports how the drop was accepted, not how many rows were removed; it is a
        // move even if both rows stayed.
        EXPECT_EQ(BankExchange(bankFrame).DragEffect(), Qt::MoveAction);
    }
}
