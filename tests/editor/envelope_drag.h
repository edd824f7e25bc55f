#pragma once
// Drags a point of an envelope graph as a mouse would: a press on the point, moves by the
// offsets in turn, a release. Sent with fractional positions, so that a move stands for an
// exact number of units.

#include "editor/envelope/envelope_graph.h"

#include <QApplication>
#include <QMouseEvent>

#include <vector>

inline void DragEnvelopePoint(EnvelopeGraph& graph, int point,
                              const std::vector<QPointF>& offsets) {
    const auto send = [&graph](QEvent::Type type, const QPointF& at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, graph.mapToGlobal(at), Qt::LeftButton, held, {});
        QApplication::sendEvent(&graph, &event);
    };
    const QPointF from = graph.PointPosition(point);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    QPointF to = from;
    for (const QPointF& offset : offsets) {
        to = from + offset;
        send(QEvent::MouseMove, to, Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}
