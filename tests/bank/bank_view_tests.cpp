// The bank list: row texts, the patch and the two display overlays sent on a focus change,
// re-sending on activation, opening slots, and the remote control's moves.

#include "tests/bank/bank_fixture.h"

#include "framework/document_template.h"
#include "midi/midi_engine.h"
#include "model/name_code.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QHeaderView>
#include <QTest>

#include <array>
#include <string>

namespace {

// Decodes the name stored in `length` bytes from `offset`. There is no range check here, so both
// together have to stay inside the patch. The decoded text keeps its padding, which is why the
// texts expected in these tests are written out to ten characters.
std::string TextAt(const d50::PatchData& patch, std::size_t offset, std::size_t length) {
    return DecodeName(patch.data() + offset, length);
}

// The patch bytes of a slot with the two overlays the bank list puts on them.
bool IsSlotWithOverlays(const d50::PatchData& patch, const PatchRecord& record,
                        const std::string& slot, const std::string& title) {
    // Every byte outside the two ten-byte ranges must match the record. The loop skips 128 to 137,
    // where the slot number lies, and 320 to 329, where the title lies. For the second slot of a
    // bank titled "Factory Presets" the ranges decode to "12" with eight spaces and to "Factory
    // Pr".
    for (std::size_t i = 0; i < 448; ++i) {
        const bool overlaid = (i >= 128 && i < 138) || (i >= 320 && i < 330);
        if (!overlaid && patch[i] != record.data[i]) {
            return false;
        }
    }
    // Both texts are compared over their full ten characters, so a shorter title has to be passed
    // with its trailing spaces, as in "Bank2" followed by five.
    return TextAt(patch, 128, 10) == slot && TextAt(patch, 320, 10) == title;
}

} // namespace

// A first bank window, active, with what its activation sent already gone out. Most tests run
// on the window's own services; the application's open rules and patch windows need the
// application.
template <class Base> class BankViewFixture : public Base {
protected:
    // The order matters: the frame exists once Start has succeeded, activating it sends a patch,
    // and the last call takes those packets off the count so that a test counts from zero. If
    // Start fails, the fatal assertion keeps the test body from running with a null frame.
    void SetUp() override {
        ASSERT_TRUE(this->Start());
        frame = this->BankFrames().front();
        this->Activate(frame);
        this->NewPacketsWhenQuiet();
    }

    // Points at the first bank's frame from SetUp on. The fixture does not delete it, and a test
    // that closes the frame must not use the pointer afterwards.
    CVexalFrame* frame = nullptr;
};
using BankViewTest = BankViewFixture<BankWindowTest>;
using BankViewAppTest = BankViewFixture<BankTest>;

TEST_F(BankViewTest, NewBankShowsSixtyFourPlaceholderRows) {
    CVexalView& view = ViewOf(frame);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Bank1 - Vexal"));
    ASSERT_EQ(view.topLevelItemCount(), 64);
    EXPECT_EQ(view.headerItem()->text(0), QStringLiteral("Name & Number"));
    EXPECT_EQ(view.headerItem()->text(1), QStringLiteral("U-Tone"));
    EXPECT_EQ(view.headerItem()->text(2), QStringLiteral("L-Tone"));
    EXPECT_EQ(view.columnWidth(0), 200);
    EXPECT_EQ(view.columnWidth(1), 140);
    EXPECT_EQ(view.columnWidth(2), 140);
    EXPECT_EQ(view.selectionMode(), QAbstractItemView::ExtendedSelection);
    // The labels count in eights from 1: row r shows r / 8 + 1 and then r % 8 + 1. Row 8 gives 2
    // and 1, so "21", and row 63 gives 8 and 8, so "88". The rows chosen are both ends of the list
    // and the step from one group of eight to the next.
    const struct {
        int row;
        const char* first;
    } rows[] = {{0, "11  __________________"},
                {1, "12  __________________"},
                {8, "21  __________________"},
                {63, "88  __________________"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(view.topLevelItem(row.row)->text(0), QString::fromLatin1(row.first));
        EXPECT_EQ(view.topLevelItem(row.row)->text(1), QStringLiteral("__________"));
        EXPECT_EQ(view.topLevelItem(row.row)->text(2), QStringLiteral("__________"));
    }
}

TEST_F(BankViewTest, SixtyFifthSlotShowsUnderscorePrefixAndGoesAgainWithItsRow) {
    CVexalDoc& document = DocOf(frame);
    // Index 64 is one past the last factory slot, so the insertion appends a copy of the first
    // patch. The row count read next shows that the list follows an edit without the test asking
    // for a refresh.
    EditBank(document, [](PatchBank& bank) {
        bank.LoadFactory();
        bank.InsertAt(bank.At(0), 64);
    });
    CVexalView& view = ViewOf(frame);
    ASSERT_EQ(view.topLevelItemCount(), 65);
    EXPECT_TRUE(view.topLevelItem(64)->text(0).startsWith(QStringLiteral("__  ")));
    // Four characters are skipped, the two of the label and two spaces. What remains is the patch
    // name, equal in both rows because one is a copy of the other.
    EXPECT_EQ(view.topLevelItem(64)->text(0).mid(4), view.topLevelItem(0)->text(0).mid(4));
    // Removing a slot from the middle moves the later ones up by one, so the extra patch ends in
    // row 63 and the sixty-fifth row is no longer needed.
    EditBank(document, [](PatchBank& bank) { bank.RemoveAt(3); });
    EXPECT_EQ(view.topLevelItemCount(), 64);
}

TEST_F(BankViewTest, ArrowDownSendsTheNextPatchWithTitleAndNumberOverlays) {
    CVexalDoc& document = DocOf(frame);
    EditBank(document, [](PatchBank& bank) { bank.LoadFactory(); });
    // The title is longer than the overlay on purpose: its fifteen characters have to be cut to
    // the ten of "Factory Pr".
    document.SetTitle(QStringLiteral("Factory Presets"));
    CVexalView& view = ViewOf(frame);
    // Sends row 0 again now that both bank and title are set. Waiting for it to arrive gives the
    // key press below a known starting point, so the change to "12" must come from the arrow key.
    view.ReselectCurrentItem();
    ASSERT_TRUE(UiEventually([&] {
        return IsSlotWithOverlays(backend->D50().TemporaryPatch(), document.Bank().At(0),
                                  "11        ", "Factory Pr");
    })) << TextAt(backend->D50().TemporaryPatch(), 128, 10);

    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.CurrentItem(), 1);
    EXPECT_TRUE(UiEventually([&] {
        return IsSlotWithOverlays(backend->D50().TemporaryPatch(), document.Bank().At(1),
                                  "12        ", "Factory Pr");
    }));
    // The bank keeps its own tone names.
    EXPECT_EQ(view.topLevelItem(1)->text(1).toStdString(), document.Bank().At(1).UpperToneName());
}

TEST_F(BankViewTest, EachRowFocusedTellsWhatItPlaysWithItsOwnBytes) {
    CVexalDoc& document = DocOf(frame);
    EditBank(document, [](PatchBank& bank) { bank.LoadFactory(); });
    CVexalView& view = ViewOf(frame);
    // Drops what the setup and the edit may have recorded, so that the two key presses account for
    // both entries.
    playedPatches.clear();
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Down);
    ASSERT_EQ(playedPatches.size(), 2u);
    // The bank's own patch, not the one with the title over its tone names: the library knows
    // the sound by it.
    EXPECT_EQ(playedPatches[0], document.Bank().At(1).data);
    EXPECT_EQ(playedPatches[1], document.Bank().At(2).data);
}

TEST_F(BankViewTest, WithTheOverlayTurnedOffTheD50PlaysThePatchWithItsOwnNames) {
    Settings::Set_rctrl_ToneNameOverlay(false);
    CVexalDoc& document = DocOf(frame);
    EditBank(document, [](PatchBank& bank) { bank.LoadFactory(); });
    CVexalView& view = ViewOf(frame);
    QTest::keyClick(&view, Qt::Key_Down);
    // The whole patch is compared here, without the exceptions of IsSlotWithOverlays, so a single
    // overlaid byte at 128 or 320 would fail the test.
    EXPECT_TRUE(UiEventually([&] {
        return backend->D50().TemporaryPatch() == document.Bank().At(1).data;
    })) << TextAt(backend->D50().TemporaryPatch(), 128, 10);
}

TEST_F(BankViewTest, TitleCharactersOutsideTheNameCodeShowAsSpaces) {
    // The first, second and fourth characters have no place in the name code and become spaces,
    // each keeping its position. That gives two spaces, b, a space and c, then five more spaces to
    // fill the ten.
    DocOf(frame).SetTitle(QStringLiteral("Ä#b_c"));
    ViewOf(frame).ReselectCurrentItem();
    EXPECT_TRUE(UiEventually([&] {
        return TextAt(backend->D50().TemporaryPatch(), 320, 10) == "  b c     ";
    })) << TextAt(backend->D50().TemporaryPatch(), 320, 10);
}

TEST_F(BankViewTest, ActivationResendsOnlyWhenAnotherWindowWasActiveBefore) {
    auto* second = FrameOf(opener.OpenBank());
    ASSERT_NE(second, nullptr);
    // The bank is filled before its window is activated, so the patch sent on activation is
    // already the factory one.
    EditBank(DocOf(second), [](PatchBank& bank) { bank.LoadFactory(); });
    Activate(second);
    EXPECT_EQ(host.LastActivatedView(), &ViewOf(second));
    EXPECT_EQ(Engine().RemoteTarget(), ViewOf(second).ReceiverId());
    EXPECT_TRUE(UiEventually([&] {
        return IsSlotWithOverlays(backend->D50().TemporaryPatch(), DocOf(second).Bank().At(0),
                                  "11        ", "Bank2     ");
    }));
    // Takes the second window's packets off the count, so that the count after the switch back
    // belongs to the first window.
    NewPacketsWhenQuiet();

    // Back to the first window: its patch (an empty slot) is sent again.
    Activate(frame);
    EXPECT_EQ(Engine().RemoteTarget(), ViewOf(frame).ReceiverId());
    EXPECT_TRUE(UiEventually([&] {
        return IsSlotWithOverlays(backend->D50().TemporaryPatch(), DocOf(frame).Bank().At(0),
                                  "11        ", "Bank1     ");
    }));
    EXPECT_GT(NewPacketsWhenQuiet(), 0u);

    // The same window once more: nothing is sent.
    QApplication::setActiveWindow(nullptr);
    // Lets the deactivation take effect first, so that the next call is a real activation. No
    // other view was activated in between, which is what keeps it silent.
    ProcessEvents();
    Activate(frame);
    EXPECT_EQ(NewPacketsWhenQuiet(), 0u);
}

TEST_F(BankViewAppTest, PatchWindowsKeepTheRemoteTargetAndClosingTheTargetLeavesNone) {
    if (!app->PatchTemplate()) {
        GTEST_SKIP() << "no patch windows in this build";
    }
    CVexalFrame* second = FrameOf(app->OpenBank());
    ASSERT_NE(second, nullptr);
    QWidget* patch = app->OpenPatch()->Frame();
    const ReceiverHandle first = ViewOf(frame).ReceiverId();
    const ReceiverHandle other = ViewOf(second).ReceiverId();

    struct Step {
        const char* what;
        QWidget* activated;
        ReceiverHandle target;
    };
    // Bank and patch windows alternate, and each patch window step expects the handle of the bank
    // step before it. The last two steps leave the first bank as target with the patch window
    // active, the state that the closing below starts from.
    const Step steps[] = {
        {"the first bank", frame, first},          {"a patch window", patch, first},
        {"the first bank again", frame, first},    {"the patch window again", patch, first},
        {"the second bank", second, other},        {"the patch window between", patch, other},
        {"the first bank after it", frame, first}, {"the patch window last", patch, first},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Activate(step.activated);
        EXPECT_EQ(app->Engine().RemoteTarget(), step.target);
    }

    // The target closes while the patch window is active: no bank is stepped any more, even
    // when the remote keys are played.
    ASSERT_TRUE(frame->CloseFrame());
    ProcessEvents();
    Activate(patch);
    // The target does not pass to the second bank, although that one is still open.
    EXPECT_EQ(app->Engine().RemoteTarget(), kNoReceiver);
    const int before = ViewOf(second).CurrentItem();
    // Note 95 played while 96 is held is what steps a bank in
    // RemoteNotesFromTheInstrumentStepThroughTheActiveBank, so an unmoved row here means that no
    // bank was listening.
    backend->D50().NoteOn(96, 64);
    backend->D50().NoteOn(95, 64);
    backend->D50().NoteOn(96, 0);
    // Nothing is expected to change, so there is no condition to poll for. The input has to be
    // worked off and the user interface's events handled before the row is read, or the check
    // could pass too early.
    backend->WaitInputIdle();
    ProcessEvents();
    EXPECT_EQ(ViewOf(second).CurrentItem(), before);

    // Closing a bank window that is not the target leaves the target alone.
    CVexalFrame* third = FrameOf(app->OpenBank());
    // Activated after the third bank was opened, so that the second is the target whichever window
    // the opening brought forward.
    Activate(second);
    ASSERT_TRUE(third->CloseFrame());
    ProcessEvents();
    EXPECT_EQ(app->Engine().RemoteTarget(), other);
}

TEST_F(BankViewTest, EnterAndDoubleClickOpenTheSlotInAPatchWindow) {
    CVexalDoc& document = DocOf(frame);
    EditBank(document, [](PatchBank& bank) { bank.LoadFactory(); });
    CVexalView& view = ViewOf(frame);
    // Collects the bytes of each slot opened so far, in order. The list grows through the test, so
    // the later expectations include the earlier openings.
    const auto opened = [this] {
        std::vector<d50::PatchData> patches;
        for (const PatchRecord& record : opener.patchesFromSlots) {
            patches.push_back(record.data);
        }
        return patches;
    };

    // Enter with nothing selected opens nothing.
    view.clearSelection();
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_TRUE(opened().empty());

    // Enter opens the lowest selected row.
    view.topLevelItem(5)->setSelected(true);
    // Row 5 is selected before row 2, so opening row 2 shows that position in the list decides and
    // not the order of selection.
    view.topLevelItem(2)->setSelected(true);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(opened(), (std::vector{document.Bank().At(2).data}));

    // A double-click below the last row opens nothing; on a row it opens that row.
    frame->resize(700, 1900);
    // The new size has to reach the layout before row rectangles are read from it.
    ProcessEvents();
    const QRect last = view.visualItemRect(view.topLevelItem(63));
    // The click below lands 30 pixels under the last row. That point must still be inside the
    // viewport, or the check would pass without testing anything.
    ASSERT_LT(last.bottom() + 30, view.viewport()->height()) << "the window is too small";
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, last.bottom() + 30));
    // The one entry is still the slot opened with Enter.
    EXPECT_EQ(opened().size(), 1u);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {},
                       view.visualItemRect(view.topLevelItem(7)).center());
    EXPECT_EQ(opened(), (std::vector{document.Bank().At(2).data, document.Bank().At(7).data}));
}

TEST_F(BankViewTest, RemotePatchCommandsMoveLikeArrowKeysWithoutWrapping) {
    CVexalView& view = ViewOf(frame);
    struct Step {
        int code;
        int expectedRow;
    };
    // Up means a higher slot number, so it moves down the list. From row 0, Down stays at 0, two
    // Ups reach 2 and a Down returns to 1. The bank and toggle codes leave row 1 as it is.
    const Step steps[] = {{kRemotePatchDown, 0}, {kRemotePatchUp, 1}, {kRemotePatchUp, 2},
                          {kRemotePatchDown, 1}, {kRemoteBankUp, 1},  {kRemoteBankDown, 1},
                          {kRemoteToggle, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        view.OnRemoteCommand(step.code);
        ProcessEvents();
        EXPECT_EQ(view.CurrentItem(), step.expectedRow);
        // A step moves the selection along with the current row instead of extending it, which the
        // list's selection mode would allow.
        EXPECT_EQ(view.selectedItems().size(), 1);
        EXPECT_TRUE(view.topLevelItem(step.expectedRow)->isSelected());
    }
    // The other end of the list: Up on row 63 must not wrap to row 0.
    view.setCurrentItem(view.topLevelItem(63));
    view.OnRemoteCommand(kRemotePatchUp);
    ProcessEvents();
    EXPECT_EQ(view.CurrentItem(), 63);
}

TEST_F(BankViewTest, ToggleRebuildsTheListOfBankFilesInTheLastFolder) {
    // Each file holds the same ten zero bytes, so the names alone decide what is listed, and
    // notes.txt is left out.
    for (const char* name : {"alpha.d50", "beta.d50", "notes.txt", "Bank1.d50"}) {
        WriteFile(QString::fromLatin1(name), QByteArray(10, '\0'));
    }
    CVexalView& view = ViewOf(frame);
    view.OnRemoteCommand(kRemoteToggle);
    // A sorted copy is compared, so the test does not depend on the order in which the view keeps
    // the files. The sort is case-sensitive, which puts "Bank1" before "alpha".
    QStringList sorted = view.BankFileList();
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("Bank1"), QStringLiteral("alpha"),
                                   QStringLiteral("beta")}));
    EXPECT_EQ(view.BankFileList().at(view.BankFilePosition()), QStringLiteral("Bank1"));

    // The position is found by comparing the title with the file names without regard to case. It
    // is read after another toggle, since that is what works it out again.
    DocOf(frame).SetTitle(QStringLiteral("ALPHA"));
    view.OnRemoteCommand(kRemoteToggle);
    EXPECT_EQ(view.BankFileList().at(view.BankFilePosition()), QStringLiteral("alpha"));
    DocOf(frame).SetTitle(QStringLiteral("elsewhere"));
    view.OnRemoteCommand(kRemoteToggle);
    // A title that matches no file gives position 0, the start of the list.
    EXPECT_EQ(view.BankFilePosition(), 0);
}

TEST_F(BankViewTest, RemoteNotesFromTheInstrumentStepThroughTheActiveBank) {
    CVexalView& view = ViewOf(frame);
    ASSERT_EQ(Engine().RemoteTarget(), view.ReceiverId());
    const int before = view.CurrentItem();
    backend->D50().NoteOn(95, 64); // Next Patch alone: nothing
    backend->WaitInputIdle();
    ProcessEvents();
    EXPECT_EQ(view.CurrentItem(), before);
    backend->D50().NoteOn(96, 64); // toggle held
    backend->D50().NoteOn(95, 64);
    EXPECT_TRUE(UiEventually([&] { return view.CurrentItem() == before + 1; }));
    // A note-on with velocity 0 counts as the release of the key, as usual in MIDI, so the note 95
    // that follows is again without effect.
    backend->D50().NoteOn(96, 0); // toggle released
    backend->D50().NoteOn(95, 64);
    backend->WaitInputIdle();
    ProcessEvents();
    EXPECT_EQ(view.CurrentItem(), before + 1);
}

TEST_F(BankViewTest, APatchChosenOnTheD50SelectsItsSlotWithoutSendingItBack) {
    CVexalView& view = ViewOf(frame);
    ASSERT_EQ(Engine().RemoteTarget(), view.ReceiverId());
    NewPacketsWhenQuiet();
    // Program numbers count from 0 like the rows: program 12 selects row 12, whose label is "25".
    backend->D50().SendProgramChange(12);
    EXPECT_TRUE(UiEventually([&] { return view.CurrentItem() == 12; }));
    EXPECT_TRUE(view.topLevelItem(12)->isSelected());
    EXPECT_EQ(NewPacketsWhenQuiet(), 0u);

    // Only that selection kept quiet: the next row plays as ever.
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.CurrentItem(), 13);
    EXPECT_GT(NewPacketsWhenQuiet(), 0u);

    // Programs past the bank, and any program while the setting is off, change nothing.
    backend->D50().SendProgramChange(100);
    Settings::Set_rctrl_FollowProgram(false);
    backend->D50().SendProgramChange(3);
    backend->WaitInputIdle();
    ProcessEvents();
    EXPECT_EQ(view.CurrentItem(), 13);
}

TEST_F(BankViewAppTest, OpenBringsAnUnchangedFileForwardAndOpensAChangedOneAgain) {
    // A document without a window, used to put a factory bank on disk for the open commands below.
    CVexalDoc saved(Services());
    saved.OnNewDocument();
    EditBank(saved, [](PatchBank& bank) { bank.LoadFactory(); });
    const QString path = FilePath(QStringLiteral("twice.d50"));
    ASSERT_TRUE(saved.OnSaveDocument(path));

    // Each open command below is answered with this same path, so the window count tells whether
    // the file was opened anew or its window reused.
    openAnswer = path;
    ASSERT_TRUE(frame->RunCommand(cmd::kFileOpen));
    ASSERT_EQ(BankFrames().size(), 2u);
    CVexalFrame* opened = BankFrames().back();
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("twice - Vexal"));
    EXPECT_EQ(openRequests.back().filter,
              QStringLiteral("Default Type (*.d50)|*.d50|All Patchbank Types "
                             "(*.d50;*.syx)|*.d50;*.syx|All Files (*.*)|*.*||"));
    EXPECT_EQ(openRequests.back().defaultExtension, QStringLiteral("d50"));
    EXPECT_TRUE(openRequests.back().initialFileName.isEmpty());

    ASSERT_TRUE(frame->RunCommand(cmd::kFileOpen));
    EXPECT_EQ(BankFrames().size(), 2u);

    // With the flag set, the open window no longer stands for what is in the file, so the third
    // command adds a window instead of bringing that one forward.
    DocOf(opened).SetModifiedFlag();
    ASSERT_TRUE(frame->RunCommand(cmd::kFileOpen));
    EXPECT_EQ(BankFrames().size(), 3u);
}

TEST_F(BankViewTest, OpenAsksAboutThisWindowsChangesFirst) {
    DocOf(frame).SetModifiedFlag();
    saveAnswer = SaveAnswer::Cancel;
    // The command counts as handled even though the user cancels. The empty request list shows
    // that the question comes before the file dialog and that Cancel ends the command there.
    ASSERT_TRUE(frame->RunCommand(cmd::kFileOpen));
    EXPECT_EQ(questions, QStringList{QStringLiteral("Save changes to Bank1?")});
    EXPECT_TRUE(openRequests.empty());
}
