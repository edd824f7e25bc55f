#pragma once
// The size a new window opens at so that its content shows: the size it asks for, held to
// the available part of the screen it opens on (less a margin for the window's frame).

#include <QSize>

class QWidget;

QSize FitToScreen(const QWidget& window, QSize wanted);
