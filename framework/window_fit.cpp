#include "framework/window_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// The title bar and borders the window manager adds around the window.
constexpr int kFrameMargin = 48;

} // namespace

QSize FitToScreen(const QWidget& window, QSize wanted) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return wanted;
    }
    const QSize available = screen->availableSize() - QSize(kFrameMargin, kFrameMargin);
    return wanted.boundedTo(available.expandedTo(window.minimumSizeHint()));
}
