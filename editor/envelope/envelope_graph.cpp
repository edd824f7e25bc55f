#include "editor/envelope/envelope_graph.h"

#include "editor/controllers/controller_desk.h"
#include "editor/edit_d50_doc.h"
#include "editor/param_step_text.h"
#include "editor/patch_change.h"
#include "model/param_catalogue.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// How far from a point a press still takes it.
constexpr double kGrabDistance = 9;
constexpr int kSmallStep = 1;
constexpr int kLargeStep = 10;

} // namespace

EnvelopeGraph::EnvelopeGraph(CEditD50Doc& document, const ParamCatalogue& catalogue,
                             EnvelopeKind kind, int block, const QString& title, QWidget* parent)
    : EnvelopePlot(catalogue, kind, block, title, parent), m_document(document) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

std::span<const std::uint8_t> EnvelopeGraph::ShownBytes() const {
    return m_document.Bytes();
}

void EnvelopeGraph::SelectPoint(int point) {
    if (point < kNoPoint || point >= m_shape.PointCount() || point == m_selected) {
        return;
    }
    m_selected = point;
    BeginSession();
    update();
}

int EnvelopeGraph::PointOfByte(int index) const {
    for (int i = 0; i < m_shape.PointCount(); ++i) {
        const EnvelopePoint& point = m_shape.Point(i);
        if (index != EnvelopePoint::kNone &&
            (point.timeIndex == index || point.levelIndex == index)) {
            return i;
        }
    }
    return kNoPoint;
}

void EnvelopeGraph::OnPatchChanged(const PatchChange& change) {
    if (!change.Covers(m_shape.FirstByte(), m_shape.ByteCount())) {
        return;
    }
    // Changed elsewhere (an undo, a paste, a value editor): the next write is a step of its own.
    if (!m_session.IsOwnEcho()) {
        BeginSession();
    }
    update();
}

void EnvelopeGraph::BeginSession() {
    m_session.Restart();
    m_sessionTime = m_selected == kNoPoint ? -1 : StoredTime(m_selected);
    m_sessionLevel = m_selected == kNoPoint ? -1 : StoredLevel(m_selected);
}

int EnvelopeGraph::StoredTime(int point) const {
    const int index = m_shape.Point(point).timeIndex;
    return index == EnvelopePoint::kNone ? -1 : m_document.GetByte(index);
}

int EnvelopeGraph::StoredLevel(int point) const {
    const int index = m_shape.Point(point).levelIndex;
    return index == EnvelopePoint::kNone ? -1 : m_document.GetByte(index);
}

QString EnvelopeGraph::StepText(int point, int time, int level) const {
    const EnvelopePoint& bytes = m_shape.Point(point);
    QStringList changed;
    if (bytes.timeIndex != EnvelopePoint::kNone && time != m_sessionTime) {
        changed.append(ParamStepText(bytes.timeIndex));
    }
    if (bytes.levelIndex != EnvelopePoint::kNone && level != m_sessionLevel) {
        changed.append(ParamStepText(bytes.levelIndex));
    }
    if (changed.isEmpty()) {
        // Back where the step began: the step goes away, whatever its name.
        changed.append(ParamStepText(bytes.timeIndex != EnvelopePoint::kNone ? bytes.timeIndex
                                                                             : bytes.levelIndex));
    }
    return changed.join(QStringLiteral(", "));
}

void EnvelopeGraph::WritePoint(int point, int time, int level) {
    const EnvelopePoint& bytes = m_shape.Point(point);
    // In every envelope a point's time byte lies before its level byte: one run holds both, so
    // that a drag in both directions stays one step.
    const int first = bytes.timeIndex != EnvelopePoint::kNone ? bytes.timeIndex : bytes.levelIndex;
    const int last = bytes.levelIndex != EnvelopePoint::kNone ? bytes.levelIndex : bytes.timeIndex;
    if (first == EnvelopePoint::kNone) {
        return;
    }
    const auto& patch = m_document.Bytes();
    std::vector<std::uint8_t> run(patch.begin() + first, patch.begin() + last + 1);
    if (bytes.timeIndex != EnvelopePoint::kNone && time >= 0) {
        run[static_cast<std::size_t>(bytes.timeIndex - first)] = static_cast<std::uint8_t>(time);
    }
    if (bytes.levelIndex != EnvelopePoint::kNone && level >= 0) {
        run[static_cast<std::size_t>(bytes.levelIndex - first)] = static_cast<std::uint8_t>(level);
    }
    if (std::equal(run.begin(), run.end(), patch.begin() + first)) {
        return;
    }
    const int newTime = bytes.timeIndex == EnvelopePoint::kNone
                            ? -1
                            : run[static_cast<std::size_t>(bytes.timeIndex - first)];
    const int newLevel = bytes.levelIndex == EnvelopePoint::kNone
                             ? -1
                             : run[static_cast<std::size_t>(bytes.levelIndex - first)];
    const QString stepText = StepText(point, newTime, newLevel);
    m_session.Write([&](int session) { m_document.EditBytes(stepText, first, run, session); });
}

int EnvelopeGraph::PointAt(const QPointF& position) const {
    int nearest = kNoPoint;
    double nearestDistance = kGrabDistance;
    for (int i = 0; i < m_shape.PointCount(); ++i) {
        const EnvelopePoint& point = m_shape.Point(i);
        if (point.timeIndex == EnvelopePoint::kNone && point.levelIndex == EnvelopePoint::kNone) {
            continue;
        }
        const QPointF offset = PointPosition(i) - position;
        const double distance = std::hypot(offset.x(), offset.y());
        // Of points on top of each other (times of 0) the later one comes first, so a stack
        // comes apart by dragging its points to the right one by one.
        if (distance <= nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void EnvelopeGraph::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int point = PointAt(event->position());
    if (point == kNoPoint) {
        return;
    }
    m_selected = point;
    BeginSession();
    m_grabOffset = PointPosition(point) - event->position();
    m_dragging = true;
    m_showValue = true;
    update();
}

void EnvelopeGraph::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        setCursor(PointAt(event->position()) == kNoPoint ? Qt::ArrowCursor : Qt::SizeAllCursor);
        return;
    }
    const QRectF plot = PlotRect();
    const QPointF target = event->position() + m_grabOffset;
    const double x = (target.x() - plot.left()) / plot.width();
    const double y = (plot.bottom() - target.y()) / plot.height();
    WritePoint(m_selected, m_shape.TimeAt(m_document.Bytes(), m_selected, x),
               m_shape.LevelAt(m_selected, y));
}

void EnvelopeGraph::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        m_showValue = false;
        update();
    }
}

void EnvelopeGraph::keyPressEvent(QKeyEvent* event) {
    if (m_selected == kNoPoint) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int step = event->modifiers() & Qt::ShiftModifier ? kLargeStep : kSmallStep;
    const EnvelopePoint& bytes = m_shape.Point(m_selected);
    const auto held = [this](int index, int value) {
        return std::clamp(value, 0, m_shape.MaxStored(index));
    };
    int time = -1;
    int level = -1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (bytes.timeIndex == EnvelopePoint::kNone) {
            return;
        }
        time = held(bytes.timeIndex,
                    StoredTime(m_selected) + (event->key() == Qt::Key_Right ? step : -step));
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (bytes.levelIndex == EnvelopePoint::kNone) {
            return;
        }
        level = held(bytes.levelIndex,
                     StoredLevel(m_selected) + (event->key() == Qt::Key_Up ? step : -step));
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    m_showValue = true;
    WritePoint(m_selected, time, level);
    update();
}

void EnvelopeGraph::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    const bool forward = event->reason() == Qt::TabFocusReason;
    if (forward || event->reason() == Qt::BacktabFocusReason) {
        // The first point that has a byte of its own (the TVF and TVA start has none).
        const int first = m_shape.Point(0).levelIndex == EnvelopePoint::kNone ? 1 : 0;
        m_selected = forward ? first : m_shape.PointCount() - 1;
        m_showValue = true;
    }
    BeginSession();
    update();
}

void EnvelopeGraph::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    m_showValue = false;
    update();
}

bool EnvelopeGraph::focusNextPrevChild(bool next) {
    if (hasFocus() && m_selected != kNoPoint) {
        const int first = m_shape.Point(0).levelIndex == EnvelopePoint::kNone ? 1 : 0;
        const int target = m_selected + (next ? 1 : -1);
        if (target >= first && target < m_shape.PointCount()) {
            m_showValue = true;
            SelectPoint(target);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

std::vector<int> EnvelopeGraph::LearnableBytes(int point) const {
    std::vector<int> bytes;
    if (point < 0 || point >= m_shape.PointCount()) {
        return bytes;
    }
    for (const int index : {m_shape.Point(point).timeIndex, m_shape.Point(point).levelIndex}) {
        if (index != EnvelopePoint::kNone) {
            bytes.push_back(index);
        }
    }
    return bytes;
}

void EnvelopeGraph::contextMenuEvent(QContextMenuEvent* event) {
    const int point = PointAt(event->pos());
    if (!m_controllers || point == kNoPoint) {
        EnvelopePlot::contextMenuEvent(event);
        return;
    }
    SelectPoint(point);
    QMenu menu(this);
    for (const int index : LearnableBytes(point)) {
        menu.addAction(QStringLiteral("Learn Controller: ") + ParamStepText(index), this,
                       [this, index] { m_controllers->Learn(index); });
    }
    menu.exec(event->globalPos());
}
