#pragma once
// The graph of one envelope (a tone's pitch envelope, a partial's TVF or TVA envelope) with its
// axes and the value of every point, which the user shapes by dragging the points or with the
// keyboard: a point's time is dragged sideways, its level up and down, each within its range.
//
// While a point is dragged or moved with the keys, its values show beside it as the tree shows
// them ("Time 3 [40]", "Level 3 [75]").
//
// Keys: Tab and Shift+Tab select the next and previous point (past the last one the focus goes
// on); Left and Right change the selected point's time, Up and Down its level, by 1, or by 10
// with Shift.
//
// Every change goes through the patch document at once, so the D50 plays it while the point
// moves. One drag is one undo step named by the parameters it changed; so is a run of keys on
// one point, until another point is selected or the bytes are changed elsewhere. The graph
// redraws when a change notice touches its bytes. UI thread only.

#include "editor/edit_session.h"
#include "editor/envelope/envelope_shape.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

class CEditD50Doc;
class ParamCatalogue;
struct PatchChange;

class EnvelopeGraph : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNoPoint = -1;

    EnvelopeGraph(CEditD50Doc& document, const ParamCatalogue& catalogue, EnvelopeKind kind,
                  int block, const QString& title, QWidget* parent = nullptr);

    const EnvelopeShape& Shape() const { return m_shape; }
    QString Title() const { return m_title; }

    // The area the curve is drawn in, and where a point lies in widget pixels.
    QRectF PlotRect() const;
    QPointF PointPosition(int point) const;

    int SelectedPoint() const { return m_selected; }
    void SelectPoint(int point);
    // The point whose time or level byte is index; kNoPoint when none.
    int PointOfByte(int index) const;
    bool IsDragging() const { return m_dragging; }

    // Drawn with a marked frame: the graph of the tone or partial selected in the tree.
    void SetHighlighted(bool highlighted);
    bool IsHighlighted() const { return m_highlighted; }

    // Redraws when the change touches this envelope's bytes.
    void OnPatchChanged(const PatchChange& change);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    int PointAt(const QPointF& position) const;
    // The stored values of a point's bytes now; -1 for a byte it has not.
    int StoredTime(int point) const;
    int StoredLevel(int point) const;
    // Writes the point's stored time and level (-1 leaves one as it is) within this graph's
    // current session.
    void WritePoint(int point, int time, int level);
    QString StepText(int point, int time, int level) const;
    // A new undo step starts with the next write.
    void BeginSession();
    // "Time 3 [40]" and "Level 3 [75]": the point's values as the tree shows them.
    QString ValueLabel(int index) const;
    // The shown value alone ("40", "-12", "100").
    QString ShownValue(int index) const;
    void DrawAxes(class QPainter& painter, const QRectF& plot) const;
    void DrawCurve(QPainter& painter, const QRectF& plot) const;
    void DrawValues(QPainter& painter, const QRectF& plot) const;
    void DrawDragValue(QPainter& painter) const;

    CEditD50Doc& m_document;
    const ParamCatalogue& m_catalogue;
    EnvelopeShape m_shape;
    QString m_title;
    int m_selected = kNoPoint;
    bool m_highlighted = false;
    bool m_dragging = false;
    // The selected point's values in a box beside it: while it is dragged or moved by keys.
    bool m_showValue = false;
    // Cursor to point, kept through a drag so that the point does not jump to the cursor.
    QPointF m_grabOffset;
    EditSession m_session;
    // The point's values when the session began: the step is named by those that differ.
    int m_sessionTime = -1;
    int m_sessionLevel = -1;
};
