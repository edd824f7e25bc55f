#pragma once
// The patch tree's share of the patch exchange: Copy and Paste of a tree node and
// drag-and-drop.
//
// A copy of a node carries the values of the leaves below it in the edit formats; equal node
// ids mean equal subtrees, so a copy of one partial pastes onto any of the four, a copy of one
// tone's group onto the same group of either tone. A copy of the root (the whole patch) also
// carries the patch in the bank formats, so a bank window can take it, and a bank patch dropped
// or pasted onto the root becomes this window's patch and plays at once.
//
// Pastes and drops are edits: refused while the window compares.
//
// A drag out of the tree only copies. A drag over the tree selects the node under the pointer
// when it can take the data; the drop pastes there and answers the source with no effect, so a
// bank window that took patches out for a move puts them back.

#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

class CEditD50View;
class CommandRefresh;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QMouseEvent;
class QTreeWidgetItem;

namespace exchange {
struct Blocks;
}

class EditDragController : public QObject {
    Q_OBJECT

public:
    // Declares Copy and Paste on view and takes the tree's presses and drag events; lives as a
    // child of view.
    explicit EditDragController(CEditD50View& view);
    ~EditDragController() override;

    // The values below node; nullptr without a node.
    std::unique_ptr<QMimeData> MakeEditData(QTreeWidgetItem* node) const;
    // Pastes data onto node as one undo step named stepText ("Paste", "Drop"): edit data of the
    // same node id leaf by leaf, a bank patch over the whole patch when node is the root.
    void PasteEditData(const QMimeData* data, QTreeWidgetItem* node,
                       const QString& stepText = PasteStepText());
    static QString PasteStepText(); // "Paste"
    static QString DropStepText();  // "Drop"

    void OnCopy();
    void OnPaste();
    bool CanPaste() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether node can take what blocks offer.
    bool Accepts(const exchange::Blocks& blocks, QTreeWidgetItem* node) const;
    void ApplyBlocks(const exchange::Blocks& blocks, QTreeWidgetItem* node,
                     const QString& stepText);

    bool OnMouseMove(QMouseEvent* event);
    void StartDrag(QTreeWidgetItem* node);
    void OnDragOver(QDragMoveEvent* event);
    void OnDrop(QDropEvent* event);

    CEditD50View& m_view;
    CommandRefresh* m_commandRefresh = nullptr;

    QTreeWidgetItem* m_pressedItem = nullptr;
    QPoint m_pressPoint;
    // The data of the drag over the tree, read once when it enters: a drag from another
    // program is fetched from that program on every read.
    const QMimeData* m_dragData = nullptr;
    std::unique_ptr<exchange::Blocks> m_dragBlocks;
    Qt::DropAction m_dragEffect = Qt::IgnoreAction;
};
