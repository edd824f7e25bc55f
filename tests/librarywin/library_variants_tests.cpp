// Show Variants in the Library window: groups of sounds that differ in a few parameters, each
// under its most common member, with what differs; a member chosen there is chosen in the table.

#include "tests/library/library_fixture.h"
#include "tests/librarywin/library_window_fixture.h"

#include "library/library_adder.h"
#include "librarywin/library_table_view.h"
#include "librarywin/variants_dialog.h"
#include "model/name_code.h"
#include "model/patch_record.h"

#include <QTreeWidget>

namespace {

d50::PatchData Variant(d50::PatchData patch, const char* name,
                       const std::vector<std::size_t>& changed) {
    EncodeName(name, kPatchNameLength, patch.data() + kPatchNameOffset);
    // Cutoff (0..100) and resonance (0..30) alike take 10 or 20.
    for (const std::size_t offset : changed) {
        patch[offset] = static_cast<std::uint8_t>(patch[offset] == 10 ? 20 : 10);
    }
    return patch;
}

constexpr std::size_t kCutoff = 13;
constexpr std::size_t kResonance = 14;

} // namespace

TEST_F(LibraryWindowTest, ShowVariantsGroupsNearSoundsUnderTheMostCommonWithWhatDiffers) {
    d50::PatchData head = NamedPatch("HEAD");
    head[kUpperPartial2 + kCutoff] = 10;
    const d50::PatchData oneStep = Variant(head, "ONE STEP", {kUpperPartial2 + kCutoff});
    const d50::PatchData three =
        Variant(head, "THREE",
                {kUpperPartial1 + kCutoff, kLowerPartial1 + kCutoff, kLowerPartial2 + kCutoff});
    // Four from the head and more from the others: no variant of any.
    const d50::PatchData four = Variant(head, "FOUR",
                                        {kUpperPartial1 + kResonance, kUpperPartial2 + kResonance,
                                         kLowerPartial1 + kResonance, kLowerPartial2 + kResonance});
    const d50::PatchData pairA = NamedPatch("PAIR A");
    const d50::PatchData pairB = Variant(pairA, "PAIR B", {});
    {
        Library library(DbPath());
        // The head is added after one of its variants but held by two sources.
        AddBankPatches(library, "first", {oneStep, pairA, NamedPatch("FAR"), four});
        AddBankPatches(library, "second", {head, three, pairB, head});
    }
    OpenWindow();
    QAction* show = MenuAction(*window, QStringLiteral("Show &Variants..."));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+V")));
    show->trigger();
    auto* dialog = window->findChild<VariantsDialog*>();
    ASSERT_NE(dialog, nullptr);

    const QTreeWidget& tree = *dialog->Tree();
    const auto text = [](const QTreeWidgetItem* item, int column) {
        return item->text(column).toStdString();
    };
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    const QTreeWidgetItem* pairs = tree.topLevelItem(0); // its head was added first
    EXPECT_EQ(text(pairs, VariantsDialog::kNameColumn), "PAIR A");
    ASSERT_EQ(pairs->childCount(), 1);
    EXPECT_EQ(text(pairs->child(0), VariantsDialog::kNameColumn), "PAIR B");
    EXPECT_EQ(text(pairs->child(0), VariantsDialog::kDifferencesColumn),
              "Patch > Name: PAIR A \u2192 PAIR B");

    const QTreeWidgetItem* heads = tree.topLevelItem(1);
    EXPECT_EQ(text(heads, VariantsDialog::kNameColumn), "HEAD");
    EXPECT_EQ(text(heads, VariantsDialog::kSourcesColumn), "2");
    ASSERT_EQ(heads->childCount(), 2);
    EXPECT_EQ(text(heads->child(0), VariantsDialog::kNameColumn), "ONE STEP");
    EXPECT_EQ(text(heads->child(0), VariantsDialog::kDifferencesColumn),
              "Upper Partial 2 > TVF > Cutoff Frequency: 10 \u2192 20; Patch > Name: HEAD \u2192 "
              "ONE STEP");
    EXPECT_EQ(text(heads->child(1), VariantsDialog::kNameColumn), "THREE");
    EXPECT_EQ(dialog->Groups()[1].members[1].differences.size(), 4u); // three and the name

    // Chosen there, chosen in the table among its group; activated, opened.
    dialog->Tree()->setCurrentItem(heads->child(1));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("HEAD"), QStringLiteral("ONE STEP"),
                                    QStringLiteral("THREE")}));
    EXPECT_EQ(window->Table()->currentIndex().row(), 2);
    emit dialog->Tree()->itemActivated(heads->child(0), 0);
    ASSERT_EQ(opener.patchesFromSlots.size(), 1u);
    EXPECT_EQ(Bytes(opener.patchesFromSlots.back()), Bytes(oneStep));
    window->BackToSearch();
    EXPECT_EQ(Names().size(), 7);
}
