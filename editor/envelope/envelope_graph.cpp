#include "editor/envelope/envelope_graph.h"

#include "editor/edit_d50_doc.h"
#include "editor/param_step_text.h"
#include "editor/patch_change.h"
#include "model/param_catalogue.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kMargin = 4;
constexpr double kPointRadius = 3.5;
constexpr double kSelectedRadius = 5;
// How far from a point a press still takes it.
constexpr double kGrabDistance = 9;
constexpr int kSmallStep = 1;
constexpr int kLargeStep = 10;

QColor CurveColour(EnvelopeKind kind) {
    switch (kind) {
    case EnvelopeKind::Pitch:
        return {196, 104, 0};
    case EnvelopeKind::Filter:
        return {24, 128, 64};
    case EnvelopeKind::Amplifier:
        break;
    }
    return {32, 88, 184};
}

QFont SmallFont(const QFont& font) {
    QFont small = font;
    small.setPointSizeF(font.pointSizeF() * 0.85);
    return small;
}

} // namespace

EnvelopeGraph::EnvelopeGraph(CEditD50Doc& document, const ParamCatalogue& catalogue,
                             EnvelopeKind kind, int block, const QString& title, QWidget* parent)
    : QWidget(parent), m_document(document), m_catalogue(catalogue),
      m_shape(catalogue, kind, block), m_title(title) {
    setFocusPolicy(Qt::StrongFocus);
    // The graph fills all of itself: nothing behind it needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAccessibleName(title);
}

QSize EnvelopeGraph::sizeHint() const {
    return {240, 120};
}

QSize EnvelopeGraph::minimumSizeHint() const {
    return {120, 80};
}

QRectF EnvelopeGraph::PlotRect() const {
    const QFontMetricsF title(font());
    const QFontMetricsF small(SmallFont(font()));
    const double left = kMargin + small.horizontalAdvance(QStringLiteral("-50")) + 6;
    // Room above for the title and a label over the highest point, below for the times.
    const double top = kMargin + title.height() + small.height() + 2;
    const double bottom = height() - kMargin - small.height() - 2;
    const double right = width() - kMargin - small.horizontalAdvance(QStringLiteral("100")) / 2;
    return QRectF(QPointF(left, top),
                  QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));
}

QPointF EnvelopeGraph::PointPosition(int point) const {
    const QRectF plot = PlotRect();
    const EnvelopePosition at =
        m_shape.Positions(m_document.Bytes())[static_cast<std::size_t>(point)];
    return {plot.left() + at.x * plot.width(), plot.bottom() - at.y * plot.height()};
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

void EnvelopeGraph::SetHighlighted(bool highlighted) {
    if (highlighted != m_highlighted) {
        m_highlighted = highlighted;
        update();
    }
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

QString EnvelopeGraph::ValueLabel(int index) const {
    return QString::fromStdString(m_catalogue.FormatLabel(index, m_document.Bytes().data()));
}

QString EnvelopeGraph::ShownValue(int index) const {
    // The value part of the tree's label ("Time 3 [40]"), so both always agree.
    const QString label = ValueLabel(index);
    const qsizetype open = label.lastIndexOf(QLatin1Char('['));
    return open < 0 ? label : label.mid(open + 1, label.size() - open - 2);
}

void EnvelopeGraph::paintEvent(QPaintEvent* /*event*/) {
    // Antialiased are only the curve and its points: for the straight lines, the fills and the
    // text it would double the time a graph takes to draw, and shows no better.
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));

    QPen frame(m_highlighted ? colours.color(QPalette::Highlight) : colours.color(QPalette::Mid));
    frame.setWidthF(m_highlighted ? 2 : 1);
    painter.setPen(frame);
    painter.drawRect(QRectF(rect()).adjusted(0, 0, -1, -1));

    QFont titleFont = font();
    titleFont.setBold(m_highlighted);
    painter.setFont(titleFont);
    painter.setPen(colours.color(QPalette::Text));
    const QFontMetricsF titleMetrics(titleFont);
    painter.drawText(QPointF(kMargin + 2, kMargin + titleMetrics.ascent()),
                     titleMetrics.elidedText(m_title, Qt::ElideRight, width() - 2 * kMargin));

    const QRectF plot = PlotRect();
    DrawAxes(painter, plot);
    DrawCurve(painter, plot);
    DrawValues(painter, plot);
    if (m_showValue && m_selected != kNoPoint) {
        DrawDragValue(painter);
    }
}

void EnvelopeGraph::DrawAxes(QPainter& painter, const QRectF& plot) const {
    const QPalette& colours = palette();
    painter.setFont(SmallFont(font()));
    const QFontMetricsF small(painter.font());

    // The sustain stretch: the D50 holds this level while the key is down.
    const std::vector<EnvelopePosition> at = m_shape.Positions(m_document.Bytes());
    const double sustainLeft =
        plot.left() + at[static_cast<std::size_t>(m_shape.SustainPoint())].x * plot.width();
    painter.fillRect(
        QRectF(sustainLeft, plot.top(), m_shape.SustainWidth() * plot.width(), plot.height()),
        colours.color(QPalette::AlternateBase));

    const bool isSigned = m_shape.IsSigned();
    const QString labels[] = {isSigned ? QStringLiteral("-50") : QStringLiteral("0"),
                              isSigned ? QStringLiteral("0") : QStringLiteral("50"),
                              isSigned ? QStringLiteral("50") : QStringLiteral("100")};
    for (int i = 0; i < 5; ++i) {
        const double y = plot.bottom() - plot.height() * i / 4;
        QPen grid(colours.color(QPalette::Midlight));
        if (isSigned && i == 2) {
            // Pitch 0: the note as played.
            grid = QPen(colours.color(QPalette::Mid), 1, Qt::DashLine);
        }
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (i % 2 == 0) {
            const QString& label = labels[i / 2];
            painter.setPen(colours.color(QPalette::Text));
            painter.drawText(QPointF(plot.left() - 4 - small.horizontalAdvance(label),
                                     y + small.ascent() / 2 - 1),
                             label);
        }
    }
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
}

void EnvelopeGraph::DrawCurve(QPainter& painter, const QRectF& plot) const {
    const std::vector<EnvelopePosition> at = m_shape.Positions(m_document.Bytes());
    const auto toPixels = [&plot](const EnvelopePosition& position) {
        return QPointF(plot.left() + position.x * plot.width(),
                       plot.bottom() - position.y * plot.height());
    };
    QPolygonF curve;
    for (int i = 0; i < m_shape.PointCount(); ++i) {
        curve.append(toPixels(at[static_cast<std::size_t>(i)]));
        if (i == m_shape.SustainPoint()) {
            EnvelopePosition held = at[static_cast<std::size_t>(i)];
            held.x += m_shape.SustainWidth();
            curve.append(toPixels(held));
        }
    }

    const QColor colour = isEnabled() ? CurveColour(m_shape.Kind())
                                      : palette().color(QPalette::Disabled, QPalette::Text);
    const double baseline = m_shape.IsSigned() ? plot.center().y() : plot.bottom();
    QPolygonF area = curve;
    area.append(QPointF(curve.back().x(), baseline));
    area.append(QPointF(curve.front().x(), baseline));
    QColor fill = colour;
    fill.setAlpha(40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPolygon(area);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(colour, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(curve);

    for (int i = 0; i < m_shape.PointCount(); ++i) {
        const EnvelopePoint& point = m_shape.Point(i);
        const QPointF centre = toPixels(at[static_cast<std::size_t>(i)]);
        if (point.timeIndex == EnvelopePoint::kNone && point.levelIndex == EnvelopePoint::kNone) {
            continue;
        }
        const bool selected = i == m_selected;
        painter.setPen(QPen(colour, 1.4));
        painter.setBrush(selected ? colour : palette().color(QPalette::Base));
        const double radius = selected ? kSelectedRadius : kPointRadius;
        painter.drawEllipse(centre, radius, radius);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void EnvelopeGraph::DrawValues(QPainter& painter, const QRectF& plot) const {
    painter.setFont(SmallFont(font()));
    const QFontMetricsF small(painter.font());
    painter.setPen(palette().color(QPalette::Text));
    const std::vector<EnvelopePosition> at = m_shape.Positions(m_document.Bytes());

    // Times under the axis in the middle of their segments, levels beside their points; a
    // label that would run into the one before it is left out, but never the selected point's.
    double timesRight = plot.left() - 1000;
    QRectF lastLevel;
    for (int i = 0; i < m_shape.PointCount(); ++i) {
        const EnvelopePoint& point = m_shape.Point(i);
        const auto& position = at[static_cast<std::size_t>(i)];
        const double x = plot.left() + position.x * plot.width();
        const double y = plot.bottom() - position.y * plot.height();
        const bool selected = i == m_selected;
        if (point.timeIndex != EnvelopePoint::kNone) {
            double start = plot.left() + at[static_cast<std::size_t>(i - 1)].x * plot.width();
            if (i == m_shape.PointCount() - 1) {
                start += m_shape.SustainWidth() * plot.width();
            }
            const QString text = ShownValue(point.timeIndex);
            const double textWidth = small.horizontalAdvance(text);
            const double left = (start + x - textWidth) / 2;
            if (selected || left >= timesRight + 3) {
                painter.drawText(QPointF(left, plot.bottom() + 2 + small.ascent()), text);
                timesRight = left + textWidth;
            }
        }
        if (point.levelIndex != EnvelopePoint::kNone) {
            const QString text = ShownValue(point.levelIndex);
            const QSizeF size(small.horizontalAdvance(text), small.height());
            // Above a point in the lower part of the graph, below one near the top.
            const double top =
                position.y > 0.75 ? y + kSelectedRadius : y - kSelectedRadius - size.height();
            // Held inside the graph, clear of the level axis' labels.
            const double left =
                std::clamp(x - size.width() / 2, plot.left() + 1,
                           std::max(plot.left() + 1, width() - kMargin - size.width()));
            const QRectF box(QPointF(left, top), size);
            if (selected || !box.adjusted(-4, 0, 4, 0).intersects(lastLevel)) {
                painter.drawText(box, Qt::AlignCenter, text);
                lastLevel = box;
            }
        }
    }
}

void EnvelopeGraph::DrawDragValue(QPainter& painter) const {
    const EnvelopePoint& point = m_shape.Point(m_selected);
    QStringList lines;
    if (point.timeIndex != EnvelopePoint::kNone) {
        lines.append(ValueLabel(point.timeIndex));
    }
    if (point.levelIndex != EnvelopePoint::kNone) {
        lines.append(ValueLabel(point.levelIndex));
    }
    if (lines.isEmpty()) {
        return;
    }
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    double textWidth = 0;
    for (const QString& line : lines) {
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    }
    const QSizeF size(textWidth + 8, metrics.height() * lines.size() + 4);
    const QPointF at = PointPosition(m_selected);
    // Beside the point, on the side with room, and always inside the graph.
    double left = at.x() + 10;
    if (left + size.width() > width() - kMargin) {
        left = at.x() - 10 - size.width();
    }
    double top = at.y() - 10 - size.height();
    if (top < kMargin) {
        top = at.y() + 10;
    }
    left = std::clamp(left, kMargin, std::max(kMargin, width() - kMargin - size.width()));
    top = std::clamp(top, kMargin, std::max(kMargin, height() - kMargin - size.height()));
    const QRectF box(QPointF(left, top), size);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawRect(box);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        painter.drawText(QPointF(left + 4, top + 2 + metrics.ascent() + metrics.height() * i),
                         lines[i]);
    }
}
