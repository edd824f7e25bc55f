#pragma once
// The bank list's share of the patch exchange: the Edit commands (Cut, Copy, Paste, Delete,
// Select All) and drag-and-drop of whole patches into, out of and within a bank window.
//
// A drag starts when the pointer, pressed on a row without Shift or Ctrl, leaves the square of
// 30 pixels around the press point. A drag over a bank window drop-highlights as many rows as
// it carries patches, from the row under the pointer; the drop inserts them there.
//
// Moves (Alt held when the drag enters a window) never lose a patch:
// - Within one window the dragged rows are taken out as soon as the drag enters its own window
//   (the list closes the gap at once, so the drop row is counted without them) and inserted
//   again at the drop row.
// - Into another bank window, of this copy of Vexal or another program, the target inserts and
//   this window takes the dragged rows out only once the drop was accepted there as a move;
//   a dragged row whose patch changed while the drag ran stays.
// - A drag whose rows were taken out and that then ends anywhere but as an accepted move (Escape,
//   released over no row or over a window that refuses it, dropped as a copy or onto a patch
//   window, which takes a copy) puts the bank back exactly as it was, modified flag included.
// Entering a window never removes rows that are not part of the drag: the rows taken out are
// those selected when the drag started, whatever has happened to the selection since.
//
// Every edit is a call to the document, which makes it one step on its undo stack: "Cut",
// "Paste", "Delete", "Drop" (a copy dropped here) and "Move" (a move within this window; a move
// between windows is a step in each: the insertion in the target, the removal in the source).
// Rows taken out for a move and put back because the drag ended otherwise leave no step. Undo
// and redo select the rows of their side, the first one focused, so the D50 plays it.
//
// A paste or drop whose patches use a reverb type 17-32 that plays another program here than in
// the bank they came from (the data carries that bank's reverb part) says so, once, naming them.

#include "bank/bank_edit_command.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>
#include <vector>

class CVexalDoc;
class CommandRefresh;
class DocumentView;
class PatchBank;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QMouseEvent;
class QTreeWidget;

class BankDragController : public QObject {
    Q_OBJECT

public:
    static constexpr int kDragStartDistance = 30;

    // Declares the Edit commands on view and takes the list's presses and drag events; lives as
    // a child of list, which shows document's bank row by row; its edits go on the document's
    // undo stack.
    BankDragController(QTreeWidget& list, DocumentView& view, CVexalDoc& document);
    ~BankDragController() override;

    // The selected rows' patches in ascending order; nullptr when no row is selected.
    std::unique_ptr<QMimeData> MakeBankData() const;
    // Inserts the patches of data at the lowest drop-highlighted, selected or focused row (row 0
    // when there is none). Data without usable bank formats changes nothing.
    void PasteBankData(const QMimeData* data);
    // Takes the selected rows out and selects and focuses the row at the first of them.
    void DeleteSelected();
    // Removes the drop highlight, the selection and the focus from every row.
    void ClearSelection();
    // Selects rows, the first one focused.
    void Select(const std::vector<int>& rows);

    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnSelectAll();
    bool HasSelection() const;
    bool CanPaste() const;

    // The drop effect offered to the drag over this window, or the one the last drag started
    // here ended with; IgnoreAction for none.
    Qt::DropAction DragEffect() const { return m_dragEffect; }
    int DragCount() const { return m_dragCount; }
    int HoverRow() const { return m_hoverRow; }
    bool IsDropHighlighted(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct DragSession;

    std::vector<int> SelectedRows() const;
    int RowAt(const QPoint& position) const;
    // The focused row first, then the other selected rows.
    std::vector<int> SelectionState() const;
    int InsertionRow() const;
    void PasteAt(int row, const QMimeData* data, const QString& stepText,
                 BankEditCommand::Side before);
    void SetDropHighlight(int first, int count, bool on);
    void HoverOver(int row);
    void BringToFront();
    void RemoveSelected(const QString& stepText);
    const PatchBank& Bank() const;

    bool OnMouseMove(QMouseEvent* event);
    void StartDrag();
    void TakeOutDraggedRows();
    void FinishDrag(const DragSession& session, Qt::DropAction result);
    bool IsOwnDrag(const QMimeData* data) const;

    void OnDragEnter(QDragEnterEvent* event);
    void OnDragMove(QDragMoveEvent* event);
    void OnDragLeave();
    void OnDrop(QDropEvent* event);

    QTreeWidget& m_list;
    DocumentView& m_view;
    CVexalDoc& m_document;
    CommandRefresh* m_commandRefresh = nullptr;

    QPoint m_pressPoint;
    bool m_dragArmed = false;
    DragSession* m_session = nullptr; // the drag started here, while it runs

    Qt::DropAction m_dragEffect = Qt::IgnoreAction;
    int m_dragCount = 0;
    int m_hoverRow = -1;
};
