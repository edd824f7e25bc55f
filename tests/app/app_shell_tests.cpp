// Start-up, windows and program end, commands and their enabled states, window geometry, the
// recent-file list and the hand-over of files from a second start.

#include "tests/app/short_runtime_dir.h"
#include "tests/bank/bank_fixture.h"

#include "app/single_instance.h"
#include "framework/document_template.h"
#include "framework/recent_file_list.h"
#include "librarywin/library_window.h"
#include "midi/midi_engine.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/support/build_tree_path.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>

#include <map>
#include <set>
#include <thread>

namespace {

// Walks the application's top-level widgets and keeps the visible message boxes, so a box that was
// closed but not yet deleted does not count. The pointers are not owned; look at them before
// events run again, since a box may be gone after that.
std::vector<QMessageBox*> VisibleMessageBoxes() {
    std::vector<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

// Renders the icon at a fixed size because QIcon has no comparison of its own, while two QImages
// compare by size, format and pixels. The 48 matches the size of the icon resources the test
// loads.
QImage IconImage(const QIcon& icon) {
    return icon.pixmap(48, 48).toImage();
}

// Counts visible top-level widgets of any kind, not just bank frames. A stray dialog or message
// box would raise the number, which is how the start tests show that nothing else is on the
// screen.
int VisibleTopLevelWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        count += widget->isVisible() ? 1 : 0;
    }
    return count;
}

} // namespace

class AppShellTest : public BankTest {
protected:
    // The variable is set before the test body calls Start, and a child process started by a test
    // inherits it. The runtime member is built before this body runs, so its path is already valid
    // here.
    AppShellTest() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())); }

    QTemporaryDir runtime{ShortRuntimeDirTemplate()};
};

TEST_F(AppShellTest, StartWithoutArgumentsShowsOneEmptyBankWindow) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(BankFrames().size(), 1u);
    CVexalFrame* frame = BankFrames().front();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Bank1 - Vexal"));
    EXPECT_EQ(VisibleTopLevelWindows(), 1);
    // One row per slot of an empty bank. The first row reads as the slot label 11, two spaces and
    // the name, which is underscores while the slot is empty.
    EXPECT_EQ(ViewOf(frame).topLevelItemCount(), 64);
    EXPECT_EQ(ViewOf(frame).topLevelItem(0)->text(0), QStringLiteral("11  __________________"));
    EXPECT_EQ(frame->MessageText(), QStringLiteral("Ready"));
    EXPECT_EQ(app->LiveViewCount(), 1);
    EXPECT_TRUE(app->Engine().IsInputOpen());
    EXPECT_TRUE(app->Engine().IsOutputOpen());
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(AppShellTest, StartWithFilesThatDoNotOpenShowsEachMessageThenANewBank) {
    QStringList startFiles;
    QStringList said;
    // The sizes lie on both sides of the one accepted length: nothing at all, one byte short and
    // one byte over. Each file adds one expected message, so the two lists stay in step.
    for (const int size : {0, kDumpSize - 1, kDumpSize + 1}) {
        startFiles.append(
            WriteFile(QStringLiteral("bad%1.d50").arg(size), QByteArray(size, '\x01')));
        said.append(QStringLiteral("Unexpected file format."));
    }
    startFiles.append(FilePath(QStringLiteral("missing.d50")));
    said.append(QStringLiteral("Failed to open document."));
    ASSERT_TRUE(Start(startFiles));
    // Compares whole lists, so number and order count as well: three format messages in the order
    // of the files, then the one for the missing file.
    EXPECT_EQ(warnings, said);
    ASSERT_EQ(BankFrames().size(), 1u);
    // The title still says Bank1: the four failed files have used up no bank number, and the empty
    // bank comes just once, not once per failure.
    EXPECT_EQ(BankFrames().front()->windowTitle(), QStringLiteral("Bank1 - Vexal"));
    EXPECT_EQ(VisibleTopLevelWindows(), 1);
    EXPECT_TRUE(app->Engine().IsInputOpen());
}

TEST_F(AppShellTest, StartWithFilesOpensOnlyThoseWindowsByExtension) {
    const QString bank = WriteFile(QStringLiteral("start.d50"), QByteArray(kDumpSize, '\0'));
    ASSERT_TRUE(Start({bank}));
    ASSERT_EQ(BankFrames().size(), 1u);
    // The title is the file's name without folder or extension. With one file opened there must be
    // no empty Bank1 window beside it.
    EXPECT_EQ(BankFrames().front()->windowTitle(), QStringLiteral("start - Vexal"));
    EXPECT_EQ(VisibleTopLevelWindows(), 1);

    // A null template means patch windows are not part of the build. The skip comes after the bank
    // checks, so those have already run by then.
    if (!app->PatchTemplate()) {
        GTEST_SKIP() << "no patch windows in this build";
    }
    // Any extension but the bank's opens as a patch: the patch kind is the first one.
    const QString patch = WriteFile(QStringLiteral("single.syx"), QByteArray(468, '\0'));
    Document* opened = app->OpenDocumentFile(patch);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Template(), app->PatchTemplate());
    // The patch opens in a window of its own kind, so the number of bank frames must not grow.
    EXPECT_EQ(BankFrames().size(), 1u);
}

TEST_F(AppShellTest, NewWindowsStepAwayFromTheStoredPlaceAndStoreWhereTheyGo) {
    // The place must be stored before Start, because the first window takes its position and size
    // from it.
    Settings::Set_dims_X(100);
    Settings::Set_dims_Y(50);
    Settings::Set_dims_DX(600);
    Settings::Set_dims_DY(400);
    ASSERT_TRUE(Start());
    CVexalFrame* first = BankFrames().front();
    EXPECT_EQ(first->pos(), QPoint(100, 50));
    EXPECT_EQ(first->size(), QSize(600, 400));

    auto* second = FrameOf(app->OpenBank());
    ProcessEvents();
    // The second window is put 10 to the right of and 10 below the stored place: 100 + 10 and 50 +
    // 10.
    EXPECT_EQ(second->pos(), QPoint(110, 60));

    second->move(300, 200);
    ProcessEvents();
    EXPECT_EQ(Settings::dims_X(), 300);
    EXPECT_EQ(Settings::dims_Y(), 200);
    second->resize(640, 480);
    ProcessEvents();
    EXPECT_EQ(Settings::dims_DX(), 640);
    EXPECT_EQ(Settings::dims_DY(), 480);

    // Moving the first window makes 20, 30 the latest stored place. Closing the second must then
    // write its own place again, so the store has to read 300, 200 at the end; without that write
    // the first window's place would remain.
    first->move(20, 30);
    ProcessEvents();
    ASSERT_TRUE(second->CloseFrame());
    ProcessEvents();
    EXPECT_EQ(Settings::dims_X(), 300);
    EXPECT_EQ(Settings::dims_Y(), 200);
}

TEST_F(AppShellTest, ClosingTheLastWindowEndsTheProgram) {
    ASSERT_TRUE(Start());
    CVexalFrame* first = BankFrames().front();
    auto* second = FrameOf(app->OpenBank());
    ASSERT_TRUE(first->RunCommand(cmd::kFileClose));
    ProcessEvents();
    // Closing one of two windows must not end the program: the request to quit comes when the
    // count of live views reaches zero, here after the second window is gone.
    EXPECT_EQ(quitRequests, 0);
    EXPECT_EQ(app->LiveViewCount(), 1);

    // Cancel of the save question keeps the window.
    DocOf(second).SetModifiedFlag();
    // The answer is set before close, because the question is asked while the window is closing.
    // After Cancel the same frame is still alive, so the test can close it again below with No.
    saveAnswer = SaveAnswer::Cancel;
    second->close();
    ProcessEvents();
    EXPECT_EQ(questions, QStringList{QStringLiteral("Save changes to Bank2?")});
    ASSERT_EQ(BankFrames().size(), 1u);

    saveAnswer = SaveAnswer::No;
    second->close(); // the close box
    ProcessEvents();
    EXPECT_TRUE(BankFrames().empty());
    EXPECT_EQ(app->LiveViewCount(), 0);
    EXPECT_EQ(quitRequests, 1);
}

// Exit is run from the second window, which is unmodified, while Bank1 and Bank3 have changes.
// This shows that the command deals with the documents of the whole program and passes over those
// without changes.
TEST_F(AppShellTest, ExitAsksOncePerModifiedDocumentAndStopsAtCancel) {
    ASSERT_TRUE(Start());
    app->OpenBank();
    app->OpenBank();
    std::vector<CVexalFrame*> frames = BankFrames();
    DocOf(frames[0]).SetModifiedFlag();
    DocOf(frames[2]).SetModifiedFlag();

    saveAnswer = SaveAnswer::Cancel;
    ASSERT_TRUE(frames[1]->RunCommand(cmd::kAppExit));
    ProcessEvents();
    // Cancel at the first question stops the rest: Bank3 is not asked about and the three windows
    // stay open. That also keeps the frame pointers valid for the second try.
    EXPECT_EQ(questions, QStringList{QStringLiteral("Save changes to Bank1?")});
    EXPECT_EQ(BankFrames().size(), 3u);

    // The first round's question has to go, or Bank1 would be listed twice in the comparison
    // below.
    questions.clear();
    saveAnswer = SaveAnswer::No;
    ASSERT_TRUE(frames[1]->RunCommand(cmd::kAppExit));
    ProcessEvents();
    EXPECT_EQ(questions, (QStringList{QStringLiteral("Save changes to Bank1?"),
                                      QStringLiteral("Save changes to Bank3?")}));
    EXPECT_TRUE(BankFrames().empty());
    EXPECT_EQ(quitRequests, 1);
}

// Goes through the four combinations of working and failing devices, to show that Download depends
// on the input alone and Upload on the output alone.
TEST_F(AppShellTest, DownloadAndUploadFollowTheOpenDevices) {
    struct Case {
        bool failInput;
        bool failOutput;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.failInput << c.failOutput);
        backend->SetFailOpenInput(c.failInput);
        backend->SetFailOpenOutput(c.failOutput);
        // The fail settings act when the devices are opened, so each case opens them anew. In the
        // first case this happens before the program has a window; Start then runs once, and the
        // later cases use the same window.
        app->Engine().Open();
        if (BankFrames().empty()) {
            ASSERT_TRUE(Start());
        }
        CVexalFrame* frame = BankFrames().front();
        // The enabled states are brought up to date here by hand, since changing the devices does
        // not by itself refresh the window's actions.
        frame->UpdateCommandUI();
        EXPECT_EQ(frame->Action(cmd::kDownload)->isEnabled(), !c.failInput);
        EXPECT_EQ(frame->Action(cmd::kUpload)->isEnabled(), !c.failOutput);
    }
    // Input and output each fail in two of the four cases, so the test looks for the texts and
    // does not count them.
    EXPECT_TRUE(warnings.contains(QStringLiteral("Could not open MIDI for input")));
    EXPECT_TRUE(warnings.contains(QStringLiteral("Could not open MIDI for output")));
}

TEST_F(AppShellTest, ADisabledCommandNeverRunsFromItsShortcut) {
    ASSERT_TRUE(Start());
    CVexalFrame* frame = BankFrames().front();
    // Qt matches a shortcut against the active window, so the frame must be active before keys are
    // sent to it.
    Activate(frame);
    ASSERT_TRUE(frame->Action(cmd::kDownload)->isEnabled());
    // The devices close behind the window's back; nothing has refreshed its menu since.
    app->Engine().Close();
    bool dialogShown = false;
    // Should a shortcut open a dialog after all, its own event loop would hold up the test. The
    // timer still fires inside that loop, notes the dialog and closes it, so the test fails
    // instead of hanging.
    QTimer guard;
    guard.setInterval(20);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogShown = true;
            modal->close();
        }
    });
    guard.start();
    QTest::keyClick(frame, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(frame, Qt::Key_U, Qt::ControlModifier);
    ProcessEvents();
    EXPECT_FALSE(dialogShown);
    // The test has not called UpdateCommandUI since the devices closed. Finding the action
    // disabled shows that the attempt to use the shortcut refreshed its state first.
    EXPECT_FALSE(frame->Action(cmd::kDownload)->isEnabled());
    // Running the command directly is refused as well, and the refusal is reported by the return
    // value.
    EXPECT_FALSE(frame->RunCommand(cmd::kDownload));

    // A shortcut of an enabled command does run.
    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    ProcessEvents();
    // This is the counter-check: if key events never reached the window, the checks above would
    // pass without proving anything.
    EXPECT_EQ(BankFrames().size(), 2u);
}

TEST_F(AppShellTest, MenusCarryTheirTextsKeysAndPrompts) {
    ASSERT_TRUE(Start());
    CVexalFrame* frame = BankFrames().front();
    // In text, the part after the tab is the key shown in the menu. In keys are the shortcuts that
    // really work, joined by "; " as listToString does it, and empty for none. New shows one key
    // but answers to two. The texts are compared exactly, so the space before some of the tabs
    // counts.
    const struct {
        int command;
        const char* text;
        const char* keys;
        const char* prompt;
    } rows[] = {
        {cmd::kFileNew, "&New \tCtrl+N", "Ctrl+N; Ctrl+B",
         "Creates a new window with an empty patchbank"},
        {cmd::kFileOpen, "&Open...\tCtrl+O", "Ctrl+O",
         "Open an existing patchbank in a new window"},
        {cmd::kFileClose, "&Close", "", "Closes this window"},
        {cmd::kDownload, "&Download...\tCtrl+D", "Ctrl+D",
         "Retreives the patchbank from the D50 in a new window"},
        {cmd::kUpload, "&Upload...\tCtrl+U", "Ctrl+U", "Sends this patchbank to the D50"},
        {cmd::kGetPatch, "&Get Patch from D50...\tCtrl+G", "Ctrl+G",
         "Opens the D50's current patch in a new window"},
        {cmd::kFileSaveAs, "Save &As...", "", "Save this patchbank with a new name"},
        {cmd::kEditDelete, "&Delete \tDel", "Del", "Deletes the selection"},
        {cmd::kAppExit, "E&xit", "", "Quits the application; prompts to save documents"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        QAction* action = frame->Action(row.command);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromLatin1(row.text));
        EXPECT_EQ(QKeySequence::listToString(action->shortcuts()), QString::fromLatin1(row.keys));
        // Qt sends this event when the pointer rests on a menu item. Sending it by hand tests the
        // way from prompt to status line without opening a menu.
        QStatusTipEvent tip(action->statusTip());
        QApplication::sendEvent(frame, &tip);
        EXPECT_EQ(frame->MessageText(), QString::fromLatin1(row.prompt));
    }
    // An empty tip is how Qt says that no item is highlighted any more; the frame then goes back
    // to its idle text.
    QStatusTipEvent idle{QString()};
    QApplication::sendEvent(frame, &idle);
    EXPECT_EQ(frame->MessageText(), QStringLiteral("Ready"));
    // Save and Save As are always enabled, and so are the commands of the other parts of the
    // program once they are built in; nothing unhandled is.
    for (int command :
         {cmd::kFileSave, cmd::kFileSaveAs, cmd::kFileNew, cmd::kNewPatch, cmd::kFactoryPresets,
          cmd::kFilePrint, cmd::kConfiguration, cmd::kHelpIndex, cmd::kAppAbout, cmd::kAppExit}) {
        EXPECT_TRUE(frame->IsCommandEnabled(command)) << command;
    }
    EXPECT_FALSE(frame->IsCommandEnabled(cmd::kNextPane));
}

TEST_F(AppShellTest, HighlightedMenuItemShowsItsPromptUntilTheMenuCloses) {
    ASSERT_TRUE(Start());
    CVexalFrame* frame = BankFrames().front();
    Activate(frame);
    // Finds the menu through the action itself. The test for an empty list comes first because
    // last() needs at least one element, and the cast gives null if the last object is not a menu,
    // which the assertion then catches.
    QMenu* file =
        frame->Action(cmd::kUpload)->associatedObjects().isEmpty()
            ? nullptr
            : qobject_cast<QMenu*>(frame->Action(cmd::kUpload)->associatedObjects().last());
    ASSERT_NE(file, nullptr);
    file->popup(frame->mapToGlobal(QPoint(10, 10)));
    ProcessEvents();
    // Highlights the item as the pointer or arrow keys would, so here Qt itself produces the
    // status tip that the previous test sends by hand.
    file->setActiveAction(frame->Action(cmd::kUpload));
    ProcessEvents();
    EXPECT_EQ(frame->MessageText(), QStringLiteral("Sends this patchbank to the D50"));
    file->hide();
    ProcessEvents();
    EXPECT_EQ(frame->MessageText(), QStringLiteral("Ready"));
}

TEST_F(AppShellTest, OpenCommandTextsAreCarriedOutOrRefused) {
    ASSERT_TRUE(Start());
    const QString bank = WriteFile(QStringLiteral("dde.d50"), QByteArray(kDumpSize, '\0'));
    // Two texts that must be refused: one with another verb than open, one that breaks off after
    // the path. Neither opens a window, and the list of warnings at the end shows that neither
    // says anything to the user.
    EXPECT_FALSE(app->OnOpenCommand(QStringLiteral("[print(\"%1\")]").arg(bank)));
    EXPECT_FALSE(app->OnOpenCommand(QStringLiteral("[open(\"%1").arg(bank)));
    EXPECT_EQ(BankFrames().size(), 1u);
    EXPECT_TRUE(app->OnOpenCommand(QStringLiteral("[open(\"%1\")]").arg(bank)));
    EXPECT_EQ(BankFrames().size(), 2u);
    // Already open, even if modified: brought forward.
    DocOf(BankFrames().back()).SetModifiedFlag();
    EXPECT_TRUE(app->OnOpenCommand(QStringLiteral("[open(\"%1\")]").arg(bank)));
    EXPECT_EQ(BankFrames().size(), 2u);
    // Told to this copy's user, and refused to the later copy, which ends with a failure.
    EXPECT_FALSE(app->OnOpenCommand(QStringLiteral("[open(\"%1\")]").arg(FilePath("none.d50"))));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Failed to open document.")});
}

TEST_F(AppShellTest, RecentFilesKeepTheFourLatestNewestFirst) {
    ASSERT_TRUE(Start());
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths.append(WriteFile(QStringLiteral("r%1.d50").arg(i), QByteArray(kDumpSize, '\0')));
        ASSERT_NE(app->OpenBank(paths.back()), nullptr);
    }
    app->OpenBank(paths[2]); // already open: not moved, nothing added
    // Five files went in, so r0 fell out when r4 arrived, leaving r4, r3, r2, r1. Had opening r2
    // again moved it, the list would start with r2.
    EXPECT_EQ(RecentFileList::Entries(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
}

// Every item of a menu, and every menu of a bar, can be reached by its own access key.
void ExpectAccessKeysOnce(const QString& window, QMenuBar* bar) {
    // Checks one level of a menu. Access keys need to differ only among neighbours, so each call
    // starts with an empty map, and the same letter may come back in another menu.
    const auto expectOnce = [&window](const QString& where, const QList<QAction*>& actions) {
        std::map<QString, QString> seen;
        for (QAction* action : actions) {
            // Drops the shortcut after the tab, so that the key is sought in the label alone.
            const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
            const QString key = QKeySequence::mnemonic(text).toString();
            // Separators and items without an access key are passed over; the check is for two
            // items sharing a key.
            if (action->isSeparator() || key.isEmpty()) {
                continue;
            }
            // On a clash emplace leaves the first entry in place and returns it, so the message
            // can name both items.
            const auto [at, fresh] = seen.emplace(key, text);
            EXPECT_TRUE(fresh) << window.toStdString() << " " << where.toStdString() << ": "
                               << text.toStdString() << " and " << at->second.toStdString();
        }
    };
    expectOnce(QStringLiteral("menu bar"), bar->actions());
    for (QAction* title : bar->actions()) {
        // Some menus bring their items up to date when they are about to open. Emitting the signal
        // does this without showing the menu; without it the recent files could be missing from
        // the check.
        emit title->menu()->aboutToShow();
        expectOnce(title->text(), title->menu()->actions());
    }
}

TEST_F(AppShellTest, EveryMenuGivesEachAccessKeyOnce) {
    ASSERT_TRUE(Start());
    // An opened file gives the File menu a recent-file entry, whose digit is an access key too and
    // must not clash.
    const QString bank = WriteFile(QStringLiteral("recent.d50"), QByteArray(kDumpSize, '\0'));
    ASSERT_NE(app->OpenBank(bank), nullptr);
    CEditD50Doc* patch = app->OpenPatch();
    ASSERT_NE(patch, nullptr);
    // A step to undo and one to redo: their texts name the step and keep their access keys.
    patch->SetByte(13, 40);
    patch->SetByte(14, 40);
    // Takes back the second change only. Byte 14, Resonance, is now the step to redo, and byte 13,
    // Cutoff Frequency, is still the step to undo.
    patch->UndoStack().undo();
    app->ShowLibraryWindow();
    ASSERT_NE(app->LibraryWindowIfOpen(), nullptr);

    ExpectAccessKeysOnce(QStringLiteral("bank window"), BankFrames().back()->menuBar());
    DocumentFrame* patchFrame = patch->Frame();
    patchFrame->UpdateCommandUI();
    EXPECT_EQ(patchFrame->Action(cmd::kEditUndo)->text(),
              QStringLiteral("&Undo Cutoff Frequency\tCtrl+Z"));
    EXPECT_EQ(patchFrame->Action(cmd::kEditRedo)->text(),
              QStringLiteral("Re&do Resonance\tCtrl+Shift+Z"));
    ExpectAccessKeysOnce(QStringLiteral("patch window"), patchFrame->menuBar());
    ExpectAccessKeysOnce(QStringLiteral("library window"), app->LibraryWindowIfOpen()->menuBar());
}

TEST_F(AppShellTest, TheFileMenusListTheRecentFilesAndOpenThem) {
    ASSERT_TRUE(Start());
    const QString first = WriteFile(QStringLiteral("first.d50"), QByteArray(kDumpSize, '\0'));
    const QString second = WriteFile(QStringLiteral("second.d50"), QByteArray(kDumpSize, '\0'));
    ASSERT_NE(app->OpenBank(first), nullptr);
    ASSERT_NE(app->OpenBank(second), nullptr);
    // Returns the recent-file entries of a frame's File menu, the first menu of the bar. They are
    // told from the other items by an access key that is a digit, as in "&1 ". The signal has to
    // come first, because it fills in the current list.
    const auto entries = [](DocumentFrame* frame) {
        QMenu* file = frame->menuBar()->actions().front()->menu();
        emit file->aboutToShow();
        QStringList texts;
        for (QAction* action : file->actions()) {
            if (action->text().startsWith(QLatin1Char('&')) && action->text().at(1).isDigit()) {
                texts.append(action->text());
            }
        }
        return texts;
    };
    const QStringList expected{RecentFileList::MenuText(0, second),
                               RecentFileList::MenuText(1, first)};
    // An ampersand in the path is doubled, or the menu would take it for an access key mark and
    // not show it.
    EXPECT_EQ(expected.front(),
              QStringLiteral("&1 ") +
                  QDir::toNativeSeparators(second).replace(QLatin1Char('&'), QStringLiteral("&&")));
    EXPECT_EQ(entries(BankFrames().front()), expected);
    CEditD50Doc* patch = app->OpenPatch();
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(entries(patch->Frame()), expected);

    // Choosing an entry opens its file; one that no longer opens says so and leaves the list.
    FrameOf(app->OpenBank(first))->DestroyFrame();
    ProcessEvents();
    const std::size_t windows = BankFrames().size();
    // Triggers the entry with exactly this text. It gives false when there is none, so a missing
    // entry is told apart from a file that does not open.
    const auto choose = [](DocumentFrame* frame, const QString& text) {
        QMenu* file = frame->menuBar()->actions().front()->menu();
        emit file->aboutToShow();
        for (QAction* action : file->actions()) {
            if (action->text() == text) {
                action->trigger();
                return true;
            }
        }
        return false;
    };
    // Opening the first file again while it was open did not move it, so it is still the second
    // entry. Now that its window is gone, the choice has to open a new one.
    ASSERT_TRUE(choose(patch->Frame(), expected.at(1)));
    EXPECT_EQ(BankFrames().size(), windows + 1);
    EXPECT_EQ(BankFrames().back()->GetDocument().PathName(), first);

    FrameOf(app->OpenBank(second))->DestroyFrame();
    ProcessEvents();
    // The window on the second file is closed before the file is deleted; with it open, the choice
    // would just bring it forward. Opening the first file from the menu has put that one on top,
    // so the second now has index 1.
    ASSERT_TRUE(QFile::remove(second));
    ASSERT_TRUE(choose(patch->Frame(), RecentFileList::MenuText(1, second)));
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_EQ(RecentFileList::Entries(), QStringList{first});
    // The remaining entry moves up and is numbered 1 again.
    EXPECT_EQ(entries(patch->Frame()), QStringList{RecentFileList::MenuText(0, first)});
}

TEST_F(AppShellTest, RecentFileEntriesShowTheHomeFolderShortAndALongPathInPart) {
    // The index passed below is 2 and the number shown is 3, as entries count from zero. The first
    // row shortens the home folder to ~ and doubles the ampersand. The second loses its leading
    // folders, data, one and two, and keeps the end with the file name. The third has a long
    // folder or file name directly at the end, which is shown whole.
    const struct {
        QString path;
        const char* shown;
    } rows[] = {
        {QDir::homePath() + QStringLiteral("/banks/Strings & Pads.d50"),
         "&3 ~/banks/Strings && Pads.d50"},
        {QStringLiteral("/data/one/two/three/four/five/six/seven/eight/strings.d50"),
         "&3 /.../three/four/five/six/seven/eight/strings.d50"},
        {QStringLiteral("/data/a-folder-name-far-longer-than-any-menu-could-show.d50"),
         "&3 /data/a-folder-name-far-longer-than-any-menu-could-show.d50"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(RecentFileList::MenuText(2, row.path), QString::fromUtf8(row.shown));
    }
}

TEST_F(AppShellTest, DialogsAndMessagesOpenOverTheWindowWhoseCommandRan) {
    ASSERT_TRUE(Start());
    CVexalFrame* bankFrame = BankFrames().front();
    CEditD50Doc* patch = app->OpenPatch();
    ASSERT_NE(patch, nullptr);
    // Another window is the active one: the command's own window is the dialogs' parent.
    Activate(patch->Frame());
    for (const int command : {cmd::kAppAbout, cmd::kConfiguration}) {
        SCOPED_TRACE(command);
        QWidget* parent = nullptr;
        // The callback runs while the dialog is open inside RunCommand. It has to end the dialog,
        // or RunCommand would not return; the parent is noted before that.
        WhenModal([&parent](QWidget* dialog) {
            parent = dialog->parentWidget();
            static_cast<QDialog*>(dialog)->reject();
        });
        ASSERT_TRUE(bankFrame->RunCommand(command));
        EXPECT_EQ(parent, bankFrame);
    }

    // A file that does not open is said over the window it was opened from.
    std::vector<QWidget*> parents;
    // Replaces the fixture's message hook with one that notes the parent window instead of the
    // text. The file named below was never written, so opening it must fail.
    AppMessages::SetHooks(
        {[&parents](QWidget* parent, const QString&) { parents.push_back(parent); }, {}});
    openAnswer = FilePath(QStringLiteral("gone.d50"));
    ASSERT_TRUE(bankFrame->RunCommand(cmd::kFileOpen));
    EXPECT_EQ(parents, std::vector<QWidget*>{bankFrame});
}

TEST_F(AppShellTest, SecondStartHandsItsFilesToTheRunningCopy) {
    // Two objects in one process stand for two copies of the program: the first gets the lock and
    // the second must be told that it is taken.
    SingleInstance running;
    ASSERT_EQ(running.Acquire(), SingleInstance::Lock::Acquired);
    SingleInstance other;
    EXPECT_EQ(other.Acquire(), SingleInstance::Lock::HeldByOtherCopy);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(
        running.Listen([this](const QString& command) { return app->OnOpenCommand(command); }));

    const QString bank = WriteFile(QStringLiteral("handed.d50"), QByteArray(kDumpSize, '\0'));
    QProcess second;
    // The child runs in the folder of the test files and gets a bare file name. The full path
    // expected at the end shows that the name was resolved against the second copy's folder, not
    // this process's.
    second.setWorkingDirectory(files.path());
    second.start(QString::fromStdString(InBuildTree(VEXAL_PATH)), {QStringLiteral("handed.d50")});
    // Waits with the event loop running, because this process is the copy that has to take the
    // file and answer. A blocking wait would leave the second copy without its reply.
    ASSERT_TRUE(UiEventually([&] { return second.state() == QProcess::NotRunning; },
                             std::chrono::seconds(30)));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    ASSERT_EQ(BankFrames().size(), 2u);
    EXPECT_EQ(DocOf(BankFrames().back()).PathName(), bank);
}

TEST_F(AppShellTest, BankAndPatchWindowsCarryTheIconsOfTheirKinds) {
    ASSERT_TRUE(Start());
    const QImage bankIcon = IconImage(QIcon(QStringLiteral(":/icons/bank-48.png")));
    // If the resource were missing, the image would be null, and a window without an icon would
    // compare equal to it.
    ASSERT_FALSE(bankIcon.isNull());
    EXPECT_EQ(IconImage(BankFrames().front()->windowIcon()), bankIcon);
    if (!app->PatchTemplate()) {
        GTEST_SKIP() << "no patch windows in this build";
    }
    Document* patch = app->OpenPatch();
    ASSERT_NE(patch, nullptr);
    const QImage patchIcon = IconImage(QIcon(QStringLiteral(":/icons/patch-48.png")));
    EXPECT_NE(patchIcon, bankIcon);
    EXPECT_EQ(IconImage(patch->Frame()->windowIcon()), patchIcon);
}

TEST_F(AppShellTest, ABurstOfSettingsFailuresOnAnotherThreadShowsOneBox) {
    ASSERT_TRUE(Start());
    app->Engine().Close(); // only the burst below reports
    // The real boxes this time; the store cannot be opened (a folder where the file belongs),
    // so every read on the MIDI thread reports "Error Opening Registry Key!".
    AppMessages::SetHooks({});
    ASSERT_TRUE(QFile::remove(home.IniPath()));
    ASSERT_TRUE(QDir().mkpath(home.IniPath()));
    std::thread midiThread([] {
        for (int cycle = 0; cycle < 50; ++cycle) {
            Settings::midi_UpdateFrequency();
        }
    });
    // The main thread runs no events until the join is over, so the reports must not wait for a
    // box to be answered; if they did, both threads would wait for each other.
    midiThread.join();

    // The set gathers the distinct boxes over the whole run and mostAtOnce the highest number in a
    // single look, so boxes one after another are caught as well as boxes side by side.
    std::set<QMessageBox*> boxesSeen;
    std::size_t mostAtOnce = 0;
    QString text;
    // Counts the looks that find a box. At the 20th, some 200 ms in at 10 ms each, the box is
    // closed with OK. The count is not reset, so a second box would be closed at the next look,
    // but only after being entered in the set.
    int ticksShown = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const std::vector<QMessageBox*> boxes = VisibleMessageBoxes();
        boxesSeen.insert(boxes.begin(), boxes.end());
        mostAtOnce = std::max(mostAtOnce, boxes.size());
        // Long enough for every queued report to arrive while the box is up.
        if (!boxes.empty() && ++ticksShown >= 20) {
            text = boxes.front()->text();
            boxes.front()->done(QMessageBox::Ok);
        }
    });
    poll.start();
    ProcessEvents();
    EXPECT_TRUE(UiEventually([&] { return !boxesSeen.empty() && VisibleMessageBoxes().empty(); }));
    poll.stop();
    // Gives a late report the chance to open another box, which the last check for visible boxes
    // would find.
    ProcessEvents();

    EXPECT_EQ(boxesSeen.size(), 1u);
    EXPECT_EQ(mostAtOnce, 1u);
    EXPECT_EQ(text, QStringLiteral("Error Opening Registry Key!"));
    EXPECT_TRUE(VisibleMessageBoxes().empty());

    // The store works again before the windows close and write their places.
    ASSERT_TRUE(QDir().rmdir(home.IniPath()));
    // Messages go to the list again, so one that comes while the windows close does not open a
    // real box that nobody answers.
    AppMessages::SetHooks(
        {[this](QWidget*, const QString& message) { warnings.append(message); }, {}});
}
