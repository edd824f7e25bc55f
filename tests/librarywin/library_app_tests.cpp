// The Library window in the whole application: File > Library... in both window kinds, one
// window brought forward, Add to Library of a bank window (beside what earlier adds stored), and a
// sound opened in a real patch window.

#include "tests/bank/bank_fixture.h"

#include "editor/edit_d50_doc.h"
#include "framework/document_template.h"
#include "library/library.h"
#include "librarywin/library_table_model.h"
#include "librarywin/library_table_view.h"
#include "librarywin/library_window.h"
#include "resources/resource_ids.h"
#include "tests/library/library_fixture.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTest>

class LibraryAppTest : public BankTest {};

TEST_F(LibraryAppTest, FileLibraryOpensOneWindowFromEitherWindowKind) {
    ASSERT_TRUE(Start());
    CVexalFrame* bank = BankFrames().front();
    QAction* library = bank->Action(cmd::kLibrary);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->text(), "&Library...\tCtrl+L");
    EXPECT_EQ(library->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    ASSERT_TRUE(bank->RunCommand(cmd::kLibrary));
    LibraryWindow* window = app->LibraryWindowIfOpen();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->IsOpen()) << window->OpenProblem().toStdString();

    Document* patch = app->OpenPatch();
    ASSERT_NE(patch, nullptr);
    DocumentFrame* patchFrame = patch->Frame();
    ASSERT_NE(patchFrame->Action(cmd::kLibrary), nullptr);
    EXPECT_EQ(patchFrame->Action(cmd::kLibrary)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+L")));
    ASSERT_TRUE(patchFrame->RunCommand(cmd::kLibrary));
    EXPECT_EQ(app->LibraryWindowIfOpen(), window); // brought forward, not made again

    window->close(); // deleted on close; the next Library... makes a new one
    ProcessEvents();
    EXPECT_EQ(app->LibraryWindowIfOpen(), nullptr);
    ASSERT_TRUE(bank->RunCommand(cmd::kLibrary));
    EXPECT_NE(app->LibraryWindowIfOpen(), nullptr);
}

TEST_F(LibraryAppTest, TheProgramEndsWithTheLastWindowTheLibraryWindowIncluded) {
    ASSERT_TRUE(Start());
    CVexalFrame* bank = BankFrames().front();
    ASSERT_TRUE(bank->RunCommand(cmd::kLibrary));
    ASSERT_TRUE(bank->CloseFrame());
    ProcessEvents();
    EXPECT_EQ(quitRequests, 0); // the Library window is still open
    app->LibraryWindowIfOpen()->close();
    ProcessEvents();
    EXPECT_EQ(quitRequests, 1);

    // Exit closes it with the documents.
    Document* another = app->OpenBank();
    ASSERT_NE(another, nullptr);
    ASSERT_TRUE(another->Frame()->RunCommand(cmd::kLibrary));
    ASSERT_TRUE(another->Frame()->RunCommand(cmd::kAppExit));
    ProcessEvents();
    EXPECT_EQ(app->LibraryWindowIfOpen(), nullptr);
    EXPECT_EQ(quitRequests, 2);
}

TEST_F(LibraryAppTest, AddToLibraryTakesTheBankAndEnterOpensASoundInAPatchWindow) {
    ASSERT_TRUE(Start());
    CVexalFrame* bank = BankFrames().front();
    EditBank(DocOf(bank), [](PatchBank& bank) { bank.LoadFactory(); });
    ASSERT_TRUE(bank->RunCommand(cmd::kLibrary));
    LibraryWindow* window = app->LibraryWindowIfOpen();
    ASSERT_EQ(window->Model()->rowCount(), 0);

    Activate(bank);
    ASSERT_TRUE(bank->RunCommand(cmd::kAddToLibrary));
    EXPECT_EQ(bank->MessageText(), "Added to the library: 64 patches, 64 new");
    EXPECT_EQ(window->Model()->rowCount(), 64); // the open window shows them at once
    // The untitled bank holds another sound now, as another day's download titled alike would:
    // it is added beside what the first add stored, which stays.
    EditBank(DocOf(bank),
             [](PatchBank& edited) { edited.At(0).Load(NamedPatch("ANOTHER DAY").data()); });
    ASSERT_TRUE(bank->RunCommand(cmd::kAddToLibrary));
    EXPECT_EQ(bank->MessageText(), "Added to the library: 64 patches, 1 new");
    EXPECT_EQ(Library(Library::DefaultPath()).Stats().unique, 65);
    EXPECT_EQ(Library(Library::DefaultPath()).Stats().patches, 128);

    Activate(window);
    LibraryTableView* table = window->Table();
    table->selectionModel()->setCurrentIndex(table->model()->index(2, 0),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    QTest::keyClick(table, Qt::Key_Return);
    const std::vector<Document*> patches = app->PatchTemplate()->Documents();
    ASSERT_EQ(patches.size(), 1u);
    const PatchRecord& slot = DocOf(bank).Bank().At(2);
    QString title = QString::fromStdString(slot.PatchName()).trimmed();
    title.replace(QLatin1Char(' '), QLatin1Char('_'));
    EXPECT_EQ(patches.front()->Title(), title);
    const auto& document = static_cast<const CEditD50Doc&>(*patches.front());
    for (int i = 0; i < 448; ++i) {
        ASSERT_EQ(document.GetByte(i), slot.data[static_cast<std::size_t>(i)]) << i;
    }
}
