#pragma once
// The graph of one envelope (a tone's pitch envelope, a partial's TVF or TVA envelope) with its
// axes and the value of every point (drawn as every envelope graph is, see EnvelopePlot), which
// the user shapes by dragging the points or with the keyboard: a point's time is dragged
// sideways, its level up and down, each within its range.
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
// redraws when a change notice touches its bytes. A point's context menu offers Learn Controller
// for its time and its level. UI thread only.

#include "editor/edit_session.h"
#include "envelope/envelope_plot.h"

#include <vector>

class CEditD50Doc;
class ControllerDesk;
class ParamCatalogue;
struct PatchChange;

class EnvelopeGraph : public EnvelopePlot {
    Q_OBJECT

public:
    EnvelopeGraph(CEditD50Doc& document, const ParamCatalogue& catalogue, EnvelopeKind kind,
                  int block, const QString& title, QWidget* parent = nullptr);

    void SelectPoint(int point);
    // The point whose time or level byte is index; kNoPoint when none.
    int PointOfByte(int index) const;
    bool IsDragging() const { return m_dragging; }
    // Where Learn Controller goes; none leaves the context menu out.
    void SetControllers(ControllerDesk* controllers) { m_controllers = controllers; }
    // The byte indexes the context menu of point offers to learn (its time, its level).
    std::vector<int> LearnableBytes(int point) const;

    // Redraws when the change touches this envelope's bytes.
    void OnPatchChanged(const PatchChange& change);

protected:
    std::span<const std::uint8_t> ShownBytes() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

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

    CEditD50Doc& m_document;
    ControllerDesk* m_controllers = nullptr;
    bool m_dragging = false;
    // Cursor to point, kept through a drag so that the point does not jump to the cursor.
    QPointF m_grabOffset;
    EditSession m_session;
    // The point's values when the session began: the step is named by those that differ.
    int m_sessionTime = -1;
    int m_sessionLevel = -1;
};
