// Where a sound lives, through the Library window: the Source column, the details pane beside
// the table (every file and slot, the structures, the nearest sound, the envelope graphs), and
// the window's size, columns and pane kept for the next window.

#include "tests/librarywin/library_window_fixture.h"

#include "envelope/envelope_picture.h"
#include "library/library_adder.h"
#include "librarywin/library_table_model.h"
#include "librarywin/library_table_view.h"
#include "librarywin/sound_details_pane.h"
#include "librarywin/sound_source_text.h"
#include "model/patch_record.h"
#include "settings/settings.h"
#include "tests/library/library_fixture.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>

namespace {

// In a tone's common block: the structure and the pitch envelope's first time.
constexpr std::size_t kStructureAt = 10;
constexpr std::size_t kPitchTime1At = 13;

d50::PatchData SoundWith(const std::string& name, std::uint8_t upperStructure,
                         std::uint8_t lowerStructure, std::uint8_t pitchTime) {
    d50::PatchData patch = NamedPatch(name);
    patch[kUpperCommon + kStructureAt] = upperStructure;
    patch[kLowerCommon + kStructureAt] = lowerStructure;
    patch[kUpperCommon + kPitchTime1At] = pitchTime;
    return patch;
}

QStringList ListTexts(const QListWidget* list, int role) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        texts.append(list->item(row)->data(role).toString());
    }
    return texts;
}

class LibraryDetailsTest : public LibraryWindowTest {
protected:
    void SelectRow(int row) {
        SelectTableRows({row});
        ProcessEvents();
    }
    QString SourceCell(int row) const {
        return window->Model()->index(row, LibraryTableModel::SourceColumn).data().toString();
    }
};

TEST(SoundSourceText, FileNameWithSlotOrPlace) {
    EXPECT_EQ(SoundSourceText("/banks/PN-D50-00.syx", 3, std::nullopt), "PN-D50-00.syx 14");
    EXPECT_EQ(SoundSourceText("/banks/PN-D50-00.syx", 63, std::nullopt), "PN-D50-00.syx 88");
    EXPECT_EQ(SoundSourceText("/sent/Pads.syx", std::nullopt, 2), "Pads.syx #3");
    EXPECT_EQ(SoundSourceText("/one/Rotor.p50", std::nullopt, std::nullopt), "Rotor.p50");
}

TEST_F(LibraryDetailsTest, SourceColumnAndPaneShowEveryFileAndSlotOfASound) {
    const d50::PatchData rotor = SoundWith("SLOW ROTOR", 4, 0, 0);
    const d50::PatchData pad = SoundWith("WARM PAD", 1, 6, 50);
    {
        Library library(DbPath());
        // The second file in path order is added first: the column shows the first by path,
        // whatever blanks the path holds.
        AddBankPatches(library, "/banks/B-Bank.syx", {pad, rotor});
        AddBankPatches(library, "/a banks/A-Bank.syx", {rotor});
    }
    OpenWindow();
    ASSERT_EQ(Names(), (QStringList{"WARM PAD", "SLOW ROTOR"}));
    EXPECT_EQ(SourceCell(0), "B-Bank.syx 11");
    EXPECT_EQ(SourceCell(1), "A-Bank.syx 11");
    EXPECT_EQ(
        window->Model()->headerData(LibraryTableModel::SourceColumn, Qt::Horizontal).toString(),
        "Source");

    SoundDetailsPane* pane = window->DetailsPane();
    ASSERT_TRUE(window->IsDetailsShown());
    SelectRow(1);
    EXPECT_EQ(pane->NameLabel()->text(), "SLOW ROTOR");
    EXPECT_EQ(ListTexts(pane->SourceList(), Qt::DisplayRole),
              (QStringList{"A-Bank.syx 11", "B-Bank.syx 12"}));
    EXPECT_EQ(ListTexts(pane->SourceList(), Qt::ToolTipRole),
              (QStringList{"/a banks/A-Bank.syx", "/banks/B-Bank.syx"}));
    EXPECT_EQ(pane->StructureLabel(0)->text(), "U-Tone Structure No. [5]");
    EXPECT_EQ(pane->StructureLabel(1)->text(), "L-Tone Structure No. [1]");

    SelectRow(0);
    EXPECT_EQ(ListTexts(pane->SourceList(), Qt::DisplayRole), QStringList{"B-Bank.syx 11"});
    EXPECT_EQ(pane->StructureLabel(0)->text(), "U-Tone Structure No. [2]");
    EXPECT_EQ(pane->StructureLabel(1)->text(), "L-Tone Structure No. [7]");
}

TEST_F(LibraryDetailsTest, PaneNamesTheNearestSoundAndWhereItLives) {
    const d50::PatchData rotor = SoundWith("SLOW ROTOR", 4, 0, 10);
    {
        Library library(DbPath());
        AddBankPatches(library, "/banks/Mine.syx", {rotor, SoundWith("FAR AWAY", 0, 6, 50)});
        // The same parameters under another name: nothing differs but the name.
        AddBankPatches(library, "/banks/PN-D50-00.syx",
                       {NamedPatch("FILLER"), NamedPatch("FILLER 2"), NamedPatch("FILLER 3"),
                        Renamed(rotor, "ROTOR COPY")});
    }
    OpenWindow();
    ASSERT_EQ(Names().first(), "SLOW ROTOR");
    SelectRow(0);
    EXPECT_EQ(window->DetailsPane()->NearestLabel()->text(),
              "100 % like ROTOR COPY in PN-D50-00.syx 14");
}

TEST_F(LibraryDetailsTest, PaneDrawsTheSelectedSoundsEnvelopes) {
    {
        Library library(DbPath());
        AddBankPatches(library, "/banks/Two.syx",
                       {SoundWith("QUICK", 0, 0, 0), SoundWith("SLOW", 0, 0, 50)});
    }
    OpenWindow();
    const auto& graphs = window->DetailsPane()->Graphs();
    const QStringList titles = {"U-Tone P-ENV",         "U-Tone Partial 1 TVF",
                                "U-Tone Partial 1 TVA", "U-Tone Partial 2 TVF",
                                "U-Tone Partial 2 TVA", "L-Tone P-ENV",
                                "L-Tone Partial 1 TVF", "L-Tone Partial 1 TVA",
                                "L-Tone Partial 2 TVF", "L-Tone Partial 2 TVA"};
    SelectRow(0);
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        EXPECT_EQ(graphs[i]->Title(), titles[static_cast<qsizetype>(i)]);
        EXPECT_TRUE(graphs[i]->isVisibleTo(window.get())) << i;
        EXPECT_EQ(graphs[i]->focusPolicy(), Qt::NoFocus) << i; // looked at, never shaped
    }
    // The upper pitch envelope's first point lies as far to the right as its time.
    EnvelopePicture* pitch = graphs[0];
    const double quick = pitch->PointPosition(1).x();
    SelectRow(1);
    const double slow = pitch->PointPosition(1).x();
    EXPECT_GT(slow, quick + 10);
    SelectRow(0);
    EXPECT_DOUBLE_EQ(pitch->PointPosition(1).x(), quick);

    // A search that finds nothing leaves no sound to show.
    Type(QStringLiteral("zzzz"));
    ProcessEvents();
    EXPECT_EQ(window->DetailsPane()->NameLabel()->text(), "No sound selected");
    EXPECT_FALSE(graphs[0]->isVisibleTo(window.get()));
}

TEST_F(LibraryDetailsTest, NextWindowKeepsSizeColumnsAndPane) {
    Seed({{"WARM PAD"}, {"BRASS STAB"}});
    OpenWindow();
    window->resize(900, 600);
    QHeaderView* header = window->Table()->horizontalHeader();
    header->resizeSection(LibraryTableModel::SourceColumn, 210);
    header->moveSection(header->visualIndex(LibraryTableModel::SourceColumn), 1);
    window->resizeDocks({window->DetailsDock()}, {260}, Qt::Horizontal);
    ProcessEvents();
    const int paneWidth = window->DetailsDock()->width();
    window.reset();

    OpenWindow();
    header = window->Table()->horizontalHeader();
    EXPECT_EQ(window->size(), QSize(900, 600));
    EXPECT_EQ(header->sectionSize(LibraryTableModel::SourceColumn), 210);
    EXPECT_EQ(header->visualIndex(LibraryTableModel::SourceColumn), 1);
    EXPECT_EQ(header->visualIndex(LibraryTableModel::NameColumn), 0);
    EXPECT_TRUE(window->IsDetailsShown());
    EXPECT_NEAR(window->DetailsDock()->width(), paneWidth, 2);

    // Hidden from the View menu, it stays hidden; shown again, it follows the current row.
    QAction* details = MenuAction(*window, QStringLiteral("&Details"));
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isChecked());
    details->trigger();
    EXPECT_FALSE(window->IsDetailsShown());
    window.reset();

    OpenWindow();
    details = MenuAction(*window, QStringLiteral("&Details"));
    EXPECT_FALSE(window->IsDetailsShown());
    EXPECT_FALSE(details->isChecked());
    SelectRow(1);
    details->trigger();
    ProcessEvents();
    EXPECT_TRUE(window->IsDetailsShown());
    EXPECT_EQ(window->DetailsPane()->NameLabel()->text(), "BRASS STAB");
}

TEST_F(LibraryDetailsTest, StoredColumnsThatDoNotFitAreLeftUnused) {
    Seed({{"WARM PAD"}});
    OpenWindow();
    QHeaderView* header = window->Table()->horizontalHeader();
    const int sourceWidth = header->sectionSize(LibraryTableModel::SourceColumn);
    window.reset();
    const char* stored[] = {
        "1:100,0:100",                      // another number of columns
        "0:90,1:90,2:90,3:90,4:90,4:90",    // a place used twice
        "0:90,1:90,2:90,3:90,4:90,5:0",     // no width
        "0:90,1:90,2:90,3:90,4:90,9:90",    // a place past the end
        "0:90,1:90,2:90,3:90,4:90,x:90",    // not a number
        "5:90,4:90,3:90,2:90,1:90,0:99999", // wider than any screen
    };
    for (const char* text : stored) {
        SCOPED_TRACE(text);
        Settings::Set_library_Columns(QString::fromLatin1(text));
        OpenWindow();
        header = window->Table()->horizontalHeader();
        for (int column = 0; column < LibraryTableModel::kColumnCount; ++column) {
            EXPECT_EQ(header->visualIndex(column), column);
        }
        EXPECT_EQ(header->sectionSize(LibraryTableModel::SourceColumn), sourceWidth);
        window.reset();
    }
}

} // namespace
