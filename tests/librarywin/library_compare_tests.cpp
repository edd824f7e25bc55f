// Compare Patches in the Library window: two selected sounds side by side, from its Edit menu.

#include "tests/library/library_fixture.h"
#include "tests/librarywin/library_window_fixture.h"

#include "exchange/patch_compare_dialog.h"
#include "library/library_adder.h"
#include "librarywin/library_table_view.h"
#include "model/name_code.h"

#include <QTreeWidget>

TEST_F(LibraryWindowTest, CompareListsWhatDiffersBetweenTwoSelectedSounds) {
    const d50::PatchData first = NamedPatch("FIRST");
    d50::PatchData second = first;
    EncodeName("SECOND", kPatchNameLength, second.data() + kPatchNameOffset);
    const int cutoff = first[kUpperPartial2 + 13];
    second[kUpperPartial2 + 13] = static_cast<std::uint8_t>(cutoff == 50 ? 60 : 50);
    {
        Library library(DbPath());
        AddBankPatches(library, "seed", {first, second});
    }
    OpenWindow();
    ASSERT_EQ(Names(), (QStringList{QStringLiteral("FIRST"), QStringLiteral("SECOND")}));
    QAction* compare = MenuAction(*window, QStringLiteral("Co&mpare Patches..."));
    ASSERT_NE(compare, nullptr);

    SelectTableRows({1});
    EXPECT_FALSE(window->CanCompareSelection());
    compare->trigger();
    EXPECT_EQ(window->findChild<PatchCompareDialog*>(), nullptr);

    SelectTableRows({1, 0});
    ASSERT_TRUE(window->CanCompareSelection());
    compare->trigger();
    auto* dialog = window->findChild<PatchCompareDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Compare FIRST with SECOND"));
    EXPECT_EQ(dialog->Summary(), QStringLiteral("2 parameters differ."));
    const QTreeWidget& table = *dialog->Table();
    ASSERT_EQ(table.topLevelItemCount(), 2);
    EXPECT_EQ(table.topLevelItem(0)->text(PatchCompareDialog::kPathColumn),
              QStringLiteral("Upper Partial 2 > TVF > Cutoff Frequency"));
    EXPECT_EQ(table.topLevelItem(0)->text(PatchCompareDialog::kColumnA), QString::number(cutoff));
    EXPECT_EQ(table.topLevelItem(0)->text(PatchCompareDialog::kColumnB),
              QString::number(second[kUpperPartial2 + 13]));
    EXPECT_EQ(table.topLevelItem(1)->text(PatchCompareDialog::kPathColumn),
              QStringLiteral("Patch > Name"));
    EXPECT_EQ(table.topLevelItem(1)->text(PatchCompareDialog::kColumnA), QStringLiteral("FIRST"));
    EXPECT_EQ(table.topLevelItem(1)->text(PatchCompareDialog::kColumnB), QStringLiteral("SECOND"));
}
