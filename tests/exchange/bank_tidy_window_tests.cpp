// Sort and Rename in a bank window: each one undo step, only the order of whole patches or the
// bytes of their names changed, every other byte kept.

#include "tests/exchange/exchange_fixture.h"

#include "bank/bank_tidy.h"
#include "bank/library_sort_keys.h"
#include "bank/rename_dialog.h"
#include "library/library_access.h"
#include "library/library_adder.h"
#include "library/sound_catalogue.h"
#include "model/factory_dump.h"
#include "model/name_code.h"
#include "resources/resource_ids.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <span>
#include <vector>

namespace {

using SlotBytes = std::array<std::uint8_t, kPatchSize>;

// Copies the data of each record in slot order, so a snapshot taken before a command stays as it
// was while the bank changes. Comparing two snapshots directly checks both content and position;
// the sort test orders them first to check the content alone.
std::vector<SlotBytes> BankBytes(const PatchBank& bank) {
    std::vector<SlotBytes> patches;
    for (const PatchRecord& record : bank.records) {
        patches.push_back(record.data);
    }
    return patches;
}

// Entry i of the result belongs to rows[i], not to slot i. Padding is trimmed off, and a slot
// without a patch gives "", as the sort by category and rating expects at its end.
std::vector<std::string> SlotNames(const PatchBank& bank, const std::vector<int>& rows) {
    std::vector<std::string> names;
    for (const int row : rows) {
        names.push_back(TrimmedName(bank.At(row).PatchName()));
    }
    return names;
}

// The end is exclusive: SlotRange(0, 6) gives rows 0 to 5. It is empty when from is not below to.
std::vector<int> SlotRange(int from, int to) {
    std::vector<int> rows;
    for (int row = from; row < to; ++row) {
        rows.push_back(row);
    }
    return rows;
}

// A patch whose bytes all hold fill except those of the name. Giving each record its own fill
// makes the records differ beyond their names.
PatchRecord NamedRecord(const std::string& name, std::uint8_t fill) {
    SlotBytes bytes{};
    // The fill has to come before the name, or it would overwrite the encoded characters.
    bytes.fill(fill);
    EncodeName(name, kPatchNameLength, bytes.data() + kPatchNameOffset);
    PatchRecord record;
    record.Load(bytes.data());
    return record;
}

} // namespace

class BankTidyTest : public ExchangeTest {
protected:
    // Goes through a real file so that the document starts out unmodified; the sort test relies on
    // this when it expects Undo to clear the modified flag.
    CVexalFrame* OpenFactoryBank() {
        const std::span<const std::uint8_t> dump = BuiltInFactoryDump();
        CVexalFrame* frame = BankWindowTest::NewBankWindow(WriteFile(
            QStringLiteral("factory.d50"), QByteArray(reinterpret_cast<const char*>(dump.data()),
                                                      static_cast<qsizetype>(dump.size()))));
        Activate(frame);
        return frame;
    }

    // The commands are refreshed before the text is read, so it names the latest step and not the
    // one from an earlier refresh.
    static QString UndoText(CVexalFrame* frame) {
        frame->UpdateCommandUI();
        return frame->Action(cmd::kEditUndo)->text();
    }
};

TEST_F(BankTidyTest, SortByNameIsOneStepThatOnlyReordersWholePatches) {
    CVexalFrame* frame = OpenFactoryBank();
    CVexalDoc& document = DocOf(frame);
    const std::vector<SlotBytes> before = BankBytes(document.Bank());

    ASSERT_TRUE(frame->RunCommand(cmd::kSortByName));
    EXPECT_EQ(UndoText(frame), QStringLiteral("&Undo Sort by Name\tCtrl+Z"));
    const std::vector<std::string> names = SlotNames(document.Bank(), SlotRange(0, 64));
    // The comparison ignores case. Its arguments are taken by value because they are lowered in
    // place. Patches with equal names may stand next to each other in either order.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](std::string a, std::string b) {
        std::transform(a.begin(), a.end(), a.begin(), ::tolower);
        std::transform(b.begin(), b.end(), b.begin(), ::tolower);
        return a < b;
    }));
    std::vector<SlotBytes> sortedBytes = BankBytes(document.Bank());
    // Without this check a sort that did nothing would pass the byte comparison below.
    ASSERT_NE(sortedBytes, before);
    std::vector<SlotBytes> original = before;
    // Putting both lists in byte order removes the slot positions from the comparison, while a
    // patch that was lost, doubled or altered still makes the lists differ.
    std::sort(sortedBytes.begin(), sortedBytes.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(sortedBytes, original); // the same 64 patches, byte for byte

    ASSERT_TRUE(frame->RunCommand(cmd::kEditUndo));
    EXPECT_EQ(BankBytes(document.Bank()), before);
    EXPECT_FALSE(document.IsModified());
    ASSERT_TRUE(frame->RunCommand(cmd::kEditRedo));
    EXPECT_EQ(SlotNames(document.Bank(), SlotRange(0, 64)), names);
}

TEST_F(BankTidyTest, SortOfASelectionMovesOnlyItsRowsAndKeepsThemSelected) {
    CVexalFrame* frame = OpenFactoryBank();
    CVexalDoc& document = DocOf(frame);
    const std::vector<SlotBytes> before = BankBytes(document.Bank());
    // Single rows and an adjacent pair, with gaps between them, so that a sort running over the
    // whole span from 2 to 31 would disturb rows checked below.
    const std::vector<int> rows{2, 5, 9, 30, 31};
    std::vector<std::string> expected = SlotNames(document.Bank(), rows);

    SelectRows(frame, rows);
    ASSERT_TRUE(frame->RunCommand(cmd::kSortByName));
    std::vector<std::string> names = SlotNames(document.Bank(), rows);
    // Both lists are brought into the same order, so this compares which names occupy the five
    // rows, not how they are arranged.
    std::sort(expected.begin(), expected.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    const std::vector<SlotBytes> after = BankBytes(document.Bank());
    for (int row = 0; row < 64; ++row) {
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
            EXPECT_EQ(after[static_cast<std::size_t>(row)], before[static_cast<std::size_t>(row)])
                << row;
        }
    }
    // The selection stays with the row numbers, although the patches in those rows may have
    // changed places.
    EXPECT_EQ(SelectedRows(frame), rows);
}

// Categories as the library guesses them, the sounds without one after the others; ratings as
// the program gives them, highest first; ties by name; empty slots last.
TEST_F(BankTidyTest, SortByCategoryAndByRatingFollowTheGivenKeys) {
    CVexalFrame* frame = NewBankWindow();
    CVexalDoc& document = DocOf(frame);
    // Slot 3 stays empty between filled ones, so both sorts have to close a gap as well as order
    // the names.
    std::vector<PatchRecord> records(64);
    records[0] = NamedRecord("Warm PAD", 1);
    records[1] = NamedRecord("ZZ Odd", 2);
    records[2] = NamedRecord("Fretless BASS", 3);
    records[4] = NamedRecord("Soft Pad", 4);
    records[5] = NamedRecord("Slap BASS", 5);
    document.ReplaceRecords(records);
    // Slap BASS and Soft Pad tie at 5 and fall back to their names. Warm PAD and Fretless BASS get
    // no rating and so belong behind ZZ Odd with its 3.
    sortKeys.byName = {{"Slap BASS", 5}, {"ZZ Odd", 3}, {"Soft Pad", 5}};

    ASSERT_TRUE(frame->RunCommand(cmd::kSortByCategory));
    EXPECT_EQ(SlotNames(document.Bank(), SlotRange(0, 6)),
              (std::vector<std::string>{"Fretless BASS", "Slap BASS", "Soft Pad", "Warm PAD",
                                        "ZZ Odd", ""}));
    ASSERT_TRUE(frame->RunCommand(cmd::kSortByRating));
    EXPECT_EQ(UndoText(frame), QStringLiteral("&Undo Sort by Rating\tCtrl+Z"));
    EXPECT_EQ(SlotNames(document.Bank(), SlotRange(0, 6)),
              (std::vector<std::string>{"Slap BASS", "Soft Pad", "ZZ Odd", "Fretless BASS",
                                        "Warm PAD", ""}));
    // Already in order: nothing to undo beyond the two sorts.
    ASSERT_TRUE(frame->RunCommand(cmd::kSortByRating));
    // One Undo must lead from the rating order to the category order. If the repeated sort had
    // added a step of its own, this Undo would only take back that one and the rating order would
    // remain.
    ASSERT_TRUE(frame->RunCommand(cmd::kEditUndo));
    EXPECT_EQ(SlotNames(document.Bank(), SlotRange(0, 6)),
              (std::vector<std::string>{"Fretless BASS", "Slap BASS", "Soft Pad", "Warm PAD",
                                        "ZZ Odd", ""}));
}

TEST_F(BankTidyTest, RenameChangesOnlyTheNameBytesOfTheSelectedPatchesInOneStep) {
    CVexalFrame* frame = OpenFactoryBank();
    CVexalDoc& document = DocOf(frame);
    const std::vector<SlotBytes> before = BankBytes(document.Bank());
    const std::vector<int> rows{1, 3, 4};
    const std::vector<std::string> old = SlotNames(document.Bank(), rows);

    SelectRows(frame, rows);
    // Queued before the command runs, because the modal dialog keeps RunCommand from returning
    // until it is closed. The callback fires in the dialog's event loop, fills in the fields and
    // accepts.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<RenameDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->ReplaceField()->setText(QStringLiteral("Gig ##"));
        dialog->NumberBox()->setChecked(true);
        dialog->FirstNumberBox()->setValue(7);
        dialog->accept();
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kRenamePatches));
    // Numbers count the selected patches, not the slots: rows 1, 3 and 4 get 7, 8 and 9. The two
    // '#' marks pad each to two digits.
    EXPECT_EQ(SlotNames(document.Bank(), rows),
              (std::vector<std::string>{"Gig 07", "Gig 08", "Gig 09"}));
    EXPECT_EQ(UndoText(frame), QStringLiteral("&Undo Rename\tCtrl+Z"));
    const std::vector<SlotBytes> after = BankBytes(document.Bank());
    for (std::size_t row = 0; row < after.size(); ++row) {
        for (std::size_t at = 0; at < kPatchSize; ++at) {
            // A byte may differ only if it lies in the name field and its row was selected. The
            // name field of other rows and the sound bytes of the renamed rows are both still
            // compared.
            const bool name = at >= kPatchNameOffset && at < kPatchNameOffset + kPatchNameLength;
            const bool renamed = std::find(rows.begin(), rows.end(), row) != rows.end();
            if (!(name && renamed)) {
                ASSERT_EQ(after[row][at], before[row][at]) << row << " byte " << at;
            }
        }
    }
    ASSERT_TRUE(frame->RunCommand(cmd::kEditUndo));
    EXPECT_EQ(BankBytes(document.Bank()), before);
    EXPECT_EQ(SlotNames(document.Bank(), rows), old);
}

TEST_F(BankTidyTest, RenameRefusesCharactersTheNamesLackAndSaysWhich) {
    // Built directly and never shown modally, so the fields and the verdict can be checked without
    // an event loop.
    RenameDialog dialog({"BRASS 1", "BRASS 2"}, nullptr);
    dialog.FindField()->setText(QStringLiteral("BRASS"));
    dialog.ReplaceField()->setText(QStringLiteral("Horn_\u00e4#"));
    // Numbering is still off here, so '#' counts as an ordinary character and is refused along
    // with the other two.
    EXPECT_FALSE(dialog.CanAccept());
    EXPECT_TRUE(dialog.Problem()->text().contains(QStringLiteral("no \"_\", \"\u00e4\" or \"#\":")))
        << dialog.Problem()->text().toStdString();
    // With numbering on, '#' is the number's place, not a character.
    dialog.NumberBox()->setChecked(true);
    dialog.ReplaceField()->setText(QStringLiteral("Horn-#"));
    EXPECT_TRUE(dialog.CanAccept());
    EXPECT_TRUE(dialog.Problem()->text().isEmpty());
}

// The program's keys: the library's category for a sound it holds (the user's own here), the
// guess for one it lacks, and the guess for all when there is no library; the musician's rating
// of a sound it holds, none for the rest.
TEST_F(BankTidyTest, TheLibrarysCategoriesComeBeforeGuesses) {
    const std::vector<PatchRecord> records{NamedRecord("Slap BASS", 5), NamedRecord("Soft Pad", 4)};
    // Points into a folder that was not created, which stands for a user without a library. Asking
    // for categories must not bring the library into being, as the Exists check confirms.
    LibraryAccess missing(FilePath(QStringLiteral("none/library.sqlite")).toStdString());
    EXPECT_EQ(LibrarySortKeys(missing).Categories(records),
              (std::vector<std::string>{"bass", "pad"}));
    EXPECT_FALSE(missing.Exists());

    LibraryAccess access(FilePath(QStringLiteral("library.sqlite")).toStdString());
    {
        // The block releases the statement and then the library, in reverse order of declaration,
        // before the keys are read through the same access.
        const std::unique_ptr<Library> library = access.Open();
        // Only Slap BASS is added; Soft Pad remains the sound that the library lacks.
        AddUnsavedBankPatches(*library, "bank", std::chrono::system_clock::now(),
                              {records[0].data});
        SqliteStatement id(library->Connection().Handle(), "SELECT id FROM sounds");
        ASSERT_TRUE(id.Step());
        // Differs on purpose from the guess "bass", so the result shows which of the two sources
        // was used.
        library->SetCategory(id.Int(0), "slaps");
        SoundCatalogue(*library).SetRating({id.Int(0)}, 4);
    }
    EXPECT_EQ(LibrarySortKeys(access).Categories(records),
              (std::vector<std::string>{"slaps", "pad"}));
    // 0 stands for no rating, both for a sound the library lacks and, below, for all sounds when
    // there is no library.
    EXPECT_EQ(LibrarySortKeys(access).Ratings(records), (std::vector<int>{4, 0}));
    EXPECT_EQ(LibrarySortKeys(missing).Ratings(records), (std::vector<int>{0, 0}));
}

// A rule holds the text to find, its replacement and the first number, with nullopt for no
// numbering. Every occurrence is replaced, and an empty search text replaces the whole name.
// Numbering fills the '#' marks, padded to their count, or is appended after a space when there
// are none.
TEST(BankTidyRules, RenamedNames) {
    const struct {
        const char* name;
        RenameRule rule;
        // Position among the renamed patches, added to the first number: first number 1 at index 2
        // gives "Lead 3".
        int index;
        const char* expected;
    } cases[] = {
        {"BRASS 1   ", {"BRASS", "Horn", std::nullopt}, 0, "Horn 1"},
        {"A-B-A", {"A", "XY", std::nullopt}, 0, "XY-B-XY"},
        {"Pad", {"", "Lead", std::nullopt}, 0, "Lead"},
        {"Pad", {"", "Lead #", 1}, 2, "Lead 3"},
        {"Pad", {"", "Lead ###", 9}, 0, "Lead 009"},
        {"Pad", {"", "Lead", 10}, 0, "Lead 10"},
        {"Pad", {"zz", "yy", std::nullopt}, 0, "Pad"},
        {"Pad", {"Pad", "", 1}, 0, "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RenamedName(c.name, c.rule, c.index), c.expected) << c.name << " " << c.expected;
    }
    // Each lacking character is listed once, in order of first appearance, although '_' occurs
    // three times. Letters, digits, '-' and the space are accepted.
    EXPECT_EQ(LackingNameCharacters("Ab-9 0_.__"), "_.");
}
