// Download and Upload with the simulated D50 on the loopback: the dialogs' texts, progress,
// the new window a download makes, what an upload leaves in the instrument, and how streaming
// is suspended and resumed around them.

#include "tests/bank/bank_fixture.h"

#include "bank/download_dialog.h"
#include "bank/upload_dialog.h"
#include "codec/dt1_codec.h"
#include "midi/midi_engine.h"
#include "model/name_code.h"
#include "resources/resource_ids.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <thread>
#include <vector>

namespace {

// A System Exclusive message of a full packet's size whose contents nobody checks.
std::vector<std::uint8_t> SysExOf(std::size_t size, std::uint8_t fill) {
    std::vector<std::uint8_t> message(size, fill);
    message.front() = 0xF0;
    message.back() = 0xF7;
    return message;
}

// The simulator's memory with a patch named after its slot in every slot, so that a window's
// rows show where each patch came from.
std::vector<std::uint8_t> NamedMemory() {
    std::vector<std::uint8_t> memory(dt1::kBankImageSize, 0);
    for (int slot = 0; slot < 64; ++slot) {
        std::uint8_t* patch = memory.data() + slot * 448;
        const std::string name = "Slot " + std::to_string(slot);
        EncodeName(name, 18, patch + 384);
        patch[7] = static_cast<std::uint8_t>(slot + 1);
    }
    for (std::size_t i = 28672; i < memory.size(); ++i) {
        memory[i] = static_cast<std::uint8_t>(i % 100);
    }
    return memory;
}

// A bank as a D50 would give it: NamedMemory with its recorded (not placeholder) reverb part.
PatchBank RecordedBank() {
    const std::vector<std::uint8_t> memory = NamedMemory();
    const std::vector<std::uint8_t> dump =
        dt1::Packetize(memory.data(), memory.size(), 0, dt1::kInternalMemoryAddress);
    PatchBank bank;
    bank.LoadDump(dump.data());
    return bank;
}

} // namespace

class TransferTest : public BankWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start());
        frame = BankFrames().front();
        Activate(frame);
        ASSERT_TRUE(Engine().IsInputOpen());
        ASSERT_TRUE(Engine().IsOutputOpen());
    }

    CVexalFrame* frame = nullptr;
};

TEST_F(TransferTest, DownloadOpensANewWindowWithTheInstrumentsBank) {
    backend->D50().SetMemory(NamedMemory());
    QStringList texts;
    bool okEnabledBefore = true;
    int progressAtEnd = -1;
    WhenModal([&](QWidget* dialog) {
        texts = LabelTexts(dialog);
        texts.append(dialog->windowTitle());
        texts.append(dialog->findChild<QGroupBox*>()->title());
        okEnabledBefore = Control<QPushButton>(dialog, ctl::kOk)->isEnabled();
        backend->D50().BulkDump();
        ASSERT_TRUE(
            UiEventually([&] { return Control<QPushButton>(dialog, ctl::kOk)->isEnabled(); }));
        progressAtEnd = Control<QProgressBar>(dialog, ctl::kDownloadProgress)->value();
        QTest::mouseClick(Control<QPushButton>(dialog, ctl::kOk), Qt::LeftButton);
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kDownload));

    EXPECT_FALSE(okEnabledBefore);
    EXPECT_EQ(progressAtEnd, 136);
    for (const char* expected :
         {"Download", "D50:", "1.", "2.", "Push the [ENTER] key.",
          "While holding the [DATA TRANSFER] button down, push the [KEY MODE] button."}) {
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    }
    ASSERT_EQ(BankFrames().size(), 2u);
    CVexalFrame* downloaded = BankFrames().back();
    EXPECT_EQ(downloaded->windowTitle(), QStringLiteral("Bank2 - Vexal"));
    EXPECT_FALSE(DocOf(downloaded).IsModified());
    CVexalView& view = ViewOf(downloaded);
    ASSERT_EQ(view.topLevelItemCount(), 64);
    EXPECT_EQ(view.topLevelItem(0)->text(0), QStringLiteral("11  Slot 0            "));
    EXPECT_EQ(view.topLevelItem(63)->text(0), QStringLiteral("88  Slot 63           "));
    EXPECT_EQ(DocOf(downloaded).Bank().MakeImage(), NamedMemory());
    // The window that gave the command is untouched.
    EXPECT_EQ(ViewOf(frame).topLevelItem(0)->text(0), QStringLiteral("11  __________________"));
}

TEST_F(TransferTest, CancelledDownloadCreatesNothingAndTheNextOneWorks) {
    WhenModal([&](QWidget* dialog) {
        // Half a dump, then CANCEL.
        backend->D50().SendRaw(SysExOf(dt1::kPacketSize, 0x10));
        backend->WaitInputIdle();
        ProcessEvents();
        QTest::mouseClick(Control<QPushButton>(dialog, ctl::kCancel), Qt::LeftButton);
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kDownload));
    EXPECT_EQ(BankFrames().size(), 1u);
    EXPECT_FALSE(Engine().IsReceiveArmed());
    EXPECT_TRUE(warnings.isEmpty());

    backend->D50().SetMemory(NamedMemory());
    WhenModal([&](QWidget* dialog) {
        backend->D50().BulkDump();
        ASSERT_TRUE(
            UiEventually([&] { return Control<QPushButton>(dialog, ctl::kOk)->isEnabled(); }));
        QTest::mouseClick(Control<QPushButton>(dialog, ctl::kOk), Qt::LeftButton);
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kDownload));
    EXPECT_TRUE(warnings.isEmpty());
    ASSERT_EQ(BankFrames().size(), 2u);
    EXPECT_EQ(DocOf(BankFrames().back()).Bank().MakeImage(), NamedMemory());
}

TEST_F(TransferTest, DownloadRefusedByTheEngineEndsAtOnceWithItsMessage) {
    std::vector<std::uint8_t> buffer(dt1::kBankDumpSize);
    ASSERT_EQ(Engine().StartReceive(kNoReceiver, 266, 136), 0); // someone else's receive
    DownloadDialog dialog(Engine(), Receivers(), buffer, frame);
    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Could not start MIDI input")});
    Engine().AbandonReceive();
}

// Packets are taken by their addresses: the tail of a dump cancelled earlier and stray
// messages are passed over, and a packet that lost a byte on the cable is refused with the
// patches named, never shifting the ones after it. The dialog then waits for the dump again.
TEST_F(TransferTest, DownloadTakesEachPacketOnlyWhereTheDumpPutsIt) {
    backend->D50().SetMemory(NamedMemory());
    const std::vector<std::uint8_t> dump = backend->D50().MemoryDump();
    const auto sendPackets = [&](int from, int dropByteOf) {
        for (int k = from; k < 136; ++k) {
            std::vector<std::uint8_t> packet(dump.begin() + k * 266,
                                             dump.begin() + std::min<int>((k + 1) * 266, 36048));
            if (k == dropByteOf) {
                packet.erase(packet.begin() + 100);
            }
            backend->D50().SendRaw(packet);
        }
    };
    std::vector<std::uint8_t> buffer(dt1::kBankDumpSize + 16, 0xAA);
    DownloadDialog dialog(Engine(), Receivers(),
                          std::span<std::uint8_t>(buffer.data(), dt1::kBankDumpSize), frame);
    WhenModal([&](QWidget* modal) {
        sendPackets(120, -1); // the tail of a dump cancelled before
        sendPackets(0, 9);    // a byte lost from packet 10
        ASSERT_TRUE(UiEventually([&] { return !warnings.isEmpty(); }));
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        sendPackets(0, -1); // started again
        ASSERT_TRUE(UiEventually([&] { return dialog.OkButton()->isEnabled(); }));
        static_cast<QDialog*>(modal)->accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(warnings, QStringList{QStringLiteral(
                            "Packet 10 of the bulk dump (address 02-12-00) was refused: it "
                            "arrived cut short. Patches 16-88 and the reverb part were "
                            "refused.\n\nStart the bulk dump on the D50 again.")});
    EXPECT_TRUE(std::equal(dump.begin(), dump.end(), buffer.begin()));
    EXPECT_EQ(dialog.PacketCount(), 136);
    for (std::size_t i = dt1::kBankDumpSize; i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], 0xAA);
    }
}

TEST_F(TransferTest, UploadFillsTheInstrumentsMemoryAndClosesItself) {
    EditBank(DocOf(frame), [](PatchBank& bank) { bank.LoadFactory(); });
    QStringList texts;
    int progressAtEnd = -1;
    int suspendedWhileOpen = -1;
    bool startEnabledAfterPress = true;
    std::chrono::steady_clock::time_point lastPacket;
    WhenModal([&](QWidget* dialog) {
        texts = LabelTexts(dialog);
        texts.append(dialog->windowTitle());
        for (QGroupBox* box : dialog->findChildren<QGroupBox*>()) {
            texts.append(box->title());
        }
        suspendedWhileOpen = Engine().SuspensionCount();
        backend->D50().EnterBulkLoad();
        // The user takes a while on the front panel: live edits sent before have gone out.
        ASSERT_TRUE(UiEventually([&] { return !Engine().IsSendBusy(); }));
        auto* start = Control<QPushButton>(dialog, ctl::kUploadStart);
        QTest::mouseClick(start, Qt::LeftButton);
        startEnabledAfterPress = start->isEnabled();
        auto* progress = Control<QProgressBar>(dialog, ctl::kUploadProgress);
        // 136 packets at MIDI speed take about twelve seconds.
        ASSERT_TRUE(
            UiEventually([&] { return progress->value() == 136; }, std::chrono::seconds(60)));
        lastPacket = std::chrono::steady_clock::now();
        progressAtEnd = progress->value();
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kUpload));
    const auto closedAfter = std::chrono::steady_clock::now() - lastPacket;

    EXPECT_EQ(suspendedWhileOpen, 1);
    EXPECT_FALSE(startEnabledAfterPress);
    EXPECT_EQ(progressAtEnd, 136);
    EXPECT_GE(closedAfter, std::chrono::milliseconds(900));
    EXPECT_EQ(backend->D50().Memory(), DocOf(frame).Bank().MakeImage());
    EXPECT_EQ(backend->D50().GetCounters().badChecksums, 0);
    EXPECT_EQ(Engine().SuspensionCount(), 0);
    // The factory bank's reverb part is the placeholder: the user was asked and went on.
    ASSERT_EQ(confirmations.size(), 1);
    EXPECT_TRUE(confirmations.front().contains(QStringLiteral("reverb types 17-32")));
    for (const char* expected :
         {"Upload", "D50:", "PC:", "1.", "2.", "3.", "Press [ENTER].", "Press Start",
          "Int Memory Protected? ", "Push [TIME/FUNCTION] , Set 'Protect' to 'OFF'",
          "Redo steps 1 and 2",
          "While holding the [DATA TRANSFER] button down, push the [SPLIT POINT] button."}) {
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    }
}

TEST_F(TransferTest, EscapeBeforeStartLeavesStreamingRunning) {
    WhenModal([&](QWidget* dialog) {
        EXPECT_EQ(Engine().SuspensionCount(), 1);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kUpload));
    EXPECT_EQ(Engine().SuspensionCount(), 0);

    // A live change reaches the instrument again.
    const std::uint8_t value = 42;
    Engine().WriteEditBuffer(&value, 1, 10);
    EXPECT_TRUE(UiEventually([&] { return backend->D50().TemporaryPatch()[10] == 42; }));
}

TEST_F(TransferTest, ChangesMadeDuringAnUploadFollowIt) {
    const std::uint8_t value = 9;
    UploadDialog dialog(Engine(), Receivers(), DocOf(frame).Bank(), frame);
    Engine().WriteEditBuffer(&value, 1, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_NE(backend->D50().TemporaryPatch()[3], 9); // held back while suspended
    dialog.reject();
    EXPECT_TRUE(UiEventually([&] { return backend->D50().TemporaryPatch()[3] == 9; }));
}

TEST_F(TransferTest, UploadAsksBeforeItOverwritesOrLosesAnythingAndCancelSendsNothing) {
    PatchBank grown = RecordedBank();
    grown.InsertAt(grown.At(3), 10); // full: grows to 65
    grown.InsertAt(grown.At(4), 11); // 66
    PatchBank fresh;
    fresh.InitEmpty();
    struct Case {
        const char* name;
        const PatchBank* bank;
        QStringList asked;
    };
    const Case cases[] = {
        {"a new bank: the placeholder reverb part",
         &fresh,
         {QStringLiteral("This bank's reverb part is the built-in placeholder, not reverb data "
                         "recorded from a D50. Uploading it overwrites the D50's reverb types "
                         "17-32 with data that is no usable reverb.\nUpload anyway?")}},
        {"a grown bank",
         &grown,
         {QStringLiteral("2 patches after slot 88 will not be sent: the D50 holds 64 "
                         "patches.\nUpload anyway?")}},
    };
    backend->D50().EnterBulkLoad();
    const std::vector<std::uint8_t> memoryBefore = backend->D50().Memory();
    confirmAnswer = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        confirmations.clear();
        UploadDialog dialog(Engine(), Receivers(), *c.bank, frame);
        dialog.show();
        QTest::mouseClick(dialog.StartButton(), Qt::LeftButton);
        EXPECT_EQ(confirmations, c.asked);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(Engine().SuspensionCount(), 0);
    }
    EXPECT_EQ(backend->D50().GetCounters().loadPackets, 0);
    EXPECT_EQ(backend->D50().Memory(), memoryBefore);

    // A recorded bank of 64 patches goes without a question.
    confirmations.clear();
    const PatchBank recorded = RecordedBank();
    UploadDialog dialog(Engine(), Receivers(), recorded, frame);
    dialog.show();
    ASSERT_TRUE(UiEventually([&] { return !Engine().IsSendBusy(); }));
    QTest::mouseClick(dialog.StartButton(), Qt::LeftButton);
    EXPECT_TRUE(confirmations.isEmpty());
    EXPECT_TRUE(UiEventually([&] { return dialog.PacketCount() > 0; }));
    dialog.reject();
}

TEST_F(TransferTest, ClosingTheUploadDialogMidTransferStillSendsTheBankToNobody) {
    const PatchBank bank = RecordedBank();
    backend->D50().EnterBulkLoad();
    ASSERT_TRUE(UiEventually([&] { return !Engine().IsSendBusy(); }));
    UploadDialog dialog(Engine(), Receivers(), bank, frame);
    dialog.show();
    EXPECT_EQ(Engine().SuspensionCount(), 1);
    // The window's activation, late on a loaded machine, may send its patch: a bank sent while
    // that runs is refused, and the dialog closes at once.
    ProcessEvents();
    ASSERT_TRUE(UiEventually([&] { return !Engine().IsSendBusy(); }));
    QTest::mouseClick(dialog.StartButton(), Qt::LeftButton);
    // Ten packets take about a second; a machine busy with other tests has been seen to need
    // more than ten. What stood at the end tells a slow machine from an upload that never began.
    ASSERT_TRUE(UiEventually([&] { return dialog.PacketCount() >= 10; }, std::chrono::seconds(60)))
        << "packets " << dialog.PacketCount() << ", sending " << Engine().IsSendBusy()
        << ", start enabled " << dialog.StartButton()->isEnabled() << ", dialog shown "
        << dialog.isVisible();

    dialog.reject(); // the close box, in the middle of the transfer
    const int packetsAtClose = dialog.PacketCount();
    EXPECT_EQ(Engine().SuspensionCount(), 0); // resumed by the close
    EXPECT_TRUE(Engine().IsSendBusy());

    // The rest of the bank still goes out, and its progress and end reach nobody.
    ASSERT_TRUE(UiEventually([&] { return !Engine().IsSendBusy(); }, std::chrono::seconds(60)));
    ProcessEvents();
    EXPECT_EQ(backend->D50().Memory(), bank.MakeImage());
    EXPECT_EQ(backend->D50().GetCounters().completedLoads, 1);
    EXPECT_EQ(backend->D50().GetCounters().badChecksums, 0);
    EXPECT_EQ(dialog.PacketCount(), packetsAtClose);
    EXPECT_FALSE(dialog.IsCloseTimerRunning());
    EXPECT_EQ(Engine().SuspensionCount(), 0);
    EXPECT_TRUE(confirmations.isEmpty());

    // Streaming runs.
    const std::uint8_t value = 17;
    Engine().WriteEditBuffer(&value, 1, 12);
    EXPECT_TRUE(UiEventually([&] { return backend->D50().TemporaryPatch()[12] == 17; }));
}
