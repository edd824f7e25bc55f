#include "framework/play_tool_bar.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QStyle>
#include <QToolBar>

QToolBar* AddPlayToolBar(QMainWindow& window, QAction* play) {
    if (!play) {
        return nullptr;
    }
    play->setIcon(window.style()->standardIcon(QStyle::SP_MediaPlay));
    // The menu's text carries the shortcut after a tab, which a tool button would show.
    play->setIconText(QStringLiteral("Play"));
    play->setToolTip(
        QStringLiteral("Play (%1)").arg(play->shortcut().toString(QKeySequence::NativeText)));
    QToolBar* bar = window.addToolBar(QStringLiteral("Play"));
    bar->setObjectName(QStringLiteral("PlayToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(play);
    return bar;
}
