#pragma once
// The drawing of one envelope (a tone's pitch envelope, a partial's TVF or TVA envelope): its
// axes, its curve with the sustain stretch and the value of every point, read from the 448
// patch bytes that ShownBytes gives. The patch window's graph, which the user shapes, and the
// Library window's read-only picture both draw through here, so the two always look alike.
// UI thread only.

#include "envelope/envelope_shape.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <span>

class ParamCatalogue;
class QPainter;

class EnvelopePlot : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNoPoint = -1;

    EnvelopePlot(const ParamCatalogue& catalogue, EnvelopeKind kind, int block,
                 const QString& title, QWidget* parent = nullptr);

    const EnvelopeShape& Shape() const { return m_shape; }
    QString Title() const { return m_title; }

    // The area the curve is drawn in, and where a point lies in widget pixels.
    QRectF PlotRect() const;
    QPointF PointPosition(int point) const;

    int SelectedPoint() const { return m_selected; }

    // Drawn with a marked frame.
    void SetHighlighted(bool highlighted);
    bool IsHighlighted() const { return m_highlighted; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The 448 bytes of the patch drawn.
    virtual std::span<const std::uint8_t> ShownBytes() const = 0;

    // "Time 3 [40]" and "Level 3 [75]": the point's values as the patch tree shows them.
    QString ValueLabel(int index) const;

    void paintEvent(QPaintEvent* event) override;

    EnvelopeShape m_shape;
    // The point drawn as chosen; kNoPoint when none.
    int m_selected = kNoPoint;
    // The selected point's values in a box beside it.
    bool m_showValue = false;

private:
    // The shown value alone ("40", "-12", "100").
    QString ShownValue(int index) const;
    void DrawAxes(QPainter& painter, const QRectF& plot) const;
    void DrawCurve(QPainter& painter, const QRectF& plot) const;
    void DrawValues(QPainter& painter, const QRectF& plot) const;
    void DrawPointValue(QPainter& painter) const;

    const ParamCatalogue& m_catalogue;
    QString m_title;
    bool m_highlighted = false;
};
