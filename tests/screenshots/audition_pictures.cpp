// Hearing sounds: a bank window with its Play tool bar and the Edit menu's Play, and the
// Audition page of Configuration.

#include "tests/exchange/exchange_fixture.h"
#include "tests/screenshots/picture_folder.h"

#include "config/config_audition.h"
#include "resources/resource_ids.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

using AuditionPictures = ExchangeTest;

TEST_F(AuditionPictures, BankWindowPlayAndAuditionPage) {
    EditBank(DocOf(bankFrame), [](PatchBank& bank) { bank.LoadFactory(); });
    bankFrame->resize(560, 420);
    Activate(bankFrame);
    ProcessEvents();
    KeepPicture(bankFrame, QStringLiteral("bank-window-play.png"));

    QMenu* edit = nullptr;
    for (QAction* action : bankFrame->menuBar()->actions()) {
        if (action->menu() && action->text() == QStringLiteral("&Edit")) {
            edit = action->menu();
        }
    }
    ASSERT_NE(edit, nullptr);
    edit->popup(bankFrame->mapToGlobal(QPoint(60, 40)));
    ProcessEvents();
    KeepPictureWithPopup(bankFrame, edit, QStringLiteral("bank-edit-menu-play.png"));
    edit->hide();

    Config_Audition page(*backend);
    page.resize(460, 300);
    page.show();
    ProcessEvents();
    KeepPicture(&page, QStringLiteral("audition-page.png"));
}

} // namespace
