// Bank files: reading by length only, writing 136 packets with the configured device ID,
// saving that never loses the file already there, the Save and Open dialog filters.

#include "tests/bank/bank_fixture.h"

#include "bank/bank_filters.h"
#include "codec/dt1_codec.h"
#include "model/factory_dump.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray RandomBytes(int count, quint32 seed) {
    QByteArray bytes(count, '\0');
    QRandomGenerator generator(seed);
    for (char& byte : bytes) {
        byte = static_cast<char>(generator.bounded(256));
    }
    return bytes;
}

std::vector<std::uint8_t> ImageOf(const QByteArray& dump) {
    std::vector<std::uint8_t> image(dt1::kBankImageSize);
    dt1::ParseDump(reinterpret_cast<const std::uint8_t*>(dump.constData()),
                   static_cast<std::size_t>(dump.size()), image.data());
    return image;
}

// Writes beyond this many bytes fail for as long as it lives (as on a full disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

using BankDocumentTest = BankWindowTest;

TEST_F(BankDocumentTest, WrongLengthsAreRefusedWithUnexpectedFileFormat) {
    ASSERT_TRUE(Start());
    for (const int size : {kDumpSize - 1, kDumpSize + 1, 0, 468}) {
        SCOPED_TRACE(size);
        warnings.clear();
        const QString path = WriteFile(QStringLiteral("wrong.d50"), RandomBytes(size, 7));
        EXPECT_EQ(opener.OpenBank(path), nullptr);
        EXPECT_EQ(warnings, QStringList{QStringLiteral("Unexpected file format.")});
        EXPECT_EQ(BankFrames().size(), 1u);
    }
}

TEST_F(BankDocumentTest, AnyFileOfDumpLengthOpensAndShowsWhatItsBytesDecodeTo) {
    ASSERT_TRUE(Start());
    QByteArray bytes = RandomBytes(kDumpSize, 11);
    // Slot 11's name, image offset 384, travels in the second packet: file offset 266 + 8 + 128.
    const char name[] = {19, 41, 32, 46, 0, 16, 27, 30}; // "Soft Pad" as name codes
    for (int i = 0; i < 18; ++i) {
        bytes[266 + 8 + 128 + i] = i < 8 ? name[i] : 0;
    }
    const QString path = WriteFile(QStringLiteral("noise.syx"), bytes);
    auto* frame = FrameOf(opener.OpenBank(path));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("noise - Vexal"));
    EXPECT_EQ(ViewOf(frame).topLevelItem(0)->text(0), QStringLiteral("11  Soft Pad          "));
    EXPECT_FALSE(DocOf(frame).IsModified());
}

TEST_F(BankDocumentTest, SavedFileCarriesTheDeviceIdAndReopensAsTheSameBank) {
    ASSERT_TRUE(Start());
    auto* frame = FrameOf(opener.OpenBank());
    DocOf(frame).LoadFactoryPresets();
    Settings::Set_midi_D50Channel(3);
    const QString path = FilePath(QStringLiteral("channel3.d50"));
    ASSERT_TRUE(DocOf(frame).DoSave(path));

    const QByteArray written = ReadFile(path);
    ASSERT_EQ(written.size(), kDumpSize);
    for (int packet = 0; packet < 136; ++packet) {
        SCOPED_TRACE(packet);
        const int start = packet * 266;
        EXPECT_EQ(static_cast<std::uint8_t>(written[start]), 0xF0);
        EXPECT_EQ(static_cast<std::uint8_t>(written[start + 2]), 0x02);
    }
    EXPECT_EQ(static_cast<std::uint8_t>(written[kDumpSize - 1]), 0xF7);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("channel3 - Vexal"));
    EXPECT_FALSE(DocOf(frame).IsModified());

    Settings::Set_midi_D50Channel(1);
    CVexalDoc copy(Services());
    ASSERT_TRUE(copy.OnOpenDocument(path));
    EXPECT_EQ(copy.Bank().MakeImage(), DocOf(frame).Bank().MakeImage());
}

TEST_F(BankDocumentTest, FreshBankSavesEmptyPatchesAndTheFactoryReverb) {
    ASSERT_TRUE(Start());
    auto* frame = BankFrames().front();
    const QString path = FilePath(QStringLiteral("fresh.d50"));
    ASSERT_TRUE(DocOf(frame).DoSave(path));
    const std::vector<std::uint8_t> image = ImageOf(ReadFile(path));
    const std::vector<std::uint8_t> factory = [] {
        const auto dump = FactoryDump();
        std::vector<std::uint8_t> parsed(dt1::kBankImageSize);
        dt1::ParseDump(dump.data(), dump.size(), parsed.data());
        return parsed;
    }();
    EXPECT_TRUE(std::all_of(image.begin(), image.begin() + 28672, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::equal(image.begin() + 28672, image.end(), factory.begin() + 28672));
}

TEST_F(BankDocumentTest, BankGrownTo65SlotsSavesOnlyTheFirst64AfterSayingSo) {
    ASSERT_TRUE(Start());
    auto* frame = BankFrames().front();
    CVexalDoc& document = DocOf(frame);
    EditBank(document, [](PatchBank& bank) {
        bank.LoadFactory();
        PatchRecord extra = bank.At(5);
        bank.InsertAt(extra, 0);
    });
    ASSERT_EQ(document.Bank().Count(), 65);
    document.SetModifiedFlag();
    const QString asked = QStringLiteral(
        "1 patch after slot 88 will not be saved: a bank file holds 64 patches.\nSave anyway?");

    // Cancel: no file, and closing the window with "Save changes?" Yes keeps it open.
    confirmAnswer = false;
    const QString path = FilePath(QStringLiteral("grown.d50"));
    EXPECT_FALSE(document.DoSave(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    saveAnswer = SaveAnswer::Yes;
    EXPECT_FALSE(frame->CloseFrame());
    EXPECT_EQ(BankFrames().size(), 1u);
    EXPECT_TRUE(saveRequests.empty()); // asked before the file dialog
    EXPECT_EQ(confirmations, (QStringList{asked, asked}));
    EXPECT_TRUE(document.IsModified());

    confirmAnswer = true;
    ASSERT_TRUE(document.DoSave(path));
    EXPECT_EQ(ReadFile(path).size(), kDumpSize);
    EXPECT_FALSE(document.IsModified());

    // Empty slots after 88 hold no patch: nothing to ask.
    confirmations.clear();
    EditBank(document, [](PatchBank& bank) { bank.At(64).Load(d50::PatchData{}.data()); });
    ASSERT_TRUE(document.DoSave(path));
    EXPECT_TRUE(confirmations.isEmpty());
}

TEST_F(BankDocumentTest, SaveAsAsksWithTheDefaultTypeAndRemembersTheFolder) {
    ASSERT_TRUE(Start());
    auto* frame = BankFrames().front();
    QDir(files.path()).mkdir(QStringLiteral("chosen"));
    saveAnswerPath = FilePath(QStringLiteral("chosen/mybank")); // typed without extension
    ASSERT_TRUE(frame->RunCommand(cmd::kFileSaveAs));
    ASSERT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(saveRequests[0].filter, QStringLiteral("Default Type (*.d50)|*.d50||"));
    EXPECT_EQ(saveRequests[0].defaultExtension, QStringLiteral("d50"));
    EXPECT_EQ(saveRequests[0].initialFileName, QStringLiteral("Bank1"));
    EXPECT_EQ(saveRequests[0].directory, QFileInfo(files.path()).canonicalFilePath());
    EXPECT_TRUE(QFileInfo::exists(FilePath(QStringLiteral("chosen/mybank.d50"))));
    EXPECT_EQ(Settings::file_LastDir(), FilePath(QStringLiteral("chosen")));
    EXPECT_EQ(DocOf(frame).PathName(), FilePath(QStringLiteral("chosen/mybank.d50")));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("mybank - Vexal"));

    // Save now writes to that file without asking.
    ASSERT_TRUE(frame->RunCommand(cmd::kFileSave));
    EXPECT_EQ(saveRequests.size(), 1u);
}

// The dialogs start in the last bank folder without moving the process there, so a relative path
// means the same before and after.
TEST_F(BankDocumentTest, OpenAndSaveAsLeaveTheWorkingDirectoryAlone) {
    ASSERT_TRUE(Start());
    auto* frame = BankFrames().front();
    const QString working = QDir::currentPath();
    QDir(files.path()).mkdir(QStringLiteral("chosen"));
    const QString chosen = FilePath(QStringLiteral("chosen"));

    saveAnswerPath = chosen + QStringLiteral("/mybank.d50");
    ASSERT_TRUE(frame->RunCommand(cmd::kFileSaveAs));
    ASSERT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(saveRequests[0].directory, QFileInfo(files.path()).canonicalFilePath());
    EXPECT_EQ(QDir::currentPath(), working);

    openAnswer = *saveAnswerPath;
    DocOf(frame).SetModifiedFlag();
    ASSERT_TRUE(frame->RunCommand(cmd::kFileOpen));
    ASSERT_EQ(openRequests.size(), 1u);
    EXPECT_EQ(openRequests[0].directory, QFileInfo(chosen).canonicalFilePath());
    EXPECT_EQ(QDir::currentPath(), working);
    EXPECT_EQ(Settings::file_LastDir(), chosen);
}

TEST_F(BankDocumentTest, CancelledSaveDialogChangesNothing) {
    ASSERT_TRUE(Start());
    auto* frame = BankFrames().front();
    DocOf(frame).SetModifiedFlag();
    saveAnswerPath.reset();
    EXPECT_FALSE(DocOf(frame).DoSave(QString()));
    EXPECT_TRUE(DocOf(frame).IsModified());
    EXPECT_TRUE(DocOf(frame).PathName().isEmpty());
    EXPECT_EQ(Settings::file_LastDir(), files.path());
}

TEST_F(BankDocumentTest, FailedSaveKeepsTheFileThatWasThere) {
    ASSERT_TRUE(Start());
    auto* frame = BankFrames().front();
    const QByteArray previous = RandomBytes(kDumpSize, 3);
    const QString path = WriteFile(QStringLiteral("keep.d50"), previous);
    saveAnswerPath = path;
    {
        FileSizeLimit limit(30000);
        // Through the dialog (no path given) and straight to the path.
        EXPECT_FALSE(DocOf(frame).DoSave(QString()));
        EXPECT_FALSE(DocOf(frame).DoSave(path));
    }
    EXPECT_EQ(warnings, QStringList(2, QStringLiteral("Failed to save document.")));
    EXPECT_EQ(ReadFile(path), previous);
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.d50")});
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Bank1 - Vexal"));
}

TEST_F(BankDocumentTest, FiltersFollowTheFileSettings) {
    struct Case {
        const char* defExt;
        const char* ext1;
        const char* ext2;
        const char* open;
        const char* save;
    };
    const Case cases[] = {
        {"d50", "d50", "syx",
         "Default Type (*.d50)|*.d50|All Patchbank Types (*.d50;*.syx)|*.d50;*.syx|All Files "
         "(*.*)|*.*||",
         "Default Type (*.d50)|*.d50||"},
        {"", "d50", "syx", "|All Patchbank Types (*.d50;*.syx)|*.d50;*.syx|All Files (*.*)|*.*||",
         "||"},
        {"syx", "", "syx",
         "Default Type (*.syx)|*.syx|All Patchbank Types (;*.syx)|;*.syx|All Files (*.*)|*.*||",
         "Default Type (*.syx)|*.syx||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        Settings::Set_file_DefExt(QString::fromLatin1(c.defExt));
        Settings::Set_file_Ext(1, QString::fromLatin1(c.ext1));
        Settings::Set_file_Ext(2, QString::fromLatin1(c.ext2));
        EXPECT_EQ(BuildOpenFilter(), QString::fromLatin1(c.open));
        EXPECT_EQ(BuildSaveFilter(), QString::fromLatin1(c.save));
    }
}

TEST_F(BankDocumentTest, FactoryPresetsOpenUnmodifiedWithoutPathAndOfferTheirTitle) {
    ASSERT_TRUE(Start());
    auto* first = BankFrames().front();
    ASSERT_TRUE(first->RunCommand(cmd::kFactoryPresets));
    ASSERT_EQ(BankFrames().size(), 2u);
    auto* presets = BankFrames().back();
    EXPECT_EQ(presets->windowTitle(), QStringLiteral("Factory Presets - Vexal"));
    EXPECT_FALSE(DocOf(presets).IsModified());
    EXPECT_TRUE(DocOf(presets).PathName().isEmpty());
    EXPECT_FALSE(DocOf(presets).Bank().At(0).empty);

    saveAnswerPath.reset();
    presets->RunCommand(cmd::kFileSave);
    ASSERT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(saveRequests[0].initialFileName, QStringLiteral("Factory Presets"));
}
