// The Library window through its real widgets: searching as the user types, pages fetched as the
// table scrolls, rows played on the D50, opened, copied and dragged into bank windows, and a
// library it must not write.

#include "tests/librarywin/library_window_fixture.h"

#include "library/library_adder.h"
#include "librarywin/library_table_model.h"
#include "librarywin/library_table_view.h"
#include "resources/resource_ids.h"
#include "tests/library/library_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

TEST_F(LibraryWindowTest, TypingASearchNarrowsTheTableToNamesThatHoldIt) {
    Seed({{"WARM PAD", "SOFT", "AIR"},
          {"BRASS STAB", "HORN", "BRASSY"},
          {"Pad Two", "STRING", "CHOIR"},
          {"BELL TREE", "GLASS", "PADDY"}});
    OpenWindow();
    EXPECT_EQ(Names(), (QStringList{"WARM PAD", "BRASS STAB", "Pad Two", "BELL TREE"}));
    EXPECT_EQ(window->CountText(), "4 sounds");

    const struct {
        const char* typed;
        QStringList names;
    } cases[] = {
        {"pad", {"WARM PAD", "Pad Two", "BELL TREE"}}, // any case; a lower tone name counts
        {"PAD T", {"Pad Two"}},                        // across a blank
        {"orn", {"BRASS STAB"}},                       // part of an upper tone name
        {"zz", {}},
        {"", {"WARM PAD", "BRASS STAB", "Pad Two", "BELL TREE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        window->SearchField()->clear();
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(Names(), c.names);
    }
    EXPECT_EQ(window->CountText(), "4 sounds");
    window->SearchField()->clear();
    Type(QStringLiteral("PAD T"));
    EXPECT_EQ(window->CountText(), "1 sound");
}

TEST_F(LibraryWindowTest, CategoryAndFavouriteFiltersNarrowTheSearch) {
    Seed({{"WARM PAD"}, {"BRASS STAB"}, {"SLOW PAD"}, {"FAT BASS"}});
    OpenWindow();
    QComboBox* category = window->CategoryFilter();
    EXPECT_EQ(category->itemText(0), "All");
    const int pad = category->findText(QStringLiteral("pad"), Qt::MatchFixedString);
    ASSERT_GT(pad, 0);
    category->setCurrentIndex(pad);
    EXPECT_EQ(Names(), (QStringList{"WARM PAD", "SLOW PAD"}));

    window->ToggleFavourite(1); // SLOW PAD
    window->FavouritesFilter()->setChecked(true);
    EXPECT_EQ(Names(), (QStringList{"SLOW PAD"}));
    category->setCurrentIndex(0);
    Type(QStringLiteral("fat"));
    EXPECT_EQ(Names(), QStringList());
    window->FavouritesFilter()->setChecked(false);
    EXPECT_EQ(Names(), (QStringList{"FAT BASS"}));
}

TEST_F(LibraryWindowTest, FiltersInTheSearchFieldNarrowAndABadOneIsToldUnderIt) {
    Seed({{"WARM PAD", "SOFT", "AIR"}, {"BRASS STAB", "HORN", "BRASSY"}, {"SLOW PAD", "HORNS"}});
    OpenWindow();
    QLabel* problem = window->SearchProblem();
    Type(QStringLiteral("upper:horn"));
    EXPECT_EQ(Names(), (QStringList{"BRASS STAB", "SLOW PAD"}));
    EXPECT_TRUE(problem->isHidden());

    Type(QStringLiteral(" pad"));
    EXPECT_EQ(Names(), (QStringList{"SLOW PAD"}));

    // While a filter is wrong, the rows of the last search understood stay.
    window->SearchField()->clear();
    Type(QStringLiteral("strcture:5"));
    EXPECT_FALSE(problem->isHidden());
    EXPECT_EQ(problem->text(), "Unknown filter \"strcture\": use structure, wave, keymode, "
                               "category, source, upper, lower, reverb, tag, rating, note, list, "
                               "bright, attack, decay, sustain, noise, loud, pitch");
    EXPECT_EQ(Names(), (QStringList{"SLOW PAD"}));

    window->SearchField()->clear();
    Type(QStringLiteral("structure:9"));
    EXPECT_EQ(problem->text(), "structure takes 1 to 7");
    window->SearchField()->clear();
    ProcessEvents();
    EXPECT_TRUE(problem->isHidden());
}

// The count is of every sound the search finds, in the locale's digits, from the first page on.
TEST_F(LibraryWindowTest, TheTableFetchesAPageAtATimeAsItScrolls) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    std::vector<SeedSound> sounds;
    for (int i = 0; i < 1100; ++i) {
        sounds.push_back({"SOUND " + std::to_string(i)});
    }
    Seed(sounds);
    OpenWindow();
    LibraryTableModel* model = window->Model();
    EXPECT_EQ(model->rowCount(), LibraryTableModel::kPageSize);
    EXPECT_EQ(CountShown(), "1,100 sounds");

    // Scrolling to the end of what is there makes the view ask for the next page, until the
    // search has no more.
    QScrollBar* scroll = window->Table()->verticalScrollBar();
    for (int turn = 0; turn < 8 && model->canFetchMore(QModelIndex()); ++turn) {
        scroll->setValue(scroll->maximum());
        ProcessEvents();
        EXPECT_EQ(window->CountText(), "1,100 sounds") << turn;
    }
    EXPECT_EQ(model->rowCount(), 1100);
    EXPECT_FALSE(model->canFetchMore(QModelIndex()));
    EXPECT_EQ(Names().back(), "SOUND 1099");

    const struct {
        const char* typed;
        const char* count;
    } cases[] = {
        {"sound 1", "211 sounds"}, // 1, 10-19, 100-199, 1000-1099
        {"sound 1099", "1 sound"}, {"sound 5", "111 sounds"}, {"zz", "0 sounds"},
        {"sound", "1,100 sounds"}, {"so", "1,100 sounds"},
    };
    for (const auto& c : cases) {
        window->SearchField()->clear();
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(CountShown(), c.count) << c.typed;
    }
}

// The count of a search with pages to come arrives after its first page; a count the user no
// longer waits for, because another search came first, never takes the place of that one's.
TEST_F(LibraryWindowTest, TheCountShownIsTheLastSearchsWhenSearchesFollowEachOther) {
    std::vector<SeedSound> sounds;
    for (int i = 0; i < 600; ++i) {
        sounds.push_back({(i < 300 ? "SOUND " : "OTHER ") + std::to_string(i)});
    }
    Seed(sounds);
    OpenWindow();
    const auto search = [&](const char* text) {
        window->SearchField()->setText(QString::fromLatin1(text));
        window->Refresh(); // at once, with no turn of the event loop to deliver a count
    };
    search("");
    search("other");
    EXPECT_EQ(CountShown(), "300 sounds");

    // A search whose every row is on the first page is counted by its rows, while the count of
    // the one before is still to come.
    search("");
    search("sound 1");
    EXPECT_EQ(window->CountText(), "111 sounds"); // 1, 10-19, 100-199
    EXPECT_FALSE(window->IsCounting());
    QTest::qWait(200); // time for the count of every sound to come back and be refused
    EXPECT_EQ(window->CountText(), "111 sounds");

    search("");
    EXPECT_EQ(window->CountText(), "");
    EXPECT_EQ(CountShown(), "600 sounds");
}

// A click on a heading sorts by it, whatever the names' case; equal names stay in the order they
// were added, also across the page the view fetches as it scrolls. The sources' columns have no
// order of their own and give the added order back.
TEST_F(LibraryWindowTest, HeadingsSortThePagesByTheirColumnEitherWay) {
    const char* names[] = {"pad", "Bell", "PAD", "bell", "Organ"};
    std::vector<SeedSound> sounds;
    std::vector<std::pair<std::string, int>> added; // lower-case name, place
    for (int i = 0; i < 300; ++i) {
        sounds.push_back({names[i % 5]});
        std::string lower = names[i % 5];
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        added.emplace_back(lower, i);
    }
    Seed(sounds);
    OpenWindow();
    LibraryTableModel* model = window->Model();
    QHeaderView* header = window->Table()->horizontalHeader();
    const auto fetchAll = [&] {
        QScrollBar* scroll = window->Table()->verticalScrollBar();
        for (int turn = 0; turn < 5 && model->canFetchMore(QModelIndex()); ++turn) {
            scroll->setValue(scroll->maximum());
            ProcessEvents();
        }
        std::vector<int> places;
        for (int row = 0; row < model->rowCount(); ++row) {
            places.push_back(static_cast<int>(model->Row(row).id) - 1);
        }
        return places;
    };
    std::vector<int> byName(300);
    std::iota(byName.begin(), byName.end(), 0);
    std::stable_sort(byName.begin(), byName.end(),
                     [&](int a, int b) { return added[a].first < added[b].first; });

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(LibraryTableModel::NameColumn) + 5,
                             header->height() / 2));
    EXPECT_EQ(header->sortIndicatorSection(), LibraryTableModel::NameColumn);
    const Qt::SortOrder first = header->sortIndicatorOrder();
    std::vector<int> expected = byName;
    if (first == Qt::DescendingOrder) {
        std::reverse(expected.begin(), expected.end());
    }
    EXPECT_EQ(fetchAll(), expected);

    window->Table()->sortByColumn(LibraryTableModel::NameColumn, first == Qt::AscendingOrder
                                                                     ? Qt::DescendingOrder
                                                                     : Qt::AscendingOrder);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(fetchAll(), expected);

    window->Table()->sortByColumn(LibraryTableModel::SourcesColumn, Qt::AscendingOrder);
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    std::vector<int> asAdded(300);
    std::iota(asAdded.begin(), asAdded.end(), 0);
    EXPECT_EQ(fetchAll(), asAdded);
}

// The database goes bad while the window is open (a disk fault, a copy cut short): what the window
// asks of it next says so in place of the table, and every other window goes on.
TEST_F(LibraryWindowTest, ADamagedLibraryIsShownInPlaceOfTheTableAndEndsNothing) {
    std::vector<SeedSound> sounds;
    for (int i = 0; i < 600; ++i) {
        sounds.push_back({"SOUND " + std::to_string(i)});
    }
    Seed(sounds);
    OpenWindow();
    LibraryTableModel* model = window->Model();
    ASSERT_EQ(model->rowCount(), LibraryTableModel::kPageSize);
    EXPECT_EQ(window->ProblemShown(), QString());
    {
        // A write of another program makes the window read the file afresh, which is cut short.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE sounds SET favourite = 1 WHERE id = 600", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        std::filesystem::resize_file(DbPath(), 8 * 4096);
    }

    QScrollBar* scroll = window->Table()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    ProcessEvents();
    EXPECT_TRUE(window->ProblemShown().endsWith(
        QStringLiteral(" is damaged (database disk image is malformed).")))
        << window->ProblemShown().toStdString();
    EXPECT_EQ(model->rowCount(), LibraryTableModel::kPageSize);
    EXPECT_FALSE(model->canFetchMore(QModelIndex()));

    window->Refresh();
    EXPECT_FALSE(window->ProblemShown().isEmpty());
    Activate(bankFrame);
    EXPECT_TRUE(bankFrame->isVisible());
}

TEST_F(LibraryWindowTest, MovingThroughTheRowsPlaysEachSoundOnTheD50) {
    const std::vector<d50::PatchData> patches = Seed({{"FIRST"}, {"SECOND"}});
    OpenWindow();
    window->Table()->setFocus();
    SelectTableRows({0});
    ASSERT_TRUE(UiEventually([&] { return backend->D50().TemporaryPatch() == patches[0]; }));
    QTest::keyClick(window->Table(), Qt::Key_Down);
    ASSERT_TRUE(UiEventually([&] { return backend->D50().TemporaryPatch() == patches[1]; }));

    // A bank window that comes to the front plays its own slot again, and coming back to the
    // library plays its row again.
    Activate(bankFrame);
    ASSERT_TRUE(UiEventually([&] { return backend->D50().TemporaryPatch() != patches[1]; }));
    Activate(window.get());
    EXPECT_TRUE(UiEventually([&] { return backend->D50().TemporaryPatch() == patches[1]; }));
}

TEST_F(LibraryWindowTest, EnterAndDoubleClickOpenTheSoundInAPatchWindow) {
    const std::vector<d50::PatchData> patches = Seed({{"FIRST"}, {"SECOND"}, {"THIRD"}});
    OpenWindow();
    LibraryTableView* table = window->Table();
    SelectTableRows({2, 1});
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(opener.patchesFromSlots.size(), 1u);
    EXPECT_EQ(Bytes(opener.patchesFromSlots.back()), Bytes(patches[1])); // the lowest selected

    const QRect third = table->visualRect(table->model()->index(2, 0));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    ASSERT_EQ(opener.patchesFromSlots.size(), 2u);
    EXPECT_EQ(Bytes(opener.patchesFromSlots.back()), Bytes(patches[2]));

    // Below the last row there is nothing to open.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(third.center().x(), third.bottom() + 40));
    EXPECT_EQ(opener.patchesFromSlots.size(), 2u);
}

TEST_F(LibraryWindowTest, CopiedRowsPasteIntoABankWindowAsItsOwnPatchesWould) {
    const std::vector<d50::PatchData> patches = Seed({{"FIRST"}, {"SECOND"}, {"THIRD"}});
    OpenWindow();
    SelectTableRows({2, 0});
    QTest::keyClick(window->Table(), Qt::Key_C, Qt::ControlModifier);

    Activate(bankFrame);
    SelectRows(bankFrame, {5});
    ASSERT_TRUE(bankFrame->RunCommand(cmd::kEditPaste));
    const PatchBank& bank = DocOf(bankFrame).Bank();
    EXPECT_EQ(Bytes(bank.At(5)), Bytes(patches[0])); // in the table's order
    EXPECT_EQ(Bytes(bank.At(6)), Bytes(patches[2]));
    EXPECT_TRUE(bank.At(7).empty);
}

// The library keeps no reverb parts: in the bank, a type 17-32 plays whatever program it has.
TEST_F(LibraryWindowTest, ASoundOfAType17To32PastedIntoABankIsSaidToPlayTheBanksProgram) {
    d50::PatchData own = NamedPatch("OWN HALL");
    own[kPatchCommon + 30] = 16; // type 17
    {
        Library library(DbPath());
        AddBankPatches(library, "seed", {own});
    }
    OpenWindow();
    SelectTableRows({0});
    QTest::keyClick(window->Table(), Qt::Key_C, Qt::ControlModifier);

    Activate(bankFrame);
    SelectRows(bankFrame, {3});
    ASSERT_TRUE(bankFrame->RunCommand(cmd::kEditPaste));
    ProcessEvents();
    EXPECT_EQ(warnings, QStringList{QStringLiteral(
                            "Patch 14 uses reverb type 17, whose program the copy does not carry: "
                            "it will play the program of that type here.")});
}

TEST_F(LibraryWindowTest, ARowDraggedIntoABankWindowPutsItsSoundIntoTheSlot) {
    const std::vector<d50::PatchData> patches = Seed({{"FIRST"}, {"SECOND"}});
    OpenWindow();
    LibraryTableView* table = window->Table();
    SelectTableRows({1});
    QWidget* list = ViewOf(bankFrame).viewport();
    ScriptedDrag drag({{list, RowPoint(bankFrame, 3)}});

    const QPoint start = table->visualRect(table->model()->index(1, 0)).center();
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    MoveHeld(table->viewport(), start + QPoint(40, 0));
    MoveHeld(table->viewport(), start + QPoint(80, 0));

    ASSERT_EQ(drag.runs, 1);
    EXPECT_EQ(drag.allowed, Qt::CopyAction); // the library keeps what it holds
    EXPECT_EQ(drag.result, Qt::CopyAction);
    EXPECT_EQ(Bytes(DocOf(bankFrame).Bank().At(3)), Bytes(patches[1]));
    EXPECT_TRUE(DocOf(bankFrame).IsModified());
}

// A drag whose sounds cannot be read says why as every other failure of the library does, in
// place of the table, and starts no drag.
TEST_F(LibraryWindowTest, ADragThatCannotReadItsSoundsSaysWhyInPlaceOfTheTable) {
    Seed({{"FIRST"}, {"SECOND"}});
    OpenWindow();
    LibraryTableView* table = window->Table();
    SelectTableRows({1});
    {
        // Another program takes the sounds away between the search and the drag.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE sounds RENAME TO gone", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    ScriptedDrag drag({{ViewOf(bankFrame).viewport(), RowPoint(bankFrame, 3)}});

    const QPoint start = table->visualRect(table->model()->index(1, 0)).center();
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    MoveHeld(table->viewport(), start + QPoint(40, 0));
    MoveHeld(table->viewport(), start + QPoint(80, 0));

    EXPECT_EQ(drag.runs, 0);
    EXPECT_EQ(window->ProblemShown().toStdString(),
              "The library " + DbPath() + " could not be opened (no such table: sounds).");
}

TEST_F(LibraryWindowTest, MoreLikeThisShowsTheNearestSoundsAndBackToSearchReturns) {
    std::vector<SeedSound> sounds;
    for (int i = 0; i < 30; ++i) {
        sounds.push_back({"SOUND " + std::to_string(i)});
    }
    Seed(sounds);
    OpenWindow();
    Type(QStringLiteral("SOUND 1"));
    const QStringList searched = Names();
    window->ShowMoreLikeThis(1);
    const QStringList similar = Names();
    ASSERT_EQ(similar.size(), 30); // the chosen sound first, then every other one
    EXPECT_EQ(similar.front(), searched.at(1));
    EXPECT_TRUE(window->Model()->IsFixedList());
    window->BackToSearch();
    EXPECT_EQ(Names(), searched);
}

TEST_F(LibraryWindowTest, ALibraryOfANewerVersionIsShownAsRefusedAndNeverWritten) {
    Seed({{"FIRST"}});
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA user_version = 99",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const QByteArray before = ReadFile(QString::fromStdString(DbPath()));
    OpenWindow();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_TRUE(window->OpenProblem().contains(QStringLiteral("newer version of Vexal")))
        << window->OpenProblem().toStdString();
    auto* refused = window->findChild<QLabel*>(QStringLiteral("libraryRefused"));
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->isVisible());
    EXPECT_FALSE(window->Table()->isVisible());
    EXPECT_FALSE(window->AddPaths({FilePath(QStringLiteral("any.syx"))}));
    window.reset();
    EXPECT_EQ(ReadFile(QString::fromStdString(DbPath())), before);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(DbPath()) + QStringLiteral("-wal")));
}

TEST_F(LibraryWindowTest, MenuItemsKeepTheirKeysAndAreGreyWheneverTheyCannotRun) {
    Seed({{"FIRST"}, {"SECOND"}});
    OpenWindow();
    const struct {
        const char* text;
        const char* keys;
    } items[] = {
        {"Add &Folder...", ""},        {"Add F&iles...", ""},
        {"&Open D50 Snapshot...", ""}, {"&Refresh", "F5"},
        {"&Close", "Ctrl+W"},          {"&Copy", "Ctrl+C"},
        {"&Find", "Ctrl+F"},           {"&Details", ""},
        {"Co&mpare Patches...", ""},   {"Show &Variants...", "Ctrl+Shift+V"},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.text);
        QAction* action = MenuAction(*window, QString::fromLatin1(item.text));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(item.keys)));
    }
    // The selection alone, no menu opened, decides Compare Patches.
    QAction* compare = MenuAction(*window, QStringLiteral("Co&mpare Patches..."));
    SelectTableRows({0});
    EXPECT_FALSE(compare->isEnabled());
    SelectTableRows({0, 1});
    EXPECT_TRUE(compare->isEnabled());
    SelectTableRows({1});
    EXPECT_FALSE(compare->isEnabled());
}

TEST_F(LibraryWindowTest, ARefusedLibraryLeavesOnlyCloseAndDetailsToChoose) {
    Seed({{"FIRST"}});
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    OpenWindow();
    ASSERT_FALSE(window->IsOpen());
    QStringList enabled;
    for (QAction* menu : window->menuBar()->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            if (!action->isSeparator() && action->isEnabled()) {
                enabled.append(action->text());
            }
        }
    }
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("&Close"), QStringLiteral("&Details")}));
}
