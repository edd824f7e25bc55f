// Every state of the instrument kept, in the whole application over the loopback with the
// simulated D50: a Download is kept in the library and opens from the Library window as the
// very bank it was; Get Patch keeps its patch; the setting turned off keeps nothing; a library
// that cannot be written leaves the downloaded bank in its window and says why.

#include "codec/d50_memory.h"
#include "tests/bank/bank_fixture.h"

#include "codec/dt1_codec.h"
#include "editor/edit_d50_doc.h"
#include "framework/document_template.h"
#include "library/instrument_snapshots.h"
#include "library/library.h"
#include "librarywin/library_window.h"
#include "librarywin/snapshot_choice.h"
#include "model/factory_dump.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/library/library_fixture.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

namespace {

// The D50's memory image: a sound in each slot but two empty ones, one sound twice and one with
// junk in a byte the D50 ignores, then a reverb part.
std::vector<std::uint8_t> InstrumentMemory() {
    std::vector<std::uint8_t> memory(dt1::kBankImageSize, 0);
    for (std::size_t slot = 0; slot < 64; ++slot) {
        d50::PatchData patch = NamedPatch("SNAP " + std::to_string(slot));
        if (slot == 20 || slot == 21) {
            patch = {};
        } else if (slot == 22) {
            patch = NamedPatch("SNAP 2");
        }
        if (slot == 23) {
            patch[kPatchSize - 1] = 0x55;
        }
        std::copy(patch.begin(), patch.end(), memory.begin() + slot * kPatchSize);
    }
    for (std::size_t i = 64 * kPatchSize; i < memory.size(); ++i) {
        memory[i] = static_cast<std::uint8_t>(i % 97);
    }
    return memory;
}

std::vector<std::uint8_t> PatchBytesOf(const PatchBank& bank) {
    BankImage image = bank.MakeImage();
    image.resize(64 * kPatchSize);
    return image;
}

} // namespace

class SnapshotAppTest : public BankTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start());
        frame = BankFrames().front();
        Activate(frame);
        backend->D50().SetMemory(memory);
    }

    // A Download through the bank window's command and dialog; the window it opened.
    CVexalFrame* Download() {
        const std::size_t before = BankFrames().size();
        WhenModal([&](QWidget* dialog) {
            backend->D50().BulkDump();
            ASSERT_TRUE(
                UiEventually([&] { return Control<QPushButton>(dialog, ctl::kOk)->isEnabled(); }));
            QTest::mouseClick(Control<QPushButton>(dialog, ctl::kOk), Qt::LeftButton);
        });
        EXPECT_TRUE(frame->RunCommand(cmd::kDownload));
        return BankFrames().size() == before + 1 ? BankFrames().back() : nullptr;
    }

    // A patch chosen on the D50's panel, once the rows the windows focused have played there.
    void ChooseOnD50(int slot) {
        Activate(frame);
        NewPacketsWhenQuiet();
        ASSERT_TRUE(backend->D50().SelectPatch(slot));
    }

    static std::vector<SnapshotInfo> KeptMemories() {
        Library library(Library::DefaultPath());
        return MemorySnapshots(library);
    }

    static std::vector<SoundSource> SourcesOf(const std::string& name) {
        Library library(Library::DefaultPath());
        const std::vector<SoundRow> rows = library.Search({.text = name});
        return rows.size() == 1 ? library.Sources(rows.front().id) : std::vector<SoundSource>{};
    }

    // Open D50 Snapshot from the Library window, its first memory chosen; what the choice
    // listed and said, and the bank window it opened.
    CVexalFrame* OpenNewestSnapshot(QStringList& listed, QString& said) {
        app->ShowLibraryWindow();
        LibraryWindow* window = app->LibraryWindowIfOpen();
        EXPECT_NE(window, nullptr);
        if (window == nullptr) {
            return nullptr;
        }
        QAction* open = nullptr;
        for (QAction* action : window->findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("&Open D50 Snapshot...")) {
                open = action;
            }
        }
        EXPECT_NE(open, nullptr);
        if (open == nullptr) {
            return nullptr;
        }
        WhenModal([&](QWidget* dialog) {
            auto* choice = qobject_cast<SnapshotChoice*>(dialog);
            ASSERT_NE(choice, nullptr);
            for (int row = 0; row < choice->List()->count(); ++row) {
                listed.append(choice->List()->item(row)->text());
            }
            said = choice->findChild<QLabel*>()->text();
            QTest::mouseClick(
                choice->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open),
                Qt::LeftButton);
        });
        const std::size_t before = BankFrames().size();
        open->trigger();
        ProcessEvents();
        return BankFrames().size() == before + 1 ? BankFrames().back() : nullptr;
    }

    const std::vector<std::uint8_t> memory = InstrumentMemory();
    CVexalFrame* frame = nullptr;
};

TEST_F(SnapshotAppTest, ADownloadIsKeptAndOpensFromTheLibraryWindowByteForByte) {
    CVexalFrame* downloaded = Download();
    ASSERT_NE(downloaded, nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    const std::vector<SnapshotInfo> kept = KeptMemories();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_THAT(kept[0].name, ::testing::MatchesRegex(
                                  "D50 memory, [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}"));
    EXPECT_EQ(
        downloaded->MessageText(),
        QStringLiteral("Kept in the library as \"%1\"").arg(QString::fromStdString(kept[0].name)));

    QStringList listed;
    QString said;
    CVexalFrame* opened = OpenNewestSnapshot(listed, said);

    EXPECT_EQ(listed, QStringList{QString::fromStdString(kept[0].name)});
    EXPECT_FALSE(said.contains(QStringLiteral("no reverb part")));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(DocOf(opened).Title(), QString::fromStdString(kept[0].name));
    EXPECT_FALSE(DocOf(opened).IsModified());
    // The whole memory, the reverb part after the patches too, as the D50 sent it.
    EXPECT_EQ(DocOf(opened).Bank().MakeImage(), memory);
    EXPECT_EQ(DocOf(downloaded).Bank().MakeImage(), memory);
    EXPECT_EQ(opened->MessageText(), DocumentFrame::IdleText());
}

// A memory kept by the version before the whole images: its patches alone, which the choice
// and the bank window say, with the placeholder in place of its reverb part so that its Upload
// asks first.
TEST_F(SnapshotAppTest, AMemoryKeptWithoutItsReverbPartSaysSoWhereItIsChosenAndOpened) {
    ASSERT_NE(Download(), nullptr);
    const std::vector<SnapshotInfo> kept = KeptMemories();
    ASSERT_EQ(kept.size(), 1u);
    SqliteConnection(Library::DefaultPath(), SQLITE_OPEN_READWRITE).Execute(SchemaBackTo(5));

    QStringList listed;
    QString said;
    CVexalFrame* opened = OpenNewestSnapshot(listed, said);

    EXPECT_EQ(listed, QStringList{QString::fromStdString(kept[0].name) + " (no reverb part kept)"});
    EXPECT_THAT(said.toStdString(),
                ::testing::HasSubstr("A memory marked \"no reverb part kept\" was kept by an "
                                     "earlier version"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(PatchBytesOf(DocOf(opened).Bank()),
              std::vector<std::uint8_t>(memory.begin(), memory.begin() + 64 * kPatchSize));
    EXPECT_TRUE(IsPlaceholderReverb(DocOf(opened).Bank().reverb));
    EXPECT_THAT(opened->MessageText().toStdString(),
                ::testing::StartsWith("Kept without its reverb part:"));
    EXPECT_EQ(opened->IdleMessage(), opened->MessageText());
}

TEST_F(SnapshotAppTest, GetPatchKeepsItsPatchAndTheSettingOffKeepsNothing) {
    Settings::Set_library_KeepSnapshots(false);
    ASSERT_NE(Download(), nullptr);
    ChooseOnD50(63);
    ASSERT_TRUE(frame->RunCommand(cmd::kGetPatch));
    EXPECT_TRUE(KeptMemories().empty());
    EXPECT_TRUE(SourcesOf("SNAP 63").empty());

    Settings::Set_library_KeepSnapshots(true);
    ChooseOnD50(63);
    ASSERT_TRUE(frame->RunCommand(cmd::kGetPatch));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    const std::vector<SoundSource> sources = SourcesOf("SNAP 63");
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_THAT(sources[0].path,
                ::testing::MatchesRegex(
                    "D50 patch, [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"));
    EXPECT_EQ(sources[0].position, 0);
    const auto begin = memory.begin() + 63 * kPatchSize;
    EXPECT_TRUE(std::equal(sources[0].bytes.begin(), sources[0].bytes.end(), begin));
    const std::vector<Document*> patches = app->PatchTemplate()->Documents();
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches.back()->Frame()->MessageText(),
              QStringLiteral("Kept in the library as \"%1\"")
                  .arg(QString::fromStdString(sources[0].path)));
    EXPECT_TRUE(KeptMemories().empty()); // a patch is no memory to open as a bank
}

TEST_F(SnapshotAppTest, ALibraryThatCannotBeWrittenLeavesTheDownloadInItsWindowAndSaysWhy) {
    const QString path = QString::fromStdString(Library::DefaultPath());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile notALibrary(path);
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write(QByteArray(4096, 'x'));
    notALibrary.close();

    CVexalFrame* downloaded = Download();
    ASSERT_NE(downloaded, nullptr);
    EXPECT_EQ(PatchBytesOf(DocOf(downloaded).Bank()),
              std::vector<std::uint8_t>(memory.begin(), memory.begin() + 64 * kPatchSize));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_THAT(warnings[0].toStdString(),
                ::testing::HasSubstr("The D50's memory is in its window but could not be kept in "
                                     "the library.\nThe file " +
                                     path.toStdString() + " is not a Vexal library."));
}
