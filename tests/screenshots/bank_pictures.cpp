// A bank window after a Delete, with its Edit menu open on the step that Undo takes back.

#include "tests/exchange/exchange_fixture.h"
#include "tests/screenshots/picture_folder.h"

#include "resources/resource_ids.h"

#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace {

using BankPictures = ExchangeTest;

TEST_F(BankPictures, EditMenuAfterADelete) {
    CVexalDoc& document = DocOf(bankFrame);
    document.LoadFactoryPresets();
    SelectRows(bankFrame, {3, 4});
    ASSERT_TRUE(bankFrame->RunCommand(cmd::kEditDelete));
    ProcessEvents();

    QMenu* edit = nullptr;
    QAction* editTitle = nullptr;
    for (QAction* action : bankFrame->menuBar()->actions()) {
        if (action->menu() && action->text() == QStringLiteral("&Edit")) {
            edit = action->menu();
            editTitle = action;
        }
    }
    ASSERT_NE(edit, nullptr);
    const QPoint under = bankFrame->menuBar()->actionGeometry(editTitle).bottomLeft();
    edit->popup(bankFrame->menuBar()->mapToGlobal(under));
    ProcessEvents();
    EXPECT_EQ(bankFrame->Action(cmd::kEditUndo)->text(), QStringLiteral("&Undo Delete\tCtrl+Z"));

    // The menu is a window of its own: drawn over the bank window where it opened.
    QPixmap picture = bankFrame->grab();
    QPainter painter(&picture);
    painter.drawPixmap(edit->mapToGlobal(QPoint(0, 0)) - bankFrame->mapToGlobal(QPoint(0, 0)),
                       edit->grab());
    painter.end();
    KeepPicture(picture, QStringLiteral("vexal-bank-undo-delete.png"));
    edit->hide();
}

} // namespace
