// Working without an instrument: the simulated D50 starts as a D50 with its factory memory, and
// the transfer dialogs press its panel's buttons, so Get Patch, Download and Upload all work.

#include "tests/bank/bank_fixture.h"

#include "app/midi_backend_factory.h"
#include "bank/download_dialog.h"
#include "midi/backends/switching/switching_backend.h"
#include "model/patch_bank.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QPushButton>
#include <QTest>
#include <QtGlobal>

#include <algorithm>

namespace {

std::vector<std::uint8_t> FactoryImage() {
    PatchBank factory;
    factory.LoadFactory();
    return factory.MakeImage();
}

} // namespace

TEST(SimulatedD50AtStart, PlaysTheFirstFactoryPatchFromTheFactoryMemory) {
    const std::vector<std::uint8_t> factory = FactoryImage();
    PatchRecord first;
    first.Load(factory.data());
    ASSERT_NE(first.PatchName(), std::string(18, ' '));
    for (const char* choice : {"loopback", ""}) {
        SCOPED_TRACE(choice);
        qputenv(kMidiBackendVariable, choice);
        const std::unique_ptr<MidiBackend> made = CreateMidiBackend();
        MidiBackend* backend = made.get();
        // Any other run keeps it as the stand-in of "Work without an instrument".
        if (auto* switching = dynamic_cast<SwitchingBackend*>(backend)) {
            backend = &switching->StandIn();
        }
        auto* simulated = dynamic_cast<SimulatedLoopbackBackend*>(backend);
        ASSERT_NE(simulated, nullptr);
        const auto playing = simulated->D50().TemporaryPatch();
        EXPECT_TRUE(std::equal(playing.begin(), playing.end(), factory.begin()));
        EXPECT_EQ(simulated->D50().Memory(), factory);
    }
    qunsetenv(kMidiBackendVariable);
}

class WithoutInstrumentTest : public BankTest {
protected:
    // A program whose instrument is one simulated D50 and whose stand-in is another, the
    // stand-in answering while simulated is set ("Work without an instrument").
    void Restart(bool simulated, bool handshake) {
        if (app) {
            for (CVexalFrame* frame : BankFrames()) {
                delete frame;
            }
            ProcessEvents();
        }
        app.reset();
        Settings::Set_midi_PortsChosen(true);
        Settings::Set_midi_Simulated(simulated);
        Settings::Set_midi_Handshake(handshake);
        auto standIn = std::make_unique<SimulatedLoopbackBackend>();
        standIn->LoadFactoryMemory();
        backend = standIn.get();
        auto services = std::make_unique<SwitchingBackend>(
            std::make_unique<SimulatedLoopbackBackend>(), std::move(standIn), simulated);
        switching = services.get();
        app = std::make_unique<CVexalApp>(std::move(services));
        app->SetQuitHandler([this] { ++quitRequests; });
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Engine().IsOutputOpen());
        ASSERT_TRUE(Engine().IsInputOpen());
        warnings.clear();
    }

    SwitchingBackend* switching = nullptr;
};

TEST_F(WithoutInstrumentTest, DownloadAndUploadReachTheSimulatedD50ByItsPanel) {
    for (const bool handshake : {false, true}) {
        SCOPED_TRACE(handshake ? "handshake" : "one way");
        Restart(true, handshake);
        CVexalFrame* first = BankFrames().front();
        Activate(first);
        bool offered = false;
        WhenModal([&](QWidget* dialog) {
            QPushButton* send = static_cast<DownloadDialog*>(dialog)->StandInDumpButton();
            offered = send->isVisible();
            QTest::mouseClick(send, Qt::LeftButton);
            ASSERT_TRUE(
                UiEventually([&] { return Control<QPushButton>(dialog, ctl::kOk)->isEnabled(); }));
            QTest::mouseClick(Control<QPushButton>(dialog, ctl::kOk), Qt::LeftButton);
        });
        ASSERT_TRUE(first->RunCommand(cmd::kDownload));
        EXPECT_TRUE(offered);
        ASSERT_EQ(BankFrames().size(), 2u);
        EXPECT_EQ(DocOf(BankFrames().back()).Bank().MakeImage(), FactoryImage());

        // The new bank of the first window goes back: Start readies the simulated D50 first,
        // in time for the handshake's WSD (a bank takes 12 s on the wire: sent once).
        if (!handshake) {
            continue;
        }
        const std::vector<std::uint8_t> sent = DocOf(first).Bank().MakeImage();
        ASSERT_NE(sent, FactoryImage());
        Activate(first);
        WhenModal([&](QWidget* dialog) {
            QTest::mouseClick(Control<QPushButton>(dialog, ctl::kUploadStart), Qt::LeftButton);
            ASSERT_TRUE(UiEventually([&] { return backend->D50().Memory() == sent; },
                                     std::chrono::seconds(30)));
        });
        ASSERT_TRUE(first->RunCommand(cmd::kUpload));
        EXPECT_EQ(backend->D50().Memory(), sent);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QStringLiteral("\n")).toStdString();
    }
}

TEST_F(WithoutInstrumentTest, TheInstrumentsDownloadOffersNoSimulatedDump) {
    Restart(false, false);
    ASSERT_FALSE(switching->UsesStandIn());
    bool offered = true;
    WhenModal([&](QWidget* dialog) {
        offered = static_cast<DownloadDialog*>(dialog)->StandInDumpButton()->isVisible();
        static_cast<QDialog*>(dialog)->reject();
    });
    BankFrames().front()->RunCommand(cmd::kDownload);
    EXPECT_FALSE(offered);
}
