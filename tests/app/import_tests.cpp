// Files of D50 data saved by other programs: a bank or patch dump in the program's own layout
// opens as that kind under any name; a file in another layout that fails its kind's exact
// format is offered for import into a new bank, and File > Import does the same on purpose.

#include "tests/bank/bank_fixture.h"

#include "app/single_instance.h"
#include "codec/dt1_codec.h"
#include "framework/document_template.h"
#include "model/patch_bank.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"
#include "tests/codec/allocation_meter.h"

#include <QMessageBox>
#include <QTest>

#include <vector>

namespace {

QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// The factory bank as a bulk dump from a D50 set to deviceId, as any program records it.
QByteArray FactoryBankDump(std::uint8_t deviceId) {
    PatchBank factory;
    factory.LoadFactory();
    const BankImage image = factory.MakeImage();
    return Bytes(dt1::Packetize(image.data(), image.size(), deviceId, dt1::kInternalMemoryAddress));
}

// The factory bank's patches at slots as single-patch dumps, one after the other.
QByteArray SinglePatchDumps(const std::vector<int>& picked) {
    PatchBank factory;
    factory.LoadFactory();
    QByteArray file;
    for (int slot : picked) {
        file += Bytes(dt1::Packetize(factory.At(slot).data.data(), 448, 0, 0));
    }
    return file;
}

// The factory bank as 128-byte packets, the one holding bytes 2560..2687 (in patch 16) damaged.
QByteArray BankIn128BytePackets() {
    PatchBank factory;
    factory.LoadFactory();
    const BankImage image = factory.MakeImage();
    QByteArray file;
    for (std::size_t at = 0; at < image.size(); at += 128) {
        std::vector<std::uint8_t> packet(128 + 10);
        dt1::BuildPacket(image.data() + at, 128, 5, 0x8000 + static_cast<std::uint32_t>(at),
                         packet.data());
        if (at == 2560) {
            packet[136] ^= 0x01;
        }
        file += Bytes(packet);
    }
    return file;
}

class ImportTest : public BankTest {
protected:
    std::vector<Document*> PatchDocuments() const {
        return app->PatchTemplate() ? app->PatchTemplate()->Documents() : std::vector<Document*>{};
    }
};

} // namespace

TEST_F(ImportTest, OpeningSinglePatchDumpsOffersANewBankTitledAfterTheFile) {
    const QString path = WriteFile(QStringLiteral("collection.syx"), SinglePatchDumps({4, 0, 9}));
    ASSERT_TRUE(Start({path}));
    EXPECT_EQ(offers, QStringList{QStringLiteral("collection.syx holds 3 D50 patches in another "
                                                 "layout. Import them into a new bank?")});
    ASSERT_EQ(BankFrames().size(), 1u);
    CVexalFrame* frame = BankFrames().front();
    CVexalDoc& document = DocOf(frame);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("collection* - Vexal"));
    EXPECT_TRUE(document.PathName().isEmpty());
    EXPECT_TRUE(document.IsModified());
    PatchBank factory;
    factory.LoadFactory();
    EXPECT_EQ(document.Bank().At(0).data, factory.At(4).data);
    EXPECT_EQ(document.Bank().At(1).data, factory.At(0).data);
    EXPECT_EQ(document.Bank().At(2).data, factory.At(9).data);
    EXPECT_EQ(document.Bank().At(3).empty, 1);
    EXPECT_EQ(document.Bank().reverb, factory.reverb);
    // All went as asked: news, not a warning.
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(informations, QStringList{QStringLiteral(
                                "Imported 3 patches from collection.syx.\nThe file holds no "
                                "complete reverb part; the bank has the factory one.")});
    EXPECT_EQ(ViewOf(frame).topLevelItem(1)->text(0).left(4), QStringLiteral("12  "));
}

TEST_F(ImportTest, ASingleOfAType17To32IsSaidToPlayTheBanksProgram) {
    PatchBank factory;
    factory.LoadFactory();
    PatchRecord own = factory.At(2);
    own.data[kPatchCommon + 30] = 17; // type 18
    const QString path =
        WriteFile(QStringLiteral("own.syx"),
                  SinglePatchDumps({4}) + Bytes(dt1::Packetize(own.data.data(), 448, 0, 0)));
    ASSERT_TRUE(Start({path}));
    EXPECT_EQ(warnings, QStringList{QStringLiteral(
                            "Imported 2 patches from own.syx.\nThe file holds no complete reverb "
                            "part; the bank has the factory one.\nPatch 12 uses reverb type 18, "
                            "whose program own.syx does not hold: it will play the program of "
                            "that type here.")});
}

TEST_F(ImportTest, ADamagedPacketLeavesItsPatchesEmptyAndIsSaid) {
    ASSERT_TRUE(Start());
    const QString path = WriteFile(QStringLiteral("other.syx"), BankIn128BytePackets());
    ASSERT_NE(app->OpenDocumentFile(path), nullptr);
    ASSERT_EQ(BankFrames().size(), 2u);
    const CVexalDoc& document = DocOf(BankFrames().back());
    PatchBank factory;
    factory.LoadFactory();
    EXPECT_EQ(document.Bank().At(5).empty, 1);
    EXPECT_EQ(document.Bank().At(4).data, factory.At(4).data);
    EXPECT_EQ(document.Bank().At(6).data, factory.At(6).data);
    EXPECT_EQ(document.Bank().reverb, factory.reverb); // the file's own, complete
    // A patch lost on the way is a warning.
    EXPECT_TRUE(informations.isEmpty());
    EXPECT_EQ(warnings, QStringList{QStringLiteral(
                            "Imported 63 patches from other.syx.\nPatch 16 did not arrive whole "
                            "in the file; its slot is empty.")});
}

TEST_F(ImportTest, DecliningOrAFileWithoutD50DataOpensNothing) {
    ASSERT_TRUE(Start());
    offerAnswer = false;
    const QString single = WriteFile(QStringLiteral("one.syx"), SinglePatchDumps({1}) + '\xF7');
    EXPECT_EQ(app->OpenDocumentFile(single), nullptr);
    EXPECT_EQ(offers, QStringList{QStringLiteral("one.syx holds 1 D50 patch in another layout. "
                                                 "Import it into a new bank?")});
    EXPECT_TRUE(warnings.isEmpty());

    const QString other = WriteFile(QStringLiteral("notes.mid"), QByteArray("MThd\0\0\0\6", 8));
    EXPECT_EQ(app->OpenDocumentFile(other), nullptr);
    EXPECT_EQ(offers.size(), 1);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Unexpected file format.")});
    EXPECT_EQ(BankFrames().size(), 1u);
}

TEST_F(ImportTest, FileImportMakesANewBankWithoutAsking) {
    ASSERT_TRUE(Start());
    openAnswer = WriteFile(QStringLiteral("set.syx"), SinglePatchDumps({3}));
    ASSERT_TRUE(BankFrames().front()->RunCommand(cmd::kFileImport));
    EXPECT_TRUE(offers.isEmpty());
    ASSERT_EQ(BankFrames().size(), 2u);
    EXPECT_EQ(BankFrames().back()->windowTitle(), QStringLiteral("set* - Vexal"));
    ASSERT_FALSE(openRequests.empty());
    EXPECT_TRUE(openRequests.back().filter.contains(QStringLiteral("*.mid")));
}

// A machine short of memory: the reader cannot finish, and every way in says so and loses nothing.
TEST_F(ImportTest, AFileTooLargeForTheMemoryLeftIsSaidAndEveryWindowStays) {
    ASSERT_TRUE(Start());
    // One D50 packet that never ends: the reader must gather its 8 MB.
    QByteArray packet("\xF0\x41\x00\x14\x12\x00\x00\x00", 8);
    packet.append(8 << 20, '\x01');
    const QString path = WriteFile(QStringLiteral("endless.syx"), packet);
    openAnswer = path;
    const QString said = QStringLiteral("There is not enough memory to read endless.syx.");
    {
        const allocation_meter::ScopedLimit limit(allocation_meter::Live() + (4 << 20));
        EXPECT_EQ(app->OpenDocumentFile(path), nullptr);
        EXPECT_TRUE(BankFrames().front()->RunCommand(cmd::kFileImport));
    }
    EXPECT_EQ(warnings, QStringList({said, said}));
    EXPECT_TRUE(offers.isEmpty());
    EXPECT_EQ(BankFrames().size(), 1u);
}

// What a musician double-clicks: a bank dump saved as .syx by another program is the bank file's
// layout, so it opens as a bank on its own path without a word and Save writes it back as it was.
TEST_F(ImportTest, ABankDumpOfAnyNameOpensAsABankOnItsPathAndSavesBackTheSameBytes) {
    const QByteArray dump = FactoryBankDump(0);
    const QString path = WriteFile(QStringLiteral("Fantasia.syx"), dump);
    ASSERT_TRUE(Start({path}));
    ASSERT_EQ(BankFrames().size(), 1u);
    CVexalFrame* frame = BankFrames().front();
    EXPECT_EQ(DocOf(frame).PathName(), path);
    EXPECT_FALSE(DocOf(frame).IsModified());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Fantasia - Vexal"));
    PatchBank factory;
    factory.LoadFactory();
    EXPECT_EQ(DocOf(frame).Bank().At(20).data, factory.At(20).data);
    EXPECT_TRUE(offers.isEmpty());
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_TRUE(PatchDocuments().empty());

    WriteFile(QStringLiteral("Fantasia.syx"), QByteArray());
    ASSERT_TRUE(frame->RunCommand(cmd::kFileSave));
    EXPECT_TRUE(saveRequests.empty());
    EXPECT_EQ(ReadFile(path), dump);
}

// Whichever way a dump comes in (the command line or a later copy, a bank window's Open, a
// patch window's Open), its bytes choose the kind, whatever its name and device ID.
TEST_F(ImportTest, ADumpInEitherKindsLayoutOpensAsThatKindWhicheverWayItComesIn) {
    ASSERT_TRUE(Start());
    ASSERT_NE(app->PatchTemplate(), nullptr);
    PatchBank factory;
    factory.LoadFactory();
    const QByteArray patch = Bytes(dt1::Packetize(factory.At(7).data.data(), 448, 3, 0));
    enum class Way { CommandLine, BankOpen, PatchOpen };
    struct Case {
        const char* name;
        QByteArray bytes;
        Way way;
        DocumentTemplate* kind;
        int channel; // the D50's, for the save back
    };
    const Case cases[] = {
        {"unit6.syx", FactoryBankDump(5), Way::PatchOpen, app->BankTemplate(), 6},
        {"unit6.p50", FactoryBankDump(5), Way::CommandLine, app->BankTemplate(), 6},
        {"single.syx", patch, Way::BankOpen, app->PatchTemplate(), 4},
        {"single.d50", patch, Way::CommandLine, app->PatchTemplate(), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile(QLatin1String(c.name), c.bytes);
        switch (c.way) {
        case Way::CommandLine:
            EXPECT_NE(app->OpenDocumentFile(path), nullptr);
            break;
        case Way::BankOpen:
            app->OpenBank(path);
            break;
        case Way::PatchOpen:
            app->OpenPatch(path);
            break;
        }
        ASSERT_FALSE(c.kind->Documents().empty());
        Document* opened = c.kind->Documents().back();
        EXPECT_EQ(opened->PathName(), path);
        EXPECT_FALSE(opened->IsModified());

        Settings::Set_midi_D50Channel(c.channel);
        WriteFile(QLatin1String(c.name), QByteArray());
        const bool bank = c.kind == app->BankTemplate();
        ASSERT_TRUE(opened->Frame()->RunCommand(bank ? cmd::kFileSave : cmd::kPatchSave));
        EXPECT_EQ(ReadFile(path), c.bytes);
    }
    EXPECT_TRUE(offers.isEmpty());
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(BankFrames().size(), 3u);
    EXPECT_EQ(PatchDocuments().size(), 2u);
}

// The real box: a question, and Enter takes the offer.
TEST_F(ImportTest, EnterOnTheImportQuestionImports) {
    ASSERT_TRUE(Start());
    AppMessages::SetHooks({[this](QWidget*, const QString& text) { warnings.append(text); }, {}});
    const QString path = WriteFile(QStringLiteral("collection.syx"), SinglePatchDumps({2, 5}));
    QString asked;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal([&](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            asked = box->text();
            icon = box->icon();
        }
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    Document* imported = app->OpenDocumentFile(path);
    EXPECT_EQ(asked, QStringLiteral("collection.syx holds 2 D50 patches in another layout. "
                                    "Import them into a new bank?"));
    EXPECT_EQ(icon, QMessageBox::Question);
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(BankFrames().size(), 2u);
    PatchBank factory;
    factory.LoadFactory();
    EXPECT_EQ(DocOf(BankFrames().back()).Bank().At(1).data, factory.At(5).data);
}

// A start whose only file is declined or cannot be read leaves the window a plain start gives.
TEST_F(ImportTest, ASoleStartFileThatDoesNotOpenLeavesANewEmptyBank) {
    offerAnswer = false;
    const QString declined = WriteFile(QStringLiteral("two.syx"), SinglePatchDumps({1, 2}));
    ASSERT_TRUE(Start({declined}));
    EXPECT_EQ(offers.size(), 1);
    ASSERT_EQ(BankFrames().size(), 1u);
    EXPECT_EQ(BankFrames().front()->windowTitle(), QStringLiteral("Bank1 - Vexal"));
    EXPECT_TRUE(DocOf(BankFrames().front()).PathName().isEmpty());
    EXPECT_TRUE(app->Engine().IsOutputOpen());

    // Handed over by a later copy, a declined file leaves this copy's windows as they were.
    EXPECT_FALSE(app->OnOpenCommand(SingleInstance::OpenCommand(declined)));
    EXPECT_EQ(offers.size(), 2);
    EXPECT_EQ(BankFrames().size(), 1u);
    EXPECT_EQ(app->LiveViewCount(), 1);
    EXPECT_EQ(quitRequests, 0);
}

// A bank-length file with a packet cut short and the rest after it: read at the bank file's
// fixed positions every later patch would be shifted, and Save would write that over the file.
TEST_F(ImportTest, ABankLengthFileThatWouldReadShiftedIsOfferedForImportWithItsPatchesInPlace) {
    QByteArray damaged = FactoryBankDump(0);
    // Packet 6 (image bytes 1280..1535, patches 13 and 14) loses its checksum and F7; junk
    // after the last packet keeps the length.
    damaged.remove(266 * 5 + 256, 10);
    damaged.append(10, '\0');
    ASSERT_EQ(damaged.size(), 36048);
    ASSERT_TRUE(Start());
    const QString path = WriteFile(QStringLiteral("damaged.d50"), damaged);
    ASSERT_NE(app->OpenDocumentFile(path), nullptr);
    EXPECT_EQ(offers, QStringList{QStringLiteral("damaged.d50 holds 62 D50 patches in another "
                                                 "layout. Import them into a new bank?")});
    ASSERT_EQ(BankFrames().size(), 2u);
    const CVexalDoc& document = DocOf(BankFrames().back());
    EXPECT_TRUE(document.PathName().isEmpty());
    PatchBank factory;
    factory.LoadFactory();
    EXPECT_EQ(document.Bank().At(1).data, factory.At(1).data);
    EXPECT_EQ(document.Bank().At(2).empty, 1);
    EXPECT_EQ(document.Bank().At(3).empty, 1);
    EXPECT_EQ(document.Bank().At(4).data, factory.At(4).data);
    EXPECT_EQ(document.Bank().At(63).data, factory.At(63).data);
    EXPECT_EQ(document.Bank().reverb, factory.reverb);
    EXPECT_EQ(ReadFile(path), damaged);
}

// Files other tools write: a bank dump with a device ID no D50 has opens as a bank like any
// other, a dump written out as hex text is read as the bytes it spells, and a recording of two
// bulk dumps imports the first in its slots and says what became of the second.
TEST_F(ImportTest, DumpsFromOtherToolsAreReadAsTheBytesTheyHold) {
    ASSERT_TRUE(Start());
    PatchBank factory;
    factory.LoadFactory();

    const QString high = WriteFile(QStringLiteral("unit17.d50"), FactoryBankDump(0x10));
    ASSERT_NE(app->OpenDocumentFile(high), nullptr);
    EXPECT_TRUE(offers.isEmpty());
    ASSERT_EQ(BankFrames().size(), 2u);
    EXPECT_EQ(DocOf(BankFrames().back()).PathName(), high);
    EXPECT_EQ(DocOf(BankFrames().back()).Bank().At(30).data, factory.At(30).data);

    QByteArray text;
    for (const char byte : SinglePatchDumps({6})) {
        text += QByteArray(1, byte).toHex(' ').toUpper() + (text.size() % 48 == 45 ? "\n" : " ");
    }
    const QString spelt = WriteFile(QStringLiteral("from the web.txt"), text);
    ASSERT_NE(app->OpenDocumentFile(spelt), nullptr);
    EXPECT_EQ(offers.size(), 1);
    EXPECT_TRUE(offers.back().startsWith(QStringLiteral("from the web.txt holds 1 D50 patch ")));
    ASSERT_EQ(BankFrames().size(), 3u);
    EXPECT_EQ(DocOf(BankFrames().back()).Bank().At(0).data, factory.At(6).data);

    PatchBank empty;
    empty.InitEmpty();
    const BankImage second = empty.MakeImage();
    const QString twice =
        WriteFile(QStringLiteral("twice.syx"),
                  FactoryBankDump(0) + Bytes(dt1::Packetize(second.data(), second.size(), 0,
                                                            dt1::kInternalMemoryAddress)));
    warnings.clear();
    ASSERT_NE(app->OpenDocumentFile(twice), nullptr);
    EXPECT_EQ(offers.back(), QStringLiteral("twice.syx holds 128 D50 patches in another layout. "
                                            "Import them into a new bank?"));
    ASSERT_EQ(BankFrames().size(), 4u);
    EXPECT_EQ(DocOf(BankFrames().back()).Bank().At(0).data, factory.At(0).data);
    EXPECT_EQ(DocOf(BankFrames().back()).Bank().At(63).data, factory.At(63).data);
    EXPECT_EQ(warnings,
              QStringList{QStringLiteral(
                  "Imported 64 patches from twice.syx.\nThe file dumps the D50's memory 2 times; "
                  "the first dump's patches keep their slots, the later ones' fill the free "
                  "slots.\n64 patches found no free slot and were left out.")});
}
