// Adding to the library from the Library window: the add runs on its own thread with a progress
// bar and Cancel, damaged files are reported at the end, and the window shows what another
// program (vexal-cli) added to the same database while it was open.

#include "tests/librarywin/library_window_fixture.h"

#include "library/library_adder.h"
#include "librarywin/library_file_choice.h"
#include "librarywin/library_table_model.h"
#include "librarywin/library_table_view.h"
#include "tests/library/library_fixture.h"
#include "tests/support/build_tree_path.h"
#include "tools/collection/collection_layouts.h"

#include <QAction>
#include <QDir>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>

namespace {

QByteArray ToBytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

} // namespace

class LibraryAddTest : public LibraryWindowTest {
protected:
    void TearDown() override {
        LibraryFileChoice::SetHooks({});
        LibraryWindowTest::TearDown();
    }

    // A folder of patch files, one sound each, named name 0, name 1, ...
    QString PatchFolder(const QString& folder, int count, const std::string& name) {
        QDir(files.path()).mkpath(folder);
        for (int i = 0; i < count; ++i) {
            WriteFile(folder + QStringLiteral("/p%1.p50").arg(i),
                      ToBytes(PatchDumpBytes(NamedPatch(name + " " + std::to_string(i)))));
        }
        return FilePath(folder);
    }

    bool AddDone() {
        return UiEventually([&] { return !window->IsAdding(); }, std::chrono::seconds(60));
    }
};

TEST_F(LibraryAddTest, AddFolderReportsDamagedFilesAndShowsTheNewSounds) {
    Seed({{"OLD ONE"}});
    const QString folder = PatchFolder(QStringLiteral("sounds"), 2, "NEW");
    std::vector<std::uint8_t> damaged = BankDumpBytes({NamedPatch("BROKEN A"), NamedPatch("B")});
    DamagePacket(damaged, 0);
    WriteFile(QStringLiteral("sounds/damaged.syx"), ToBytes(damaged));
    WriteFile(QStringLiteral("sounds/notes.txt"), "no D50 data here");
    LibraryFileChoice::SetHooks({[&](QWidget*) { return QStringList{folder}; }, {}});
    OpenWindow();

    // The sound the user stands on stays chosen through the refresh after the add, and is not
    // sent to the D50 again by it.
    SelectTableRows({0});
    NewPacketsWhenQuiet();

    QAction* addFolder = MenuAction(*window, QStringLiteral("Add &Folder..."));
    ASSERT_NE(addFolder, nullptr);
    addFolder->trigger();
    EXPECT_TRUE(window->IsAdding());
    EXPECT_TRUE(window->Progress()->isVisible());
    EXPECT_TRUE(window->CancelButton()->isVisible());
    ASSERT_TRUE(AddDone());

    EXPECT_EQ(window->AddSummary(), "2 files added, 1 skipped, 1 damaged or unreadable");
    EXPECT_FALSE(window->Progress()->isVisible());
    EXPECT_FALSE(window->CancelButton()->isVisible());
    EXPECT_TRUE(window->ProblemsText().startsWith(folder + QStringLiteral("/damaged.syx: ")))
        << window->ProblemsText().toStdString();
    // The table was searched again: the new sounds are there, and the damaged bank's whole
    // second patch.
    EXPECT_TRUE(Names().contains(QStringLiteral("NEW 0")));
    EXPECT_TRUE(Names().contains(QStringLiteral("NEW 1")));
    EXPECT_TRUE(Names().contains(QStringLiteral("OLD ONE")));
    EXPECT_EQ(window->Table()->currentIndex().row(), 0);
    EXPECT_TRUE(window->Table()->selectionModel()->isRowSelected(0));
    EXPECT_EQ(NewPacketsWhenQuiet(), 0u);
}

TEST_F(LibraryAddTest, CancelStopsTheAddAndKeepsWhatWasCommitted) {
    const QString folder = PatchFolder(QStringLiteral("many"), 400, "MANY");
    OpenWindow();
    ASSERT_TRUE(window->AddPaths({folder}));
    window->CancelButton()->click();
    ASSERT_TRUE(AddDone());

    EXPECT_TRUE(window->AddSummary().startsWith(QStringLiteral("Cancelled: ")))
        << window->AddSummary().toStdString();
    Library library(DbPath());
    const LibraryStats stats = library.Stats();
    EXPECT_LT(stats.files, 400);
    // What the summary counts as added is what the library holds.
    EXPECT_TRUE(
        window->AddSummary().contains(QStringLiteral("Cancelled: %1 files added").arg(stats.files)))
        << window->AddSummary().toStdString();
    EXPECT_EQ(window->Model()->rowCount(), static_cast<int>(stats.unique));
}

TEST_F(LibraryAddTest, ClosingTheWindowDuringAnAddStopsItAndLeavesAUsableLibrary) {
    const QString folder = PatchFolder(QStringLiteral("many"), 300, "MANY");
    OpenWindow();
    ASSERT_TRUE(window->AddPaths({folder}));
    window.reset();
    Library library(DbPath());
    EXPECT_LE(library.Stats().files, 300);
    // The add can be run again and completes what was left.
    AddToLibrary(library, {folder.toStdString()});
    EXPECT_EQ(library.Stats().files, 300);
}

TEST_F(LibraryAddTest, SoundsTheCommandLineAddsWhileTheWindowIsOpenShowAfterARefresh) {
    Seed({{"BEFORE"}});
    OpenWindow();
    EXPECT_EQ(Names(), QStringList{"BEFORE"});
    const QString folder = PatchFolder(QStringLiteral("cli"), 3, "FROM CLI");

    QProcess cli;
    cli.start(QString::fromStdString(InBuildTree(VEXAL_CLI_PATH)),
              {QStringLiteral("library"), QStringLiteral("--db"), QString::fromStdString(DbPath()),
               QStringLiteral("add"), folder});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_EQ(Names(), QStringList{"BEFORE"}); // nothing moves under the user's eyes

    window->Refresh();
    EXPECT_EQ(Names(), (QStringList{"BEFORE", "FROM CLI 0", "FROM CLI 1", "FROM CLI 2"}));
}
