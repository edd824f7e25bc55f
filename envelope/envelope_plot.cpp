#include "envelope/envelope_plot.h"

#include "model/param_catalogue.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

constexpr double kPlotMargin = 4;
constexpr double kPlotPointRadius = 3.5;
constexpr double kPlotSelectedRadius = 5;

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

EnvelopePlot::EnvelopePlot(const ParamCatalogue& catalogue, EnvelopeKind kind, int block,
                           const QString& title, QWidget* parent)
    : QWidget(parent), m_shape(catalogue, kind, block), m_catalogue(catalogue), m_title(title) {
    // The graph fills all of itself: nothing behind it needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(title);
}

QSize EnvelopePlot::sizeHint() const {
    return {240, 120};
}

QSize EnvelopePlot::minimumSizeHint() const {
    return {120, 80};
}

QRectF EnvelopePlot::PlotRect() const {
    const QFontMetricsF title(font());
    const QFontMetricsF small(SmallFont(font()));
    const double left = kPlotMargin + small.horizontalAdvance(QStringLiteral("-50")) + 6;
    // Room above for the title and a label over the highest point, below for the times.
    const double top = kPlotMargin + title.height() + small.height() + 2;
    const double bottom = height() - kPlotMargin - small.height() - 2;
    const double right = width() - kPlotMargin - small.horizontalAdvance(QStringLiteral("100")) / 2;
    return QRectF(QPointF(left, top),
                  QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));
}

QPointF EnvelopePlot::PointPosition(int point) const {
    const QRectF plot = PlotRect();
    const EnvelopePosition at = m_shape.Positions(ShownBytes())[static_cast<std::size_t>(point)];
    return {plot.left() + at.x * plot.width(), plot.bottom() - at.y * plot.height()};
}

void EnvelopePlot::SetHighlighted(bool highlighted) {
    if (highlighted != m_highlighted) {
        m_highlighted = highlighted;
        update();
    }
}

QString EnvelopePlot::ValueLabel(int index) const {
    return QString::fromStdString(m_catalogue.FormatLabel(index, ShownBytes().data()));
}

QString EnvelopePlot::ShownValue(int index) const {
    // The value part of the tree's label ("Time 3 [40]"), so both always agree.
    const QString label = ValueLabel(index);
    const qsizetype open = label.lastIndexOf(QLatin1Char('['));
    return open < 0 ? label : label.mid(open + 1, label.size() - open - 2);
}

void EnvelopePlot::paintEvent(QPaintEvent* /*event*/) {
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
    painter.drawText(QPointF(kPlotMargin + 2, kPlotMargin + titleMetrics.ascent()),
                     titleMetrics.elidedText(m_title, Qt::ElideRight, width() - 2 * kPlotMargin));

    const QRectF plot = PlotRect();
    DrawAxes(painter, plot);
    DrawCurve(painter, plot);
    DrawValues(painter, plot);
    if (m_showValue && m_selected != kNoPoint) {
        DrawPointValue(painter);
    }
}

void EnvelopePlot::DrawAxes(QPainter& painter, const QRectF& plot) const {
    const QPalette& colours = palette();
    painter.setFont(SmallFont(font()));
    const QFontMetricsF small(painter.font());

    // The sustain stretch: the D50 holds this level while the key is down.
    const std::vector<EnvelopePosition> at = m_shape.Positions(ShownBytes());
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

void EnvelopePlot::DrawCurve(QPainter& painter, const QRectF& plot) const {
    const std::vector<EnvelopePosition> at = m_shape.Positions(ShownBytes());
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
        const double radius = selected ? kPlotSelectedRadius : kPlotPointRadius;
        painter.drawEllipse(centre, radius, radius);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void EnvelopePlot::DrawValues(QPainter& painter, const QRectF& plot) const {
    painter.setFont(SmallFont(font()));
    const QFontMetricsF small(painter.font());
    painter.setPen(palette().color(QPalette::Text));
    const std::vector<EnvelopePosition> at = m_shape.Positions(ShownBytes());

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
            const double top = position.y > 0.75 ? y + kPlotSelectedRadius
                                                 : y - kPlotSelectedRadius - size.height();
            // Held inside the graph, clear of the level axis' labels.
            const double left =
                std::clamp(x - size.width() / 2, plot.left() + 1,
                           std::max(plot.left() + 1, width() - kPlotMargin - size.width()));
            const QRectF box(QPointF(left, top), size);
            if (selected || !box.adjusted(-4, 0, 4, 0).intersects(lastLevel)) {
                painter.drawText(box, Qt::AlignCenter, text);
                lastLevel = box;
            }
        }
    }
}

void EnvelopePlot::DrawPointValue(QPainter& painter) const {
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
    if (left + size.width() > width() - kPlotMargin) {
        left = at.x() - 10 - size.width();
    }
    double top = at.y() - 10 - size.height();
    if (top < kPlotMargin) {
        top = at.y() + 10;
    }
    left =
        std::clamp(left, kPlotMargin, std::max(kPlotMargin, width() - kPlotMargin - size.width()));
    top =
        std::clamp(top, kPlotMargin, std::max(kPlotMargin, height() - kPlotMargin - size.height()));
    const QRectF box(QPointF(left, top), size);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawRect(box);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        painter.drawText(QPointF(left + 4, top + 2 + metrics.ascent() + metrics.height() * i),
                         lines[i]);
    }
}
