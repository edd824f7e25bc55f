// Patch documents and patch files: what is written, what loads, the save and open commands,
// the save question, and the patch window with its menu and placement.

#include "tests/editor/editor_fixture.h"

#include "framework/document_frame.h"
#include "midi/midi_engine.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

void WriteFile(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The file of an all-zero patch for device ID dd.
Bytes ZeroPatchFile(std::uint8_t dd) {
    // 256 zero bytes at 00-00-00, then 192 at 00-02-00; the framing written over zeros.
    Bytes file(468, 0x00);
    const Bytes first = {0xF0, 0x41, dd, 0x14, 0x12, 0x00, 0x00, 0x00};
    const Bytes second = {0x00, 0xF7, 0xF0, 0x41, dd, 0x14, 0x12, 0x00, 0x02, 0x00};
    const Bytes end = {0x7E, 0xF7};
    std::copy(first.begin(), first.end(), file.begin());
    std::copy(second.begin(), second.end(), file.begin() + 264);
    std::copy(end.begin(), end.end(), file.end() - 2);
    return file;
}

class PatchDocumentTest : public EditorTest {
protected:
    explicit PatchDocumentTest(Services services = Services::Fake) : EditorTest(services) {}

    QString FilePath(const QString& name) const { return m_files.filePath(name); }
    QString Folder() const { return QDir(m_files.path()).absolutePath(); }

private:
    QTemporaryDir m_files;
};

TEST_F(PatchDocumentTest, SavingANewPatchWritesItsTwoPackets) {
    const struct {
        int channel;
        std::uint8_t deviceId;
    } cases[] = {{1, 0x00}, {16, 0x0F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        Settings::Set_midi_D50Channel(c.channel);
        Settings::Set_file_LastPatchDir(Folder());
        QDir::setCurrent(QDir::rootPath());
        CEditD50Frame* frame = NewPatchWindow();
        const QString title = DocOf(frame).Title();
        const QString path = FilePath(QStringLiteral("new%1.p50").arg(c.channel));
        saveAnswerPath = path;

        ASSERT_TRUE(frame->IsCommandEnabled(cmd::kPatchSave));
        ASSERT_TRUE(frame->RunCommand(cmd::kPatchSave));
        ASSERT_TRUE(lastSaveRequest.has_value());
        EXPECT_EQ(lastSaveRequest->filter, QStringLiteral("Default Type (*.p50)|*.p50||"));
        EXPECT_EQ(lastSaveRequest->defaultExtension, QStringLiteral("p50"));
        EXPECT_EQ(lastSaveRequest->initialFileName, title);
        EXPECT_EQ(lastSaveRequest->directory, Folder()); // starts in the last patch folder
        EXPECT_EQ(ReadFile(path), ZeroPatchFile(c.deviceId));
        EXPECT_EQ(DocOf(frame).PathName(), path);
        EXPECT_EQ(DocOf(frame).Title(), QStringLiteral("new%1").arg(c.channel));
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("new%1 - Vexal").arg(c.channel));
        EXPECT_FALSE(DocOf(frame).IsModified());
        frame->DestroyFrame();
        ProcessEvents();
    }
    EXPECT_TRUE(warnings.isEmpty());
}

// The dialogs start in the last patch folder without moving the process there, so a relative
// path means the same before and after.
TEST_F(PatchDocumentTest, OpenAndSaveAsLeaveTheWorkingDirectoryAlone) {
    Settings::Set_file_LastPatchDir(Folder());
    QDir::setCurrent(QDir::rootPath());
    QTemporaryDir other;
    const QString otherFolder = QDir(other.path()).absolutePath();
    CEditD50Frame* frame = NewPatchWindow();

    saveAnswerPath = other.filePath(QStringLiteral("Soft Pad.p50"));
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchSaveAs));
    ASSERT_TRUE(lastSaveRequest.has_value());
    EXPECT_EQ(lastSaveRequest->directory, Folder());
    EXPECT_EQ(QDir::currentPath(), QDir::rootPath());

    openAnswer = *saveAnswerPath;
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchOpen));
    ASSERT_TRUE(lastOpenRequest.has_value());
    EXPECT_EQ(lastOpenRequest->directory, otherFolder);
    EXPECT_EQ(QDir::currentPath(), QDir::rootPath());
    EXPECT_EQ(Settings::file_LastPatchDir(), otherFolder);
}

TEST_F(PatchDocumentTest, SaveAsAddsTheExtensionAndRemembersTheFolder) {
    QTemporaryDir other;
    CEditD50Frame* frame = NewPatchWindow();
    DocOf(frame).SetByte(13, 42);
    saveAnswerPath = other.filePath(QStringLiteral("Soft Pad"));
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchSaveAs));
    const QString saved = other.filePath(QStringLiteral("Soft Pad.p50"));
    EXPECT_EQ(ReadFile(saved).size(), 468u);
    EXPECT_EQ(DocOf(frame).Title(), QStringLiteral("Soft Pad"));
    EXPECT_EQ(Settings::file_LastPatchDir(), QDir(other.path()).absolutePath());

    // "Save" now goes to the file without asking; "Save As" always asks; Cancel saves nothing.
    lastSaveRequest.reset();
    DocOf(frame).SetByte(13, 43);
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchSave));
    EXPECT_FALSE(lastSaveRequest.has_value());
    EXPECT_EQ(ReadFile(saved)[8 + 13], 43);
    saveAnswerPath.reset();
    DocOf(frame).SetByte(13, 44);
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchSaveAs));
    EXPECT_TRUE(lastSaveRequest.has_value());
    EXPECT_EQ(ReadFile(saved)[8 + 13], 43);
    EXPECT_TRUE(DocOf(frame).IsModified());
}

TEST_F(PatchDocumentTest, ASavedPatchLoadsBackWhateverTheChannel) {
    CEditD50Frame* frame = NewPatchWindow();
    CEditD50Doc& doc = DocOf(frame);
    d50::PatchData patch{};
    for (std::size_t i = 0; i < patch.size(); ++i) {
        patch[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0x7F);
    }
    doc.SetPatch(patch.data());
    Settings::Set_midi_D50Channel(5);
    const QString path = FilePath(QStringLiteral("round.p50"));
    ASSERT_TRUE(doc.DoSave(path));
    const Bytes written = ReadFile(path);
    ASSERT_EQ(written.size(), 468u);
    EXPECT_EQ(written[2], 0x04);
    frame->DestroyFrame();
    ProcessEvents();

    Settings::Set_midi_D50Channel(1);
    auto* reopened = static_cast<CEditD50Doc*>(Opener().OpenPatch(path));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Bytes(), patch);
    EXPECT_FALSE(reopened->IsModified());
    EXPECT_EQ(reopened->Title(), QStringLiteral("round"));
    // Written again byte for byte, but for the device ID of today's channel.
    const QString again = FilePath(QStringLiteral("again.p50"));
    ASSERT_TRUE(reopened->DoSave(again, false));
    Bytes expected = written;
    expected[2] = expected[268] = 0x00;
    EXPECT_EQ(ReadFile(again), expected);
}

TEST_F(PatchDocumentTest, FilesAreCheckedByTheirLengthOnly) {
    Bytes foreign(468, 0x55); // no framing, no checksums, any device and address
    for (std::size_t i = 8; i < 264; ++i) {
        foreign[i] = static_cast<std::uint8_t>(i & 0x7F);
    }
    for (std::size_t i = 274; i < 466; ++i) {
        foreign[i] = static_cast<std::uint8_t>((i * 3) & 0x7F);
    }
    d50::PatchData foreignPatch{};
    for (std::size_t i = 0; i < 256; ++i) {
        foreignPatch[i] = static_cast<std::uint8_t>((i + 8) & 0x7F);
    }
    for (std::size_t i = 256; i < 448; ++i) {
        foreignPatch[i] = static_cast<std::uint8_t>(((i + 18) * 3) & 0x7F);
    }
    const struct {
        const char* name;
        Bytes bytes;
        bool opens;
        d50::PatchData patch;
    } cases[] = {
        {"empty.p50", {}, true, {}},
        {"short.p50", Bytes(467, 0), false, {}},
        {"long.syx", Bytes(469, 0), false, {}},
        {"bank.d50.p50", Bytes(36048, 0), false, {}},
        {"foreign.syx", foreign, true, foreignPatch},
        {"other device.p50", ZeroPatchFile(0x0B), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = FilePath(QString::fromLatin1(c.name));
        WriteFile(path, c.bytes);
        warnings.clear();
        const std::size_t before = PatchDocumentCount();
        auto* doc = static_cast<CEditD50Doc*>(Opener().OpenPatch(path));
        if (!c.opens) {
            EXPECT_EQ(doc, nullptr);
            EXPECT_EQ(warnings, QStringList{QStringLiteral("Unexpected file format.")});
            EXPECT_EQ(PatchDocumentCount(), before);
            continue;
        }
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(warnings.isEmpty());
        EXPECT_EQ(doc->Bytes(), c.patch);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(PatchDocumentTest, FailingToSaveLeavesThePreviousFileWhole) {
    const QString path = FilePath(QStringLiteral("keep.p50"));
    Bytes previous = ZeroPatchFile(0);
    previous[8 + 13] = 99;
    WriteFile(path, previous);
    auto* doc = static_cast<CEditD50Doc*>(Opener().OpenPatch(path));
    ASSERT_NE(doc, nullptr);
    doc->SetByte(13, 12);

    // A file size limit below a patch file: every write of one fails, as on a full disk.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool savedOk = doc->Frame()->RunCommand(cmd::kPatchSave);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(savedOk); // the command ran
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Failed to save document.")});
    EXPECT_EQ(ReadFile(path), previous);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("keep.p50")});
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetByte(13), 12);
    EXPECT_EQ(doc->PathName(), path);
}

// Bringing an unchanged file's window forward is the application's part of opening.
class PatchOpenCommandTest : public PatchDocumentTest {
protected:
    PatchOpenCommandTest() : PatchDocumentTest(Services::Application) {}
};

TEST_F(PatchOpenCommandTest, OpenAsksTheQuestionThenPlaysTheOpenedPatch) {
    OpenMidi();
    const QString path = FilePath(QStringLiteral("lead.p50"));
    Bytes file = ZeroPatchFile(0);
    file[8 + 13] = 66;
    WriteFile(path, file);
    Settings::Set_file_LastPatchDir(Folder());

    CEditD50Frame* frame = NewPatchWindow();
    DocOf(frame).SetByte(13, 5);
    NewPacketsWhenQuiet();

    // Cancel at the question: no dialog.
    saveAnswer = SaveAnswer::Cancel;
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchOpen));
    EXPECT_EQ(questions, QStringList{QStringLiteral("Save changes to Patch1?")});
    EXPECT_FALSE(lastOpenRequest.has_value());

    // No at the question, Cancel in the dialog: nothing opens.
    saveAnswer = SaveAnswer::No;
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchOpen));
    ASSERT_TRUE(lastOpenRequest.has_value());
    EXPECT_EQ(lastOpenRequest->filter,
              QStringLiteral("Default Types (*.p50;*.syx)|*.p50;*.syx|All Files (*.*)|*.*||"));
    EXPECT_EQ(lastOpenRequest->defaultExtension, QStringLiteral("p50"));
    EXPECT_EQ(lastOpenRequest->initialFileName, QString());
    EXPECT_EQ(lastOpenRequest->directory, Folder());
    EXPECT_EQ(PatchDocumentCount(), 1u);

    openAnswer = path;
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchOpen));
    ASSERT_EQ(PatchDocumentCount(), 2u);
    auto* opened = static_cast<CEditD50Doc*>(PatchKind().Documents().back());
    EXPECT_EQ(opened->GetByte(13), 66);
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[13] == 66; }));
    EXPECT_EQ(Settings::file_LastPatchDir(), Folder());

    // The same file again, unchanged: the first window comes forward and plays again.
    Activate(frame);
    NewPacketsWhenQuiet();
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchOpen));
    EXPECT_EQ(PatchDocumentCount(), 2u);
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[13] == 66; }));

    // Changed in its window: a second copy opens from the file.
    opened->SetByte(13, 67);
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchOpen));
    EXPECT_EQ(PatchDocumentCount(), 3u);

    // A file that does not load sends nothing and leaves no window.
    const QString bad = FilePath(QStringLiteral("bad.syx"));
    WriteFile(bad, Bytes(300, 0));
    Activate(frame);
    NewPacketsWhenQuiet();
    openAnswer = bad;
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchOpen));
    EXPECT_EQ(PatchDocumentCount(), 3u);
    EXPECT_EQ(warnings.back(), QStringLiteral("Unexpected file format."));
    EXPECT_EQ(NewPacketsWhenQuiet(), 0u);
}

TEST_F(PatchDocumentTest, DocumentOperations) {
    CEditD50Frame* frame = NewPatchWindow();
    CEditD50Doc& doc = DocOf(frame);

    doc.SetByte(20, 0x1FF); // the low 8 bits, read back sign-extended
    EXPECT_EQ(doc.GetByte(20), -1);
    EXPECT_EQ(doc.Bytes()[20], 0xFF);
    doc.SetByte(20, 0x7F);
    EXPECT_EQ(doc.GetByte(20), 127);
    EXPECT_TRUE(doc.IsModified());

    const struct {
        const char* text;
        std::vector<std::uint8_t> codes; // 10 codes at 128
        const char* readBack;
    } names[] = {
        {"Piano", {16, 35, 27, 40, 41, 0, 0, 0, 0, 0}, "Piano"},
        {"ABCDEFGHIJKL", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "ABCDEFGHIJ"},
        {" a-0 ", {0, 27, 63, 62, 0, 0, 0, 0, 0, 0}, " a-0"},
        {"A\xE9!B", {1, 0, 0, 2, 0, 0, 0, 0, 0, 0}, "A  B"},
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ""},
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name.text);
        doc.SetModifiedFlag(false);
        doc.SetText(128, 10, QString::fromLatin1(name.text));
        EXPECT_EQ(std::vector<std::uint8_t>(doc.Bytes().begin() + 128, doc.Bytes().begin() + 138),
                  name.codes);
        EXPECT_EQ(doc.Bytes()[138], 0); // nothing past the length
        EXPECT_EQ(doc.GetText(128, 10), QString::fromLatin1(name.readBack));
        EXPECT_TRUE(doc.IsModified());
    }

    // SetPatch relabels everything but touches neither the flag nor the D50.
    OpenMidi();
    doc.SetModifiedFlag(false);
    d50::PatchData patch{};
    patch[0] = 36;   // Coarse C4
    patch[384] = 4;  // patch name "D"
    patch[320] = 12; // lower tone name "L"
    doc.SetPatch(patch.data());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Leaf(frame, 0), QStringLiteral("Coarse [C4]"));
    EXPECT_EQ(ViewOf(frame).PatchRoot()->text(0), QStringLiteral("Patch [D]"));
    EXPECT_EQ(ViewOf(frame).LowerToneRoot()->text(0), QStringLiteral("L-Tone [L]"));
    EXPECT_EQ(NewPacketsWhenQuiet(), 0u);
}

TEST_F(PatchDocumentTest, ClosingAModifiedPatchAsksFirst) {
    CEditD50Frame* frame = NewPatchWindow();
    QPointer<CEditD50Frame> watch(frame);
    DocOf(frame).SetByte(1, 3);
    saveAnswer = SaveAnswer::Cancel;
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchClose));
    EXPECT_EQ(questions, QStringList{QStringLiteral("Save changes to Patch1?")});
    ProcessEvents();
    ASSERT_FALSE(watch.isNull());

    saveAnswer = SaveAnswer::No;
    frame->close(); // the window's close box goes the same way
    ProcessEvents();
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(PatchDocumentCount(), 0u);
}

TEST_F(PatchDocumentTest, ThePatchWindowHasMenu129AndStepsAwayFromTheStoredPlace) {
    Settings::Set_dims_X(100);
    Settings::Set_dims_Y(50);
    Settings::Set_dims_DX(500);
    Settings::Set_dims_DY(400);
    CEditD50Frame* first = NewPatchWindow();
    EXPECT_EQ(first->pos(), QPoint(100, 50));
    EXPECT_EQ(first->size(), QSize(500, 400));
    CEditD50Frame* second = NewPatchWindow();
    EXPECT_EQ(second->pos(), QPoint(115, 65));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Patch2 - Vexal"));
    EXPECT_EQ(second->findChildren<QLabel*>(QStringLiteral("statusPane")).size(), 1);

    QStringList menus;
    for (QAction* menuAction : second->menuBar()->actions()) {
        QString line = menuAction->text() + QLatin1Char(':');
        for (QAction* item : menuAction->menu()->actions()) {
            line += QLatin1Char('|') + (item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        menus.append(line);
    }
    EXPECT_EQ(menus, (QStringList{
                         "&File:|&New \tCtrl+N|&Open...\tCtrl+O|&Close|-|Ne&w Bank|-|&Save\tCtrl+S|"
                         "Save &As...|Store to Ban&k...|-|&Get Patch from D50...\tCtrl+G|-|&Library...\tCtrl+L|-|"
                         "Find D&50...|Configura&tion...|-|Recent File|-|E&xit",
                         "&Edit:|&Undo\tCtrl+Z|Re&do\tCtrl+Shift+Z|-|&Copy \tCtrl+C|"
                         "&Paste \tCtrl+V|-|&Expand All|Collapse &All|-|&Randomize\tCtrl+R|"
                         "Morph &With...|Nudge &Toward|Nudge Awa&y|&Breed...|Co&mpare\tCtrl+M|-|"
                         "P&lay\tSpace",
                         "&View:|&Panel|&Envelopes\tCtrl+E|"
                         "&Structures",
                         "&Help:|&Index|-|&About Vexal...",
                     }));
    const struct {
        int command;
        QList<QKeySequence> keys;
    } shortcuts[] = {
        {cmd::kNewPatch,
         {QKeySequence(QStringLiteral("Ctrl+N")), QKeySequence(QStringLiteral("Ctrl+P"))}},
        {cmd::kPatchOpen, {QKeySequence(QStringLiteral("Ctrl+O"))}},
        {cmd::kFileNew, {QKeySequence(QStringLiteral("Ctrl+B"))}},
        {cmd::kPatchSave, {QKeySequence(QStringLiteral("Ctrl+S"))}},
        {cmd::kRandomize, {QKeySequence(QStringLiteral("Ctrl+R"))}},
        {cmd::kEditUndo, {QKeySequence(QStringLiteral("Ctrl+Z"))}},
        {cmd::kEditRedo, {QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}},
        {cmd::kCompare, {QKeySequence(QStringLiteral("Ctrl+M"))}},
        {cmd::kEnvelopes, {QKeySequence(QStringLiteral("Ctrl+E"))}},
        {cmd::kLibrary, {QKeySequence(QStringLiteral("Ctrl+L"))}},
    };
    for (const auto& s : shortcuts) {
        EXPECT_EQ(second->Action(s.command)->shortcuts(), s.keys) << s.command;
    }
    for (int command : {cmd::kPatchOpen, cmd::kPatchClose, cmd::kPatchSave, cmd::kPatchSaveAs,
                        cmd::kExpandAll, cmd::kCollapseAll, cmd::kRandomize}) {
        EXPECT_TRUE(second->IsCommandEnabled(command)) << command;
    }
    EXPECT_EQ(second->Action(cmd::kPatchSaveAs)->statusTip(),
              QStringLiteral("Save this patch with a new name"));
}

} // namespace
