// Files of D50 data in other layouts: opening one that fails its kind's exact format offers to
// import its patches into a new bank, and File > Import does the same on purpose.

#include "tests/bank/bank_fixture.h"

#include "codec/dt1_codec.h"
#include "model/patch_bank.h"
#include "resources/resource_ids.h"
#include "tests/codec/allocation_meter.h"

#include <vector>

namespace {

QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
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

class ImportTest : public BankTest {};

} // namespace

TEST_F(ImportTest, OpeningSinglePatchDumpsOffersANewBankTitledAfterTheFile) {
    const QString path = WriteFile(QStringLiteral("collection.syx"), SinglePatchDumps({4, 0, 9}));
    ASSERT_TRUE(Start({path}));
    EXPECT_EQ(confirmations, QStringList{QStringLiteral(
                                 "collection.syx is not a D50 bank file, but it holds 3 patches. "
                                 "Import them into a new bank?")});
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
    EXPECT_EQ(warnings, QStringList{QStringLiteral(
                            "Imported 3 patches from collection.syx.\nThe file holds no complete "
                            "reverb part; the bank has the factory one.")});
    EXPECT_EQ(ViewOf(frame).topLevelItem(1)->text(0).left(4), QStringLiteral("12  "));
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
    EXPECT_EQ(warnings, QStringList{QStringLiteral(
                            "Imported 63 patches from other.syx.\nPatch 16 did not arrive whole "
                            "in the file; its slot is empty.")});
}

TEST_F(ImportTest, DecliningOrAFileWithoutD50DataOpensNothing) {
    ASSERT_TRUE(Start());
    confirmAnswer = false;
    const QString singles = WriteFile(QStringLiteral("two.syx"), SinglePatchDumps({1, 2}));
    EXPECT_EQ(app->OpenDocumentFile(singles), nullptr);
    EXPECT_EQ(confirmations.size(), 1);
    EXPECT_TRUE(warnings.isEmpty());

    const QString other = WriteFile(QStringLiteral("notes.mid"), QByteArray("MThd\0\0\0\6", 8));
    EXPECT_EQ(app->OpenDocumentFile(other), nullptr);
    EXPECT_EQ(confirmations.size(), 1);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Unexpected file format.")});
    EXPECT_EQ(BankFrames().size(), 1u);
}

TEST_F(ImportTest, FileImportMakesANewBankWithoutAsking) {
    ASSERT_TRUE(Start());
    openAnswer = WriteFile(QStringLiteral("set.syx"), SinglePatchDumps({3}));
    ASSERT_TRUE(BankFrames().front()->RunCommand(cmd::kFileImport));
    EXPECT_TRUE(confirmations.isEmpty());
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
    EXPECT_TRUE(confirmations.isEmpty());
    EXPECT_EQ(BankFrames().size(), 1u);
}
