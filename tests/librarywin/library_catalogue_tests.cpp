// What the musician says of the Library window's sounds, through its real widgets: edits in the
// table and in the details pane, for a selection from the Sound menu, each one step of Undo;
// the Lists pane, a list played through on the D50, and a bank made of a list.

#include "tests/librarywin/library_window_fixture.h"

#include "library/sound_catalogue.h"
#include "library/sound_lists.h"
#include "librarywin/library_table_model.h"
#include "librarywin/library_table_view.h"
#include "librarywin/lists_pane.h"
#include "librarywin/sound_marks_editor.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>

#include <gmock/gmock.h>

#include <numeric>

namespace {

class LibraryCatalogueTest : public LibraryWindowTest {
protected:
    SoundRow Stored(const std::string& name) {
        Library library(DbPath());
        for (const SoundRow& row : library.Search({.text = name, .limit = 10})) {
            if (row.name == name) {
                return row;
            }
        }
        ADD_FAILURE() << name;
        return {};
    }

    QString Shown(int row, int column) const {
        return window->Model()->index(row, column).data().toString();
    }

    // The action of the menus whose text, without its access key, is text.
    QAction* Action(const QString& text) const {
        for (QAction* menu : window->menuBar()->actions()) {
            for (QAction* action : menu->menu()->actions()) {
                if (QString(action->text()).remove(QLatin1Char('&')) == text) {
                    return action;
                }
            }
        }
        return nullptr;
    }

    void Trigger(const QString& text) {
        QAction* action = Action(text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        ASSERT_TRUE(action->isEnabled()) << text.toStdString();
        action->trigger();
        ProcessEvents();
    }
};

// F2 on a cell opens its editor; what it commits is written, shown, and one step of Undo.
TEST_F(LibraryCatalogueTest, AnEditInTheTableIsWrittenShownAndUndone) {
    Seed({{"WARM PAD"}, {"BRASS"}});
    OpenWindow();
    LibraryTableView* table = window->Table();
    table->setFocus();
    table->setCurrentIndex(window->Model()->index(0, LibraryTableModel::RatingColumn));
    QTest::keyClick(table, Qt::Key_F2);
    auto* spin = table->viewport()->findChild<QSpinBox*>();
    ASSERT_NE(spin, nullptr);
    spin->setValue(4);
    QTest::keyClick(spin, Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(Stored("WARM PAD").rating, 4);
    EXPECT_EQ(Shown(0, LibraryTableModel::RatingColumn), QString::fromUtf8("★★★★☆"));

    table->setCurrentIndex(window->Model()->index(1, LibraryTableModel::TagsColumn));
    QTest::keyClick(table, Qt::Key_F2);
    auto* line = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("loud , Film,loud"));
    QTest::keyClick(line, Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(Stored("BRASS").tags, "Film, loud");
    EXPECT_EQ(Shown(1, LibraryTableModel::TagsColumn), QStringLiteral("Film, loud"));

    Trigger(QStringLiteral("Undo Edit Tags"));
    EXPECT_EQ(Stored("BRASS").tags, "");
    EXPECT_EQ(Shown(1, LibraryTableModel::TagsColumn), QString());
    Trigger(QStringLiteral("Undo Rate"));
    EXPECT_EQ(Stored("WARM PAD").rating, 0);
    EXPECT_EQ(Shown(0, LibraryTableModel::RatingColumn), QString());
    ASSERT_NE(Action(QStringLiteral("Undo")), nullptr);
    EXPECT_FALSE(Action(QStringLiteral("Undo"))->isEnabled());
    Trigger(QStringLiteral("Redo Rate"));
    EXPECT_EQ(Stored("WARM PAD").rating, 4);
}

// One edit of a selection reaches every sound of it and only them, and one Undo takes it back
// from all of them; the search finds what was said.
TEST_F(LibraryCatalogueTest, AnEditOfASelectionIsOneStepForEverySoundOfIt) {
    Seed({{"ONE"}, {"TWO"}, {"THREE"}, {"FOUR"}});
    OpenWindow();
    SelectTableRows({0, 2, 3});
    window->AddTagToSelection(QStringLiteral("choir"));
    Trigger(QStringLiteral("Rate 5"));
    window->SetCategoryOfSelection(QStringLiteral("Voices"));
    window->SetNoteOfSelection(QStringLiteral("for the film"));
    for (const char* name : {"ONE", "THREE", "FOUR"}) {
        const SoundRow row = Stored(name);
        EXPECT_EQ(row.tags, "choir") << name;
        EXPECT_EQ(row.rating, 5) << name;
        EXPECT_EQ(row.category, "Voices") << name;
        EXPECT_EQ(row.note, "for the film") << name;
    }
    EXPECT_EQ(Stored("TWO").rating, 0);
    EXPECT_EQ(Stored("TWO").tags, "");

    Type(QStringLiteral("tag:choir rating:>=5 film"));
    EXPECT_EQ(Names(), (QStringList{"ONE", "THREE", "FOUR"}));
    window->SearchField()->clear();
    ProcessEvents();

    // Four steps, each for the three sounds.
    EXPECT_EQ(window->UndoStack().count(), 4);
    for (int step = 0; step < 4; ++step) {
        window->UndoStack().undo();
    }
    for (const char* name : {"ONE", "THREE", "FOUR"}) {
        const SoundRow row = Stored(name);
        EXPECT_EQ(row.tags, "") << name;
        EXPECT_EQ(row.rating, 0) << name;
        EXPECT_FALSE(row.categoryByUser) << name;
        EXPECT_EQ(row.note, "") << name;
    }

    // A tag of none but blanks is refused, says why and adds no step.
    SelectTableRows({1});
    window->AddTagToSelection(QStringLiteral("  "));
    EXPECT_EQ(window->MessageText(), QStringLiteral("A tag needs at least one letter or digit."));
    EXPECT_EQ(window->UndoStack().index(), 0);
}

// The pane shows the current sound's marks; an edit there is for that sound and undoable.
TEST_F(LibraryCatalogueTest, TheDetailsPaneEditsTheCurrentSound) {
    Seed({{"FIRST"}, {"SECOND"}});
    {
        Library library(DbPath());
        SoundCatalogue(library).SetNote({2}, "kept note");
    }
    OpenWindow();
    SoundMarksEditor* marks = window->MarksEditor();
    SelectTableRows({1});
    ProcessEvents();
    EXPECT_EQ(marks->NoteField()->toPlainText(), QStringLiteral("kept note"));
    SelectTableRows({0});
    ProcessEvents();
    EXPECT_EQ(marks->NoteField()->toPlainText(), QString());

    marks->RatingField()->setValue(3);
    marks->TagsField()->setText(QStringLiteral("bright"));
    emit marks->TagsField()->editingFinished();
    marks->CategoryField()->setCurrentText(QStringLiteral("Leads"));
    emit marks->CategoryField()->lineEdit()->editingFinished();
    marks->NoteField()->setFocus();
    marks->NoteField()->setPlainText(QStringLiteral("verse two"));
    window->Table()->setFocus(); // leaving the note is its end
    ProcessEvents();
    const SoundRow first = Stored("FIRST");
    EXPECT_EQ(first.rating, 3);
    EXPECT_EQ(first.tags, "bright");
    EXPECT_EQ(first.category, "Leads");
    EXPECT_TRUE(first.categoryByUser);
    EXPECT_EQ(first.note, "verse two");
    EXPECT_EQ(Stored("SECOND").note, "kept note");
    EXPECT_EQ(Shown(0, LibraryTableModel::CategoryColumn), QStringLiteral("Leads"));
    EXPECT_EQ(window->UndoStack().count(), 4);
    window->UndoStack().undo();
    EXPECT_EQ(Stored("FIRST").note, "");
    EXPECT_EQ(marks->NoteField()->toPlainText(), QString());
}

TEST_F(LibraryCatalogueTest, TheRatingColumnSortsBothWays) {
    Seed({{"A"}, {"B"}, {"C"}, {"D"}});
    {
        Library library(DbPath());
        SoundCatalogue catalogue(library);
        catalogue.SetRating({1}, 2);
        catalogue.SetRating({2}, 5);
        catalogue.SetRating({4}, 2);
    }
    OpenWindow();
    window->Table()->sortByColumn(LibraryTableModel::RatingColumn, Qt::DescendingOrder);
    EXPECT_EQ(Names(), (QStringList{"B", "D", "A", "C"}));
    window->Table()->sortByColumn(LibraryTableModel::RatingColumn, Qt::AscendingOrder);
    EXPECT_EQ(Names(), (QStringList{"C", "A", "D", "B"}));
}

// A list of 70 made from the selection shows in the table in its order, a drag in the pane
// reorders it, the arrow keys play every sound of it (past the 64th), and Make Bank fills a
// bank with its first 64 and says how many did not fit.
TEST_F(LibraryCatalogueTest, AListPlaysThroughAndMakesABankOfItsFirst64) {
    std::vector<SeedSound> first;
    std::vector<SeedSound> second;
    for (int i = 0; i < 40; ++i) {
        first.push_back({"S" + std::to_string(i)});
    }
    for (int i = 40; i < 72; ++i) {
        second.push_back({"S" + std::to_string(i)});
    }
    std::vector<d50::PatchData> patches = Seed(first, "a");
    const std::vector<d50::PatchData> more = Seed(second, "b");
    patches.insert(patches.end(), more.begin(), more.end());
    OpenWindow();
    window->ListsDock()->show();
    std::vector<int> rows(70);
    std::iota(rows.begin(), rows.end(), 0);
    std::reverse(rows.begin(), rows.end());
    SelectTableRows(rows);
    ASSERT_TRUE(window->Lists()->CreateList(QStringLiteral("Gig")));
    ProcessEvents();
    EXPECT_EQ(window->Model()->rowCount(), 70);
    EXPECT_EQ(Names().front(), QStringLiteral("S0"));
    EXPECT_TRUE(window->Model()->IsFixedList());

    // The pane's sounds in the list's order; a move there is the list's new order.
    QListWidget* sounds = window->Lists()->Sounds();
    ASSERT_EQ(sounds->count(), 70);
    ASSERT_TRUE(sounds->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
    ProcessEvents();
    EXPECT_EQ(Names().mid(0, 3), (QStringList{"S2", "S0", "S1"}));
    std::vector<int> order{2, 0, 1};
    for (int i = 3; i < 70; ++i) {
        order.push_back(i);
    }

    window->Table()->setFocus();
    SelectTableRows({60});
    for (int row = 60; row < 70; ++row) {
        ASSERT_TRUE(UiEventually([&] {
            return backend->D50().TemporaryPatch() == patches[static_cast<std::size_t>(row)];
        })) << row;
        QTest::keyClick(window->Table(), Qt::Key_Down);
    }

    SelectTableRows({5});
    Trigger(QStringLiteral("Make Bank"));
    ASSERT_EQ(opener.newBanks.size(), 1U);
    const PatchBank& bank = opener.newBanks.back().second;
    for (int slot = 0; slot < 64; ++slot) {
        EXPECT_EQ(Bytes(bank.At(slot)),
                  Bytes(patches[static_cast<std::size_t>(order[static_cast<std::size_t>(slot)])]))
            << slot;
    }
    EXPECT_EQ(window->MessageText(),
              QStringLiteral(
                  "The new bank holds the first 64 of the 70 sounds of the list: 6 did not fit."));

    // list:gig finds the same sounds as a filter.
    window->BackToSearch();
    Type(QStringLiteral("list:gig"));
    EXPECT_EQ(Names().size(), 70);
}

// The File menu's export and import: the marks travel, and the table shows them at once.
TEST_F(LibraryCatalogueTest, AnImportedCatalogueShowsInTheTable) {
    Seed({{"ONE"}, {"TWO"}});
    OpenWindow();
    SelectTableRows({1});
    window->RateSelection(5);
    window->AddTagToSelection(QStringLiteral("film"));
    const QString file = FilePath(QStringLiteral("marks.json"));
    ASSERT_TRUE(window->ExportCatalogueTo(file));
    window->UndoStack().undo();
    window->UndoStack().undo();
    EXPECT_EQ(Shown(1, LibraryTableModel::RatingColumn), QString());

    ASSERT_TRUE(window->ImportCatalogueFrom(file));
    EXPECT_EQ(Shown(1, LibraryTableModel::RatingColumn), QString::fromUtf8("★★★★★"));
    EXPECT_EQ(Shown(1, LibraryTableModel::TagsColumn), QStringLiteral("film"));
    EXPECT_THAT(window->MessageText().toStdString(),
                ::testing::StartsWith("Marked 1 sound and 0 lists"));
    EXPECT_FALSE(window->UndoStack().canUndo());

    EXPECT_FALSE(window->ImportCatalogueFrom(FilePath(QStringLiteral("none.json"))));
    EXPECT_THAT(window->MessageText().toStdString(), ::testing::HasSubstr("could not be read"));
}

TEST_F(LibraryCatalogueTest, MakeBankTakesASelectionOrTheSearchInTheTablesOrder) {
    const std::vector<d50::PatchData> patches = Seed({{"PAD A"}, {"PAD B"}, {"BRASS"}, {"PAD C"}});
    OpenWindow();
    SelectTableRows({3, 0});
    ASSERT_NE(window->MakeBank(), nullptr);
    ASSERT_EQ(opener.newBanks.size(), 1U);
    EXPECT_EQ(Bytes(opener.newBanks[0].second.At(0)), Bytes(patches[0]));
    EXPECT_EQ(Bytes(opener.newBanks[0].second.At(1)), Bytes(patches[3]));
    EXPECT_EQ(window->MessageText(),
              QStringLiteral("The new bank holds the 2 sounds of the selection."));

    Type(QStringLiteral("pad"));
    window->Table()->sortByColumn(LibraryTableModel::NameColumn, Qt::DescendingOrder);
    SelectTableRows({0});
    ASSERT_NE(window->MakeBank(), nullptr);
    ASSERT_EQ(opener.newBanks.size(), 2U);
    EXPECT_EQ(Bytes(opener.newBanks[1].second.At(0)), Bytes(patches[3]));
    EXPECT_EQ(Bytes(opener.newBanks[1].second.At(2)), Bytes(patches[0]));
    EXPECT_EQ(window->MessageText(),
              QStringLiteral("The new bank holds the 3 sounds of the search."));
}

} // namespace
