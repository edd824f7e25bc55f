// Compare Patches in a bank window: enabled for exactly two selected slots, and its window lists
// what differs between them, path by path, with nothing else.

#include "tests/exchange/exchange_fixture.h"

#include "exchange/patch_compare_dialog.h"
#include "model/name_code.h"
#include "resources/resource_ids.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTreeWidget>

#include <array>

namespace {

void Name(PatchRecord& record, const char* name) {
    d50::PatchData bytes = record.data;
    EncodeName(name, kPatchNameLength, bytes.data() + kPatchNameOffset);
    record.Load(bytes.data());
}

QStringList RowTexts(const QTreeWidget& table, int row) {
    const QTreeWidgetItem* item = table.topLevelItem(row);
    return {item->text(PatchCompareDialog::kPathColumn), item->text(PatchCompareDialog::kColumnA),
            item->text(PatchCompareDialog::kColumnB)};
}

} // namespace

class ComparePatchesTest : public ExchangeTest {
protected:
    // Selects rows and runs Compare Patches; the window it opened, nullptr for none.
    PatchCompareDialog* Compare(std::vector<int> rows) {
        SelectRows(bankFrame, std::move(rows));
        ProcessEvents();
        const QList<PatchCompareDialog*> before = bankFrame->findChildren<PatchCompareDialog*>();
        if (!bankFrame->RunCommand(cmd::kComparePatches)) {
            return nullptr;
        }
        for (PatchCompareDialog* dialog : bankFrame->findChildren<PatchCompareDialog*>()) {
            if (!before.contains(dialog)) {
                return dialog;
            }
        }
        return nullptr;
    }
};

TEST_F(ComparePatchesTest, TwoSelectedSlotsShowWhatDiffersBetweenThem) {
    EditBank(DocOf(bankFrame), [](PatchBank& bank) {
        Name(bank.At(0), "Slow Rotor");
        bank.At(2) = bank.At(0);
        bank.At(2).data[kUpperPartial1 + 13] = 50; // Cutoff Frequency
        bank.At(2).data[kUpperPartial1 + 60] = 9;  // a byte the D50 ignores
        bank.At(5) = bank.At(0);
        Name(bank.At(5), "Fast Rotor");
    });
    ProcessEvents();
    const auto enabled = [this] { return bankFrame->Action(cmd::kComparePatches)->isEnabled(); };
    EXPECT_EQ(bankFrame->Action(cmd::kComparePatches)->text(),
              QStringLiteral("Co&mpare Patches..."));

    SelectRows(bankFrame, {2});
    ProcessEvents();
    EXPECT_FALSE(enabled());
    SelectRows(bankFrame, {2, 0, 5});
    ProcessEvents();
    EXPECT_FALSE(enabled());
    SelectRows(bankFrame, {2, 0});
    ProcessEvents();
    EXPECT_TRUE(enabled());
    PatchCompareDialog* dialog = Compare({2, 0});
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Compare 11 Slow Rotor with 13 Slow Rotor"));
    EXPECT_EQ(dialog->Summary(), QStringLiteral("1 parameter differs."));
    const QTreeWidget& table = *dialog->Table();
    ASSERT_EQ(table.topLevelItemCount(), 1);
    EXPECT_EQ(RowTexts(table, 0),
              (QStringList{QStringLiteral("Upper Partial 1 > TVF > Cutoff Frequency"),
                           QStringLiteral("0"), QStringLiteral("50")}));
    // Closed, it goes.
    const QPointer<PatchCompareDialog> closed = dialog;
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());

    dialog = Compare({5, 0});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Summary(), QStringLiteral("Only names differ."));
    ASSERT_EQ(dialog->Table()->topLevelItemCount(), 1);
    EXPECT_EQ(RowTexts(*dialog->Table(), 0),
              (QStringList{QStringLiteral("Patch > Name"), QStringLiteral("Slow Rotor"),
                           QStringLiteral("Fast Rotor")}));
    dialog->close();

    // Two empty slots are the same.
    dialog = Compare({40, 41});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Summary(), QStringLiteral("The patches are identical."));
    EXPECT_TRUE(dialog->Table()->isHidden());
}
