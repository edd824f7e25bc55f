// How a start reaches the D50: while no port was ever chosen, "Connect your D50" and its ways
// on instead of reports of ports nobody chose; once chosen, a port that fails is reported with
// Find D50 beside OK.

#include "tests/bank/bank_fixture.h"

#include "app/midi_backend_factory.h"
#include "config/configuration_dialog.h"
#include "config/connect_d50_dialog.h"
#include "config/find_d50_dialog.h"
#include "framework/document.h"
#include "framework/document_frame.h"
#include "framework/document_template.h"
#include "midi/backends/switching/switching_backend.h"
#include "midi/midi_engine.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class ConnectTest : public BankTest {
protected:
    // A program whose instrument ports all fail to open, with a simulated D50 to stand in.
    void StartFresh() {
        app.reset();
        Settings::Set_midi_PortsChosen(false);
        Settings::Set_midi_Simulated(false);
        auto instrument = std::make_unique<SimulatedLoopbackBackend>();
        instrument->SetFailOpenOutput(true);
        instrument->SetFailOpenInput(true);
        auto standIn = std::make_unique<SimulatedLoopbackBackend>();
        backend = standIn.get();
        auto services =
            std::make_unique<SwitchingBackend>(std::move(instrument), std::move(standIn), false);
        switching = services.get();
        app = std::make_unique<CVexalApp>(std::move(services));
        app->SetQuitHandler([this] { ++quitRequests; });
        warnings.clear();
    }

    // The Connect dialog's way, once it is up.
    void WhenAsked(const std::function<void(ConnectD50Dialog&)>& choose) {
        WhenModal([this, choose](QWidget* dialog) {
            auto* connect = qobject_cast<ConnectD50Dialog*>(dialog);
            ASSERT_NE(connect, nullptr);
            ++asked;
            choose(*connect);
        });
    }

    SwitchingBackend* switching = nullptr;
    int asked = 0;
};

TEST_F(ConnectTest, FreshSettingsAskHowToReachTheD50AndEachWayIsKept) {
    struct Case {
        const char* name;
        std::function<void(ConnectD50Dialog&)> choose;
        bool chosen;
        bool simulated;
        bool outputOpen;
        QStringList warnings;
    };
    const Case cases[] = {
        {"work without an instrument",
         [](ConnectD50Dialog& dialog) { Click(dialog.WithoutButton()); },
         false,
         true,
         true,
         {}},
        // Ports the user chose are reported as ever when they fail.
        {"choose ports",
         [](ConnectD50Dialog& dialog) {
             Click(dialog.ChooseButton());
             WhenModal([](QWidget* configuration) {
                 ASSERT_NE(qobject_cast<ConfigurationDialog*>(configuration), nullptr);
                 static_cast<QDialog*>(configuration)->accept();
             });
         },
         true,
         false,
         false,
         {QStringLiteral("Could not open MIDI for output"),
          QStringLiteral("Could not open MIDI for input")}},
        {"closed", [](ConnectD50Dialog& dialog) { dialog.reject(); }, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFresh();
        asked = 0;
        WhenAsked(c.choose);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(
            UiEventually([this] { return asked == 1 && !QApplication::activeModalWidget(); }));
        ProcessEvents();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(Settings::midi_PortsChosen(), c.chosen);
        EXPECT_EQ(Settings::midi_Simulated(), c.simulated);
        EXPECT_EQ(switching->UsesStandIn(), c.simulated);
        EXPECT_EQ(Engine().IsOutputOpen(), c.outputOpen);
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(BankFrames().front()->StatusNote(),
                  c.simulated
                      ? QStringLiteral("Working without an instrument (notes play a test signal)")
                      : QString());
    }
}

TEST_F(ConnectTest, AStartWithoutAChoiceAsksAgainAndFindD50LeadsBackToTheQuestion) {
    StartFresh();
    WhenAsked([](ConnectD50Dialog& dialog) { dialog.reject(); });
    ASSERT_TRUE(Start());
    ASSERT_TRUE(UiEventually([this] { return asked == 1 && !QApplication::activeModalWidget(); }));

    // The next start asks again; a search that applies nothing asks once more.
    for (DocumentTemplate* kind : app->Templates()) {
        for (Document* document : kind->Documents()) {
            delete document->Frame();
        }
    }
    ProcessEvents();
    app.reset();
    auto standIn = std::make_unique<SimulatedLoopbackBackend>();
    backend = standIn.get();
    app = std::make_unique<CVexalApp>(std::make_unique<SwitchingBackend>(
        std::make_unique<SimulatedLoopbackBackend>(), std::move(standIn), false));
    app->SetQuitHandler([this] { ++quitRequests; });
    Settings::Set_midi_FindListenMs(20);
    WhenAsked([this](ConnectD50Dialog& dialog) {
        EXPECT_EQ(dialog.FindButton()->isEnabled(), CanFindD50());
        if (!dialog.FindButton()->isEnabled()) {
            Click(dialog.WithoutButton());
            return;
        }
        Click(dialog.FindButton());
        WhenModal([this](QWidget* search) {
            ASSERT_NE(qobject_cast<FindD50Dialog*>(search), nullptr);
            static_cast<QDialog*>(search)->reject();
            WhenAsked([](ConnectD50Dialog& again) { Click(again.WithoutButton()); });
        });
    });
    ASSERT_TRUE(Start());
    ASSERT_TRUE(UiEventually(
        [this] { return Settings::midi_Simulated() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(asked, CanFindD50() ? 3 : 2);
    EXPECT_TRUE(Engine().IsOutputOpen());
}

TEST_F(ConnectTest, APortThatFailsOnceChosenIsReportedWithFindD50BesideOk) {
    QStringList offered;
    AppMessages::Hooks hooks{[this](QWidget*, const QString& text) { warnings.append(text); },
                             [](QWidget*, const QString&) { return SaveAnswer::Cancel; }};
    hooks.warningOffering = [&offered](QWidget*, const QString& text, const QString& action) {
        offered << text << action;
        return false;
    };
    AppMessages::SetHooks(hooks);
    backend->SetFailOpenOutput(true);
    ASSERT_TRUE(Start());
    EXPECT_EQ(asked, 0);
    const QStringList expected{QStringLiteral("Could not open MIDI for output"),
                               QStringLiteral("Find D50...")};
    EXPECT_EQ(offered, CanFindD50() ? expected : QStringList{});
    EXPECT_EQ(warnings, CanFindD50() ? QStringList{} : QStringList{expected.front()});
}

TEST_F(ConnectTest, FindD50FromTheFileMenuSearchesWithMidiClosedAndReopensIt) {
    ASSERT_TRUE(Start());
    CVexalFrame* frame = BankFrames().front();
    frame->UpdateCommandUI();
    QAction* find = frame->Action(cmd::kFindD50);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->text(), QStringLiteral("Find D&50..."));
    EXPECT_EQ(find->isEnabled(), CanFindD50());
    if (!CanFindD50()) {
        GTEST_SKIP() << "no MIDI ports to search in this run";
    }

    Settings::Set_midi_FindListenMs(20);
    bool midiClosedWhileSearching = false;
    WhenModal([&](QWidget* dialog) {
        ASSERT_NE(qobject_cast<FindD50Dialog*>(dialog), nullptr);
        midiClosedWhileSearching = !Engine().IsOutputOpen() && !Engine().IsInputOpen();
        static_cast<QDialog*>(dialog)->reject();
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kFindD50));
    EXPECT_TRUE(midiClosedWhileSearching);
    EXPECT_TRUE(Engine().IsOutputOpen());
    EXPECT_TRUE(Engine().IsInputOpen());
}
