#include "config/find_d50_dialog.h"

#include "codec/dt1_codec.h"
#include "config/config_midi.h"
#include "config/kept_original_offer.h"
#include "config_fixture.h"
#include "model/name_code.h"
#include "settings/settings.h"
#include "sim/simulated_d50.h"
#include "tests/midi/loopback_studio.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// The studio of the finder's tests with a D50 on device ID 5, playing "Fantasia", behind its
// second output pair, and the picture of the dialog once it is done for a look.
class FindD50DialogTest : public ConfigFixture {
protected:
    FindD50DialogTest() {
        d50.SetDeviceId(5);
        std::uint8_t name[D50Finder::kNameSize];
        EncodeName("Fantasia", sizeof name, name);
        const auto packet = dt1::Packetize(name, sizeof name, 5, D50Finder::kNameAddress);
        d50.Receive(packet.data(), packet.size());
        d50.SetSender([this](const std::uint8_t* bytes, std::size_t length) {
            studio.Deliver(LoopbackStudio::kD50, LoopbackStudio::Bytes(bytes, bytes + length));
        });
        Settings::Set_midi_FindListenMs(50);
        // Test Transfers keeps the D50's patch in the data folder: this test's own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    }
    ~FindD50DialogTest() override { qunsetenv("XDG_DATA_HOME"); }

    void ConnectD50() {
        studio.route = [this](int output, const LoopbackStudio::Bytes& message) {
            if (output == LoopbackStudio::kD50) {
                d50.Receive(message.data(), message.size());
            }
        };
    }

    D50Finder::BackendFactory Factory() {
        return [this] { return studio.Make(); };
    }

    static bool AwaitCheck(FindD50Dialog& dialog) {
        QSignalSpy finished(&dialog, &FindD50Dialog::CheckFinished);
        return finished.wait(20000);
    }

    static bool AwaitSearch(FindD50Dialog& dialog) {
        QSignalSpy finished(&dialog, &FindD50Dialog::SearchFinished);
        return finished.wait(10000);
    }

    QTemporaryDir dataHome;
    LoopbackStudio studio;
    SimulatedD50 d50;
};

TEST_F(FindD50DialogTest, ListsTheD50AndApplyStoresItsPortsAndChannel) {
    ConnectD50();
    FindD50Dialog dialog(Factory());
    dialog.show();
    dialog.Start();
    EXPECT_TRUE(dialog.IsSearching());
    EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
    ASSERT_TRUE(AwaitSearch(dialog));

    ASSERT_EQ(dialog.FoundList()->count(), 1);
    EXPECT_GT(dialog.FoundList()->height(), dialog.FoundList()->fontMetrics().height());
    EXPECT_EQ(dialog.FoundList()->item(0)->text(),
              QStringLiteral("D50 on output \"D50 in\", input \"D50 out\", MIDI channel 6, "
                             "playing \"Fantasia\""));
    EXPECT_THAT(dialog.Diagnosis()->text().toStdString(), HasSubstr("Apply sets channel 6."));
    EXPECT_EQ(dialog.ProgressBar()->value(), dialog.ProgressBar()->maximum());
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("Close"));
    dialog.grab().save(QStringLiteral("/tmp/find_d50_found.png"));

    ASSERT_TRUE(dialog.ApplyButton()->isEnabled());
    dialog.ApplyButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.Applied().has_value());
    EXPECT_EQ(Settings::midi_OutDevice(), LoopbackStudio::kD50);
    EXPECT_EQ(Settings::midi_InDevice(), LoopbackStudio::kD50);
    EXPECT_EQ(Settings::midi_D50Channel(), 6);
    EXPECT_EQ(Settings::midi_OutDeviceName(), QStringLiteral("D50 in"));
    EXPECT_EQ(Settings::midi_InDeviceName(), QStringLiteral("D50 out"));
}

TEST_F(FindD50DialogTest, EnterAppliesTheD50TheSearchFound) {
    ConnectD50();
    FindD50Dialog dialog(Factory());
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.Start();
    ASSERT_TRUE(AwaitSearch(dialog));

    EXPECT_TRUE(dialog.ApplyButton()->isDefault());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Settings::midi_D50Channel(), 6);
}

TEST_F(FindD50DialogTest, NoAnswerSaysWhyAndOffersNothingToApply) {
    FindD50Dialog dialog(Factory());
    dialog.show();
    dialog.Start();
    ASSERT_TRUE(AwaitSearch(dialog));
    EXPECT_FALSE(dialog.FoundList()->isVisible());
    EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
    EXPECT_THAT(dialog.Diagnosis()->text().toStdString(),
                HasSubstr("Nothing arrives on any MIDI input"));
    dialog.grab().save(QStringLiteral("/tmp/find_d50_none.png"));
}

TEST_F(FindD50DialogTest, AnAnswerWithADeviceIdAbove0FIsNamedAndNeverApplied) {
    ConnectD50();
    d50.SetSender([this](const std::uint8_t* bytes, std::size_t length) {
        LoopbackStudio::Bytes answer(bytes, bytes + length);
        answer[2] = 0x7F;
        studio.Deliver(LoopbackStudio::kD50, answer);
    });
    FindD50Dialog dialog(Factory());
    dialog.show();
    dialog.Start();
    ASSERT_TRUE(AwaitSearch(dialog));
    EXPECT_EQ(dialog.FoundList()->count(), 0);
    EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
    EXPECT_THAT(dialog.Diagnosis()->text().toStdString(),
                HasSubstr("An answer with device ID 7FH came on input \"D50 out\""));
    dialog.ApplyButton()->click();
    EXPECT_FALSE(dialog.Applied().has_value());
    EXPECT_EQ(Settings::midi_D50Channel(), 1);
}

TEST_F(FindD50DialogTest, CancelClosesTheDialogWhileItSearches) {
    ConnectD50();
    Settings::Set_midi_FindListenMs(2000);
    auto dialog = std::make_unique<FindD50Dialog>(Factory());
    dialog->show();
    dialog->Start();
    dialog->CancelButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->Applied().has_value());
    dialog.reset(); // cancels the search and joins it, long before 3 x 2 s
    EXPECT_EQ(Settings::midi_D50Channel(), 1);
}

TEST_F(FindD50DialogTest, TheMidiPageOffersFindD50OnlyWithPortsToSearch) {
    Config_Midi without(engine, backend);
    EXPECT_FALSE(without.FindButton()->isEnabled());
    Config_Midi with(engine, backend, Factory());
    EXPECT_TRUE(with.FindButton()->isEnabled());
    EXPECT_EQ(with.FindButton()->text(), QStringLiteral("Find D50..."));
    with.grab().save(QStringLiteral("/tmp/config_midi_find.png"));

    // What Apply stored shows in the lists at once.
    with.ShowApplied({2, "Out C", 1, "In B", 5, "Fantasia"});
    EXPECT_EQ(with.OutputList()->currentIndex(), 2);
    EXPECT_EQ(with.InputList()->currentIndex(), 1);
    EXPECT_EQ(with.ChannelList()->currentText(), QStringLiteral("6"));
}

TEST_F(FindD50DialogTest, TestTransfersFindsTheSlowD50sDelayAndStoresIt) {
    ConnectD50();
    Settings::Set_midi_IpDelay(0);
    FindD50Dialog dialog(Factory());
    dialog.show();
    dialog.Start();
    EXPECT_FALSE(dialog.TestTransfersButton()->isEnabled());
    ASSERT_TRUE(AwaitSearch(dialog));
    const auto before = d50.TemporaryPatch();
    d50.SetBusyTime(std::chrono::milliseconds(15));

    ASSERT_TRUE(dialog.TestTransfersButton()->isEnabled());
    dialog.TestTransfersButton()->click();
    EXPECT_TRUE(dialog.IsChecking());
    EXPECT_FALSE(dialog.ApplyButton()->isEnabled());
    EXPECT_FALSE(dialog.TestTransfersButton()->isEnabled());
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("Cancel"));
    ASSERT_TRUE(AwaitCheck(dialog));

    EXPECT_THAT(dialog.TransferResult()->text().toStdString(),
                HasSubstr("Packets of 256 bytes arrive intact with a packet delay of 20 ms or "
                          "more."));
    EXPECT_EQ(d50.TemporaryPatch(), before);
    ASSERT_TRUE(dialog.SetDelayButton()->isVisible());
    EXPECT_EQ(dialog.SetDelayButton()->text(), QStringLiteral("Set Packet Delay to 20 ms"));
    EXPECT_EQ(dialog.ProgressBar()->value(), dialog.ProgressBar()->maximum());
    dialog.grab().save(QStringLiteral("/tmp/find_d50_transfers.png"));
    dialog.SetDelayButton()->click();
    EXPECT_EQ(Settings::midi_IpDelay(), 20);
    EXPECT_FALSE(dialog.SetDelayButton()->isVisible());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(FindD50DialogTest, CancelEndsTheCheckButNotTheDialog) {
    ConnectD50();
    FindD50Dialog dialog(Factory());
    dialog.show();
    dialog.Start();
    ASSERT_TRUE(AwaitSearch(dialog));
    const auto before = d50.TemporaryPatch();
    dialog.TestTransfersButton()->click();
    dialog.CancelButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(AwaitCheck(dialog));
    EXPECT_THAT(dialog.TransferResult()->text().toStdString(), HasSubstr("cancelled"));
    EXPECT_FALSE(dialog.SetDelayButton()->isVisible());
    EXPECT_EQ(d50.TemporaryPatch(), before);
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("Close"));
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The MIDI page's OK stores what its field shows: a delay Test Transfers stored must show there,
// or OK would put the old one back.
TEST_F(FindD50DialogTest, TheMidiPageShowsTheDelayTestTransfersStored) {
    ConnectD50();
    Settings::Set_midi_IpDelay(0);
    d50.SetBusyTime(std::chrono::milliseconds(15));
    Config_Midi page(engine, backend, Factory());
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FindD50Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (dialog->IsSearching()) {
            ASSERT_TRUE(AwaitSearch(*dialog));
        }
        dialog->TestTransfersButton()->click();
        ASSERT_TRUE(AwaitCheck(*dialog));
        dialog->SetDelayButton()->click();
        dialog->CancelButton()->click();
        driven = true;
    });
    page.FindButton()->click();
    ASSERT_TRUE(driven);
    EXPECT_EQ(page.PacketDelayField()->text(), QStringLiteral("20"));
    page.OnOk();
    EXPECT_EQ(Settings::midi_IpDelay(), 20);
}

// A packet delay of ten minutes once made closing the dialog during the check wait that long
// for each packet.
TEST_F(FindD50DialogTest, ClosingTheDialogDuringACheckWithAHugeDelayRestoresThePatchAtOnce) {
    ConnectD50();
    Settings::Set_midi_IpDelay(600000);
    const auto before = d50.TemporaryPatch();
    auto dialog = std::make_unique<FindD50Dialog>(Factory());
    dialog->show();
    dialog->Start();
    ASSERT_TRUE(AwaitSearch(*dialog));
    dialog->TestTransfersButton()->click();
    QSignalSpy progress(dialog->ProgressBar(), &QProgressBar::valueChanged);
    while (d50.GetCounters().accepted == 0 && progress.wait(20000)) {
    }
    ASSERT_GT(d50.GetCounters().accepted, 0);
    dialog.reset();
    EXPECT_EQ(d50.TemporaryPatch(), before);
    EXPECT_FALSE(UserKeptOriginal().Exists());
}

// Whatever the offer's box is answered with, by the text of its button; the boxes after it
// (what came of it) are closed with OK and their texts kept.
class KeptOriginalOfferTest : public FindD50DialogTest {
protected:
    KeptOriginalAnswer Offer(const QString& button) {
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                return;
            }
            texts << box->text();
            for (QAbstractButton* candidate : box->buttons()) {
                if (candidate->text() == button) {
                    candidate->click();
                    return;
                }
            }
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                ok->click();
            }
        });
        answer.start();
        KeptOriginal kept = UserKeptOriginal();
        return OfferKeptOriginal(nullptr, Factory(), kept);
    }

    QStringList texts;
};

TEST_F(KeptOriginalOfferTest, TheKeptPatchGoesBackOnlyWhenItReadsBackAndOtherwiseStays) {
    ConnectD50();
    const auto before = d50.TemporaryPatch();
    FoundD50 kept{LoopbackStudio::kD50, "D50 in", LoopbackStudio::kD50, "D50 out", 5, ""};
    ASSERT_TRUE(UserKeptOriginal().Keep(before, kept));
    // What an interrupted check left on the D50: a trial letter in its tone name.
    auto trial = before;
    trial[128] ^= 1;
    const auto packets = dt1::Packetize(trial.data(), trial.size(), 5, 0);
    d50.Receive(packets.data(), 266);
    d50.Receive(packets.data() + 266, packets.size() - 266);
    ASSERT_NE(d50.TemporaryPatch(), before);

    EXPECT_EQ(Offer(QStringLiteral("Later")), KeptOriginalAnswer::Later);
    EXPECT_TRUE(UserKeptOriginal().Exists());
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_THAT(texts.front().toStdString(), HasSubstr("\"D50 in\", MIDI channel 6"));

    d50.SetExclusiveReception(false);
    EXPECT_EQ(Offer(QStringLiteral("Write Back")), KeptOriginalAnswer::NotWrittenBack);
    EXPECT_TRUE(UserKeptOriginal().Exists());
    EXPECT_THAT(texts.back().toStdString(), HasSubstr("It stays kept"));

    d50.SetExclusiveReception(true);
    EXPECT_EQ(Offer(QStringLiteral("Write Back")), KeptOriginalAnswer::WrittenBack);
    EXPECT_EQ(d50.TemporaryPatch(), before);
    EXPECT_FALSE(UserKeptOriginal().Exists());
    EXPECT_THAT(texts.back().toStdString(), HasSubstr("is back as it was"));
    EXPECT_EQ(Offer(QStringLiteral("Write Back")), KeptOriginalAnswer::NoneKept);
}

} // namespace
