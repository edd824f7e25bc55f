#include "framework/play_tool_bar.h"

#include <QAction>
#include <QMainWindow>
#include <QStyle>
#include <QToolBar>

QToolBar* AddPlayToolBar(QMainWindow& window, QAction* play) {
    if (!play)
        return nullptr;
    play->setIcon(window.style()->standardIcon(QStyle::SP_MediaPlay));
    QToolBar* bar = window.addToolBar(QStringLiteral("Play"));
    bar->setObjectName(QStringLiteral("PlayToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(play);
    return bar;
}
