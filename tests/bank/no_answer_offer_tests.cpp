// A handshake transfer that the D50 leaves unanswered offers Find D50 beside OK; a stop with
// an answer (ERR) offers nothing, since the D50 is plainly there.

#include "tests/bank/bank_fixture.h"

#include "bank/download_dialog.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QPushButton>
#include <QTest>

class NoAnswerOfferTest : public BankWindowTest {
protected:
    void SetUp() override {
        Settings::Set_midi_Handshake(true);
        ASSERT_TRUE(Start());
        frame = BankFrames().front();
        Activate(frame);
        AppMessages::Hooks hooks{[this](QWidget*, const QString& text) { warnings.append(text); },
                                 [](QWidget*, const QString&) { return SaveAnswer::Cancel; }};
        // An upload of the new bank's placeholder reverb part asks first.
        hooks.confirm = [](QWidget*, const QString&) { return true; };
        hooks.warningOffering = [this](QWidget*, const QString& text, const QString& action) {
            offered << text << action;
            return chooseOffer;
        };
        AppMessages::SetHooks(hooks);
    }

    CVexalFrame* frame = nullptr;
    QStringList offered;
    bool chooseOffer = true;
};

TEST_F(NoAnswerOfferTest, SilentD50OffersFindD50AndChoosingItEndsTheTransfer) {
    struct Case {
        const char* name;
        int command;
        SimulatedD50::Fault fault;
        bool offers;
    };
    const Case cases[] = {
        {"download, silent", cmd::kDownload, SimulatedD50::Fault::Silent, true},
        {"upload, silent", cmd::kUpload, SimulatedD50::Fault::Silent, true},
        {"upload, ERR", cmd::kUpload, SimulatedD50::Fault::Error, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offered.clear();
        warnings.clear();
        findD50Runs = 0;
        WhenModal([&](QWidget* dialog) {
            backend->D50().SetFault(c.fault, 2);
            if (c.command == cmd::kDownload) {
                backend->D50().EnterBulkDump();
                QTest::mouseClick(static_cast<DownloadDialog*>(dialog)->RequestButton(),
                                  Qt::LeftButton);
            } else {
                backend->D50().EnterBulkLoad();
                QTest::mouseClick(
                    dialog->findChild<QPushButton*>(QString::number(ctl::kUploadStart)),
                    Qt::LeftButton);
            }
            ASSERT_TRUE(UiEventually([&] { return !offered.isEmpty() || !warnings.isEmpty(); },
                                     std::chrono::seconds(10)));
        });
        ASSERT_TRUE(frame->RunCommand(c.command));
        ProcessEvents();
        if (c.offers) {
            ASSERT_EQ(offered.size(), 2);
            EXPECT_TRUE(offered[0].contains(QStringLiteral("the D50 sent no answer")));
            EXPECT_EQ(offered[1], QStringLiteral("Find D50..."));
            EXPECT_EQ(findD50Runs, 1);
        } else {
            EXPECT_TRUE(offered.isEmpty());
            EXPECT_EQ(warnings.size(), 1);
            EXPECT_EQ(findD50Runs, 0);
        }
    }
}
