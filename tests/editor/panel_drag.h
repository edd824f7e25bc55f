#pragma once
// Drags a panel control as a mouse would: a press in its middle, moves up by each number of
// stored steps in turn (down for a negative one), a release. Sent with fractional positions,
// so that a move stands for an exact number of steps.

#include "editor/panel/panel_control.h"

#include <QApplication>
#include <QMouseEvent>

#include <vector>

inline void DragPanelControl(PanelControl& control, const std::vector<int>& steps,
                             Qt::KeyboardModifiers modifiers = {}) {
    const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, control.mapToGlobal(at), Qt::LeftButton, held, modifiers);
        QApplication::sendEvent(&control, &event);
    };
    const QPointF from = QRectF(control.rect()).center();
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    QPointF to = from;
    for (const int step : steps) {
        to = from - QPointF(0, step * control.PixelsPerStep());
        send(QEvent::MouseMove, to, Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}
