// Store to Bank through the whole application: a patch window's patch copied byte for byte into
// the chosen slot of an open bank window as one undo step there, the slot it came from offered
// first, and the patch window left a copy.

#include "tests/editor/editor_fixture.h"

#include "bank/vexal_doc.h"
#include "editor/store/store_to_bank_dialog.h"
#include "model/name_code.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTimer>
#include <QUndoStack>

#include <functional>

namespace {

// Drives the modal store dialog from a queued callback and compares the bank's records and both
// undo stacks before and after. Recorded builds the patches from a seeded pattern, so records with
// different seeds differ at each byte outside the name: with seed 1, byte 12 is (132 + 1) & 0x7F =
// 5. The name is encoded after the fill because it overwrites part of the pattern. BankWith puts
// such records into a new bank window, and Store runs the command while a test's own function
// answers the dialog.
PatchRecord Recorded(const std::string& name, int seed) {
    std::array<std::uint8_t, kPatchSize> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 11 + static_cast<std::size_t>(seed)) & 0x7F);
    }
    EncodeName(name, kPatchNameLength, bytes.data() + kPatchNameOffset);
    PatchRecord record;
    record.Load(bytes.data());
    return record;
}

class StoreToBankTest : public EditorTest {
protected:
    StoreToBankTest() : EditorTest(Services::Application) {}

    CVexalDoc* BankWith(const std::vector<std::pair<int, PatchRecord>>& filling) {
        auto* bank = App()->OpenBank();
        PatchBank filled = bank->Bank();
        for (const auto& [slot, record] : filling) {
            filled.At(slot) = record;
        }
        // The tests count on this leaving the undo stack empty: after one store they expect
        // exactly one step.
        bank->ReplaceBank(filled);
        return bank;
    }

    // Runs Store to Bank in frame with the dialog handled by answer.
    void Store(CEditD50Frame* frame, const std::function<void(StoreToBankDialog&)>& answer) {
        // Queued before the command runs, because the modal dialog blocks RunCommand until it is
        // closed; the callback fires in the dialog's own event loop. The assertion inside leaves
        // only the callback, not the test.
        QTimer::singleShot(0, [&answer] {
            auto* dialog = qobject_cast<StoreToBankDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
        ASSERT_TRUE(frame->RunCommand(cmd::kStoreToBank));
    }
};

TEST_F(StoreToBankTest, ThePatchGoesExactlyIntoTheSlotItCameFromAsOneUndoStep) {
    CVexalDoc* bank = BankWith({{5, Recorded("Origin", 1)}, {6, Recorded("Neighbour", 2)}});
    // A copy, not a reference, so it still holds the old records once the bank has changed.
    const std::vector<PatchRecord> before = bank->Bank().records;
    // Passing the bank along with its record is what lets the dialog offer slot 5 again.
    auto* patch = App()->OpenPatchFromRecord(bank->Bank().At(5), &bank->Bank());
    auto* frame = static_cast<CEditD50Frame*>(patch->Frame());
    // These two edits are the two steps expected on the patch's own stack after the store.
    patch->SetByte(kCutoff, 99);
    patch->SetText(kPatchName, 18, QStringLiteral("Edited"));

    QString offeredBank;
    int offeredSlot = -1;
    QString slotText;
    Store(frame, [&](StoreToBankDialog& dialog) {
        offeredBank = dialog.BankChoice()->currentText();
        offeredSlot = dialog.ChosenSlot();
        // The list shows what the bank holds now, so the name is still Origin although the patch
        // is already called Edited. Slot 5 counts from 0 and reads 16, as the D50 numbers patches
        // in groups of eight: 5 / 8 + 1 = 1, 5 % 8 + 1 = 6.
        slotText = dialog.SlotList()->item(5)->text();
        dialog.accept();
    });
    EXPECT_EQ(offeredBank, bank->Title());
    EXPECT_EQ(offeredSlot, 5);
    EXPECT_EQ(slotText, QStringLiteral("16  Origin"));

    EXPECT_EQ(bank->Bank().At(5).data, patch->Bytes());
    EXPECT_FALSE(bank->Bank().At(5).empty);
    for (int slot = 0; slot < bank->Bank().Count(); ++slot) {
        if (slot != 5) {
            EXPECT_EQ(bank->Bank().At(slot).data, before[static_cast<std::size_t>(slot)].data)
                << slot;
        }
    }
    EXPECT_EQ(bank->UndoStack().count(), 1);
    EXPECT_EQ(bank->UndoStack().undoText(), QStringLiteral("Store to Bank"));
    EXPECT_TRUE(bank->IsModified());
    EXPECT_EQ(frame->MessageText(), QStringLiteral("Stored in %1, slot 16").arg(bank->Title()));
    // The patch stays a copy: its own steps and state are untouched.
    EXPECT_EQ(patch->UndoStack().count(), 2);
    EXPECT_TRUE(patch->IsModified());

    bank->UndoStack().undo();
    EXPECT_EQ(bank->Bank().At(5).data, before[5].data);
    // Edits after the store stay in the window.
    patch->SetByte(kCutoff, 3);
    // Redo has to bring back the bytes as they were stored, 99, and not read the window again,
    // where the cutoff is now 3.
    bank->UndoStack().redo();
    EXPECT_EQ(bank->Bank().At(5).data[kCutoff], 99);
}

TEST_F(StoreToBankTest, APatchOfNoBankOffersTheFirstEmptySlotAndAnyOpenBank) {
    CVexalDoc* first = BankWith({{0, Recorded("One", 3)}, {1, Recorded("Two", 4)}});
    CVexalDoc* second = BankWith({});
    auto* patch = App()->OpenPatchFromRecord(Recorded("Loose", 5));
    auto* frame = static_cast<CEditD50Frame*>(patch->Frame());
    int offeredSlot = -1;
    Store(frame, [&](StoreToBankDialog& dialog) {
        offeredSlot = dialog.ChosenSlot();
        EXPECT_EQ(dialog.BankChoice()->count(), 2);
        // The bank is chosen before the row, so that row 63 is picked for the second bank and not
        // for the one first offered.
        dialog.BankChoice()->setCurrentIndex(1);
        dialog.SlotList()->setCurrentRow(63);
        dialog.accept();
    });
    // Slots 0 and 1 are filled, so the first empty one is 2.
    EXPECT_EQ(offeredSlot, 2);
    EXPECT_EQ(second->Bank().At(63).data, patch->Bytes());
    EXPECT_EQ(first->UndoStack().count(), 0);
    EXPECT_EQ(second->UndoStack().count(), 1);

    // Cancelled: nothing changes anywhere.
    Store(frame, [](StoreToBankDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(second->UndoStack().count(), 1);
    EXPECT_EQ(first->UndoStack().count(), 0);
}

TEST_F(StoreToBankTest, WithoutABankWindowTheCommandIsDisabled) {
    auto* frame = static_cast<CEditD50Frame*>(App()->OpenPatch()->Frame());
    EXPECT_FALSE(frame->IsCommandEnabled(cmd::kStoreToBank));
    auto* bank = App()->OpenBank();
    EXPECT_TRUE(frame->IsCommandEnabled(cmd::kStoreToBank));
    delete bank->Frame();
    // The command follows the open bank windows, so the pending work of the deletion is run before
    // it is asked again.
    ProcessEvents();
    EXPECT_FALSE(frame->IsCommandEnabled(cmd::kStoreToBank));
}

} // namespace
