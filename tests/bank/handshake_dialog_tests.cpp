// Download and Upload by the D50's handshake, with the simulated D50 on the loopback: the steps
// the dialogs show, whole transfers, and the stops that name the packet and the patches.

#include "tests/bank/bank_fixture.h"

#include "bank/download_dialog.h"
#include "bank/upload_dialog.h"
#include "codec/dt1_codec.h"
#include "midi/midi_engine.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

std::vector<std::uint8_t> Memory() {
    std::vector<std::uint8_t> memory(dt1::kBankImageSize);
    for (std::size_t i = 0; i < memory.size(); ++i) {
        memory[i] = static_cast<std::uint8_t>((i * 11 + i / 448) & 0x7F);
    }
    return memory;
}

QPushButton* RequestButton(QWidget* dialog) {
    return static_cast<DownloadDialog*>(dialog)->RequestButton();
}

} // namespace

class HandshakeTransferTest : public BankWindowTest {
protected:
    void SetUp() override {
        Settings::Set_midi_Handshake(true);
        ASSERT_TRUE(Start());
        frame = BankFrames().front();
        Activate(frame);
        backend->D50().SetMemory(Memory());
    }

    CVexalFrame* frame = nullptr;
};

TEST_F(HandshakeTransferTest, DownloadByRequestOrByTheD50sEnterOpensTheBank) {
    for (const bool byRequest : {true, false}) {
        SCOPED_TRACE(byRequest ? "Request" : "ENTER");
        QStringList texts;
        WhenModal([&](QWidget* dialog) {
            texts = LabelTexts(dialog);
            backend->D50().EnterBulkDump();
            if (byRequest) {
                QTest::mouseClick(RequestButton(dialog), Qt::LeftButton);
            } else {
                backend->D50().OfferDump();
            }
            ASSERT_TRUE(
                UiEventually([&] { return Control<QPushButton>(dialog, ctl::kOk)->isEnabled(); }));
            EXPECT_EQ(Control<QProgressBar>(dialog, ctl::kDownloadProgress)->value(), 136);
            QTest::mouseClick(Control<QPushButton>(dialog, ctl::kOk), Qt::LeftButton);
        });
        ASSERT_TRUE(frame->RunCommand(cmd::kDownload));
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral(
            "Choose the handshake Bulk Dump, then push the [ENTER] key or press Request.")));
        EXPECT_EQ(DocOf(BankFrames().back()).Bank().MakeImage(), Memory());
        EXPECT_EQ(backend->D50().GetCounters().handshakes, byRequest ? 1 : 2);
    }
    EXPECT_EQ(BankFrames().size(), 3u);
}

// A damaged packet and a D50 that falls silent: each stops the dump with the packet named and
// nothing kept, and the next dump in the same dialog runs.
TEST_F(HandshakeTransferTest, DownloadStopsAtAFaultKeepsNothingAndTheNextOneRuns) {
    struct Case {
        SimulatedD50::Fault fault;
        int packet;
        const char* warning;
    } cases[] = {
        {SimulatedD50::Fault::Error, 10,
         "Packet 10 of the bulk dump (address 02-12-00) was refused: its checksum is wrong. "
         "Patches 16-88 and the reverb part were refused.\n\n"
         "Start the bulk dump on the D50 again."},
        {SimulatedD50::Fault::Silent, 2,
         "The bulk dump stopped at packet 2 (address 02-02-00): the D50 sent no answer within 2 "
         "seconds. Patches 11-88 and the reverb part did not arrive.\n\n"
         "Start the bulk dump on the D50 again."},
    };
    for (const Case& c : cases) {
        warnings.clear();
        bool okAfterStop = true;
        WhenModal([&](QWidget* dialog) {
            backend->D50().EnterBulkDump();
            backend->D50().SetFault(c.fault, c.packet);
            QTest::mouseClick(RequestButton(dialog), Qt::LeftButton);
            ASSERT_TRUE(
                UiEventually([&] { return !warnings.isEmpty(); }, std::chrono::seconds(10)));
            okAfterStop = Control<QPushButton>(dialog, ctl::kOk)->isEnabled();
            EXPECT_EQ(Control<QProgressBar>(dialog, ctl::kDownloadProgress)->value(), 0);
            // Both sides are ready again: the next request runs the whole dump. A user reads
            // the warning first; by then the D50's RJC to the dialog's ERR has long arrived, and
            // a request sent before it would be rejected by it.
            EXPECT_TRUE(RequestButton(dialog)->isEnabled());
            QTest::qWait(300);
            QTest::mouseClick(RequestButton(dialog), Qt::LeftButton);
            EXPECT_TRUE(
                UiEventually([&] { return Control<QPushButton>(dialog, ctl::kOk)->isEnabled(); }));
            // Closed whatever happened, so that a failure above cannot leave the dialog open.
            QTest::mouseClick(Control<QPushButton>(dialog, ctl::kCancel), Qt::LeftButton);
        });
        ASSERT_TRUE(frame->RunCommand(cmd::kDownload));
        EXPECT_FALSE(okAfterStop);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_EQ(warnings.front(), QString::fromLatin1(c.warning));
        EXPECT_EQ(BankFrames().size(), 1u);
    }
}

TEST_F(HandshakeTransferTest, CancelInTheMiddleOfADumpEndsItOnTheD50sSideToo) {
    WhenModal([&](QWidget* dialog) {
        backend->D50().EnterBulkDump();
        backend->D50().SetFault(SimulatedD50::Fault::Silent, 5);
        QTest::mouseClick(RequestButton(dialog), Qt::LeftButton);
        ASSERT_TRUE(UiEventually(
            [&] { return Control<QProgressBar>(dialog, ctl::kDownloadProgress)->value() == 4; }));
        QTest::mouseClick(Control<QPushButton>(dialog, ctl::kCancel), Qt::LeftButton);
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kDownload));
    ASSERT_TRUE(UiEventually([&] { return backend->D50().GetCounters().rejections == 1; }));
    EXPECT_FALSE(Engine().IsReceiveArmed());
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(BankFrames().size(), 1u);
}

TEST_F(HandshakeTransferTest, UploadFillsTheInstrumentAndClosesItself) {
    EditBank(DocOf(frame), [this](PatchBank& bank) {
        bank.LoadDump(
            dt1::Packetize(Memory().data(), dt1::kBankImageSize, 0, dt1::kInternalMemoryAddress)
                .data());
    });
    backend->D50().SetMemory(std::vector<std::uint8_t>(dt1::kBankImageSize, 0));
    QStringList texts;
    WhenModal([&](QWidget* dialog) {
        texts = LabelTexts(dialog);
        backend->D50().EnterBulkLoad();
        QTest::mouseClick(Control<QPushButton>(dialog, ctl::kUploadStart), Qt::LeftButton);
        auto* progress = Control<QProgressBar>(dialog, ctl::kUploadProgress);
        ASSERT_TRUE(
            UiEventually([&] { return progress->value() == 136; }, std::chrono::seconds(60)));
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kUpload));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        texts.contains(QStringLiteral("Choose the handshake Bulk Load, then press [ENTER].")));
    EXPECT_EQ(backend->D50().Memory(), Memory());
    EXPECT_EQ(backend->D50().GetCounters().handshakes, 1);
    EXPECT_EQ(Engine().SuspensionCount(), 0);
    EXPECT_FALSE(Engine().IsReceiveArmed());
}

TEST_F(HandshakeTransferTest, UploadStoppedByErrSaysWhichPatchesArrived) {
    backend->D50().SetFault(SimulatedD50::Fault::Error, 3);
    WhenModal([&](QWidget* dialog) {
        backend->D50().EnterBulkLoad();
        QTest::mouseClick(Control<QPushButton>(dialog, ctl::kUploadStart), Qt::LeftButton);
        ASSERT_TRUE(UiEventually([&] { return !warnings.isEmpty(); }));
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kUpload));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.front(),
              QStringLiteral("The upload stopped at packet 3 (address 02-04-00): the D50 reported "
                             "a communication error (ERR). Patch 11 reached the D50; patches "
                             "12-88 and the reverb part did not."));
    EXPECT_EQ(Engine().SuspensionCount(), 0);
    EXPECT_FALSE(Engine().IsReceiveArmed());
    // The D50 answered the RJC that followed its ERR by leaving the transfer.
    EXPECT_TRUE(UiEventually([&] { return backend->D50().GetCounters().rejections == 1; }));
}

// The handshake needs both directions: a Download without an output says so at once instead
// of waiting for a first answer that cannot come.
TEST_F(HandshakeTransferTest, DownloadWithoutAnOutputSaysSoAndOpensNoDialog) {
    Engine().Close();
    Settings::Set_midi_OutDevice(7); // no such device: the input opens, the output does not
    Engine().Open();
    ASSERT_TRUE(Engine().IsInputOpen());
    ASSERT_FALSE(Engine().IsOutputOpen());
    frame->UpdateCommandUI();
    warnings.clear();
    // A dialog that should not be there is closed again; the timer dies with this test.
    QObject thisTest;
    bool dialogShown = false;
    QTimer::singleShot(500, &thisTest, [&dialogShown] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kDownload));
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Could not start MIDI output")});
    EXPECT_EQ(BankFrames().size(), 1u);
}
