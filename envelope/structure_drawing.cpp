#include "envelope/structure_drawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

namespace {

constexpr qreal kMargin = 6;
// The blocks take this share of the height; below them the lines meet at the output.
constexpr qreal kBlockShare = 0.5;

} // namespace

StructureGeometry LayOutStructure(const QRectF& area, const ToneStructure& structure) {
    const QRectF inner = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const qreal blockWidth = inner.width() * 0.38;
    const qreal blockHeight = inner.height() * kBlockShare;
    StructureGeometry geometry;
    geometry.partials[0] = QRectF(inner.left(), inner.top(), blockWidth, blockHeight);
    geometry.partials[1] = QRectF(inner.right() - blockWidth, inner.top(), blockWidth, blockHeight);
    const qreal node = std::min(inner.height() * 0.22, inner.width() * 0.14);
    const QPointF below(inner.center().x(),
                        inner.top() + blockHeight + (inner.height() - blockHeight) * 0.5);
    geometry.output = QRectF(below.x() - node / 2, below.y() - node / 2, node, node);
    if (structure.ring) {
        // The ring modulator sits between the partials, at the level of their blocks.
        const QPointF between(inner.center().x(), inner.top() + blockHeight / 2);
        geometry.ring = QRectF(between.x() - node / 2, between.y() - node / 2, node, node);
    }
    return geometry;
}

QString PartialBlockText(PartialKind kind, bool sounds) {
    const QString kindText =
        kind == PartialKind::Synth ? QStringLiteral("Synth") : QStringLiteral("PCM");
    return sounds ? kindText : kindText + QStringLiteral("\nMuted");
}

void PaintStructure(QPainter& painter, const QRectF& area, const ToneStructure& structure,
                    int muteStored, const QPalette& palette) {
    const StructureGeometry geometry = LayOutStructure(area, structure);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen line(palette.color(QPalette::WindowText), 1.5);

    // The signal path first, so the blocks cover the ends of the lines.
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    const QPointF out = geometry.output.center();
    for (int partial = 0; partial < 2; ++partial) {
        const QRectF& block = geometry.partials[static_cast<std::size_t>(partial)];
        const QPointF foot(block.center().x(), block.bottom());
        painter.drawLine(foot, QPointF(foot.x(), out.y()));
        painter.drawLine(QPointF(foot.x(), out.y()), out);
        if (!geometry.ring.isEmpty()) {
            const QPointF side(partial == 0 ? block.right() : block.left(), block.center().y());
            painter.drawLine(side, geometry.ring.center());
        }
    }
    if (!geometry.ring.isEmpty()) {
        painter.drawLine(geometry.ring.center(), out);
        painter.setBrush(palette.color(QPalette::Base));
        painter.drawEllipse(geometry.ring);
        // The multiplication sign of the ring modulator.
        const QRectF cross =
            geometry.ring.adjusted(geometry.ring.width() * 0.3, geometry.ring.height() * 0.3,
                                   -geometry.ring.width() * 0.3, -geometry.ring.height() * 0.3);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawEllipse(geometry.output);
    painter.drawText(geometry.output, Qt::AlignCenter, QStringLiteral("+"));

    for (int partial = 0; partial < 2; ++partial) {
        const QRectF& block = geometry.partials[static_cast<std::size_t>(partial)];
        const PartialKind kind = partial == 0 ? structure.first : structure.second;
        const bool sounds = tone_structure::Sounds(muteStored, partial);
        const QColor fill = kind == PartialKind::Synth ? palette.color(QPalette::Highlight)
                                                       : palette.color(QPalette::Link);
        painter.setPen(sounds ? line : QPen(palette.color(QPalette::Mid), 1.5, Qt::DashLine));
        painter.setBrush(sounds ? fill : palette.color(QPalette::Window));
        painter.drawRoundedRect(block, 4, 4);
        painter.setPen(sounds ? palette.color(QPalette::HighlightedText)
                              : palette.color(QPalette::Mid));
        painter.drawText(block, Qt::AlignCenter,
                         QStringLiteral("%1 ").arg(partial + 1) + PartialBlockText(kind, sounds));
    }
    painter.restore();
}
