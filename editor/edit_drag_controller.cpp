#include "editor/edit_drag_controller.h"

#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_view.h"
#include "editor/edit_data_paste.h"
#include "exchange/command_refresh.h"
#include "exchange/drag_runner.h"
#include "exchange/exchange_mime.h"
#include "model/patch_exchange.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <span>
#include <vector>

namespace {

// Any byte of the node's section: its first leaf's. A group's first child always belongs to
// its own section (a tone's partials come after the tone's own groups).
int SectionByte(const QTreeWidgetItem* node) {
    while (node->childCount() > 0) {
        node = node->child(0);
    }
    return CEditD50View::ItemByteIndex(node);
}

std::vector<int> LeavesBelow(const QTreeWidgetItem* node) {
    return exchange::NodeLeaves(SectionByte(node), CEditD50View::ItemNodeId(node));
}

} // namespace

EditDragController::EditDragController(CEditD50View& view)
    : QObject(&view), m_view(view), m_commandRefresh(new CommandRefresh(view)) {
    m_view.viewport()->setAcceptDrops(true);
    m_view.viewport()->installEventFilter(this);

    m_view.OnCommand(cmd::kPatchCopy, [this] { OnCopy(); });
    m_view.OnCommand(
        cmd::kPatchPaste, [this] { OnPaste(); }, [this] { return CanPaste(); });

    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { m_commandRefresh->Request(); });
    connect(&m_view, &QTreeWidget::currentItemChanged, this,
            [this] { m_commandRefresh->Request(); });
}

EditDragController::~EditDragController() = default;

std::unique_ptr<QMimeData> EditDragController::MakeEditData(QTreeWidgetItem* node) const {
    if (!node) {
        return nullptr;
    }
    return exchange::ToMimeData(exchange::MakeEditBlocks(m_view.GetDocument().Bytes().data(),
                                                         CEditD50View::ItemNodeId(node),
                                                         LeavesBelow(node), m_view.Catalogue()));
}

void EditDragController::ApplyBlocks(const exchange::Blocks& blocks, QTreeWidgetItem* node,
                                     const QString& stepText) {
    PasteOntoNode(m_view.GetDocument(), m_view.Catalogue(), blocks, SectionByte(node),
                  CEditD50View::ItemNodeId(node), node == m_view.PatchRoot(), stepText);
}

QString EditDragController::PasteStepText() {
    return QStringLiteral("Paste");
}

QString EditDragController::DropStepText() {
    return QStringLiteral("Drop");
}

void EditDragController::PasteEditData(const QMimeData* data, QTreeWidgetItem* node,
                                       const QString& stepText) {
    if (node && !m_view.GetDocument().IsComparing()) {
        ApplyBlocks(exchange::FromMimeData(data), node, stepText);
    }
}

void EditDragController::OnCopy() {
    // With no node selected there is nothing to copy and the clipboard stays as it is.
    if (QTreeWidgetItem* node = m_view.currentItem()) {
        exchange::SetClipboard(exchange::MakeEditBlocks(m_view.GetDocument().Bytes().data(),
                                                        CEditD50View::ItemNodeId(node),
                                                        LeavesBelow(node), m_view.Catalogue()));
    }
}

void EditDragController::OnPaste() {
    PasteEditData(QGuiApplication::clipboard()->mimeData(), m_view.currentItem());
}

bool EditDragController::CanPaste() const {
    const QTreeWidgetItem* node = m_view.currentItem();
    if (!node || m_view.GetDocument().IsComparing()) {
        return false;
    }
    // The later rule decides where both apply; with neither format Paste stays available and
    // only refreshes.
    const exchange::Blocks blocks = exchange::ClipboardBlocks();
    bool enabled = true;
    if (blocks.editClass) {
        enabled = exchange::EditNodeId(blocks) == CEditD50View::ItemNodeId(node);
    }
    if (blocks.bankPatchCount) {
        enabled = exchange::BankPatchCount(blocks) == 1u && node == m_view.PatchRoot();
    }
    return enabled;
}

bool EditDragController::Accepts(const exchange::Blocks& blocks, QTreeWidgetItem* node) const {
    if (!node || m_view.GetDocument().IsComparing()) {
        return false;
    }
    if (exchange::EditNodeId(blocks) == CEditD50View::ItemNodeId(node)) {
        return true;
    }
    // Whole patches only onto the root; of several bank patches the first is taken.
    return node == m_view.PatchRoot() && exchange::BankPatchCount(blocks).has_value();
}

bool EditDragController::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressPoint = mouse->position().toPoint();
            m_pressedItem = m_view.itemAt(m_pressPoint);
        }
        return false;
    }
    case QEvent::MouseMove:
        return OnMouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        m_pressedItem = nullptr;
        return false;
    case QEvent::DragEnter: {
        const auto* enter = static_cast<QDragEnterEvent*>(event);
        if (enter->buttons() & Qt::LeftButton) {
            m_view.window()->raise();
            m_view.window()->activateWindow();
        }
        OnDragOver(static_cast<QDragMoveEvent*>(event));
        // Accepted in any case, so that the moves keep coming: the node under the pointer
        // decides, and the next one may take the data.
        if (!event->isAccepted()) {
            static_cast<QDragMoveEvent*>(event)->setDropAction(Qt::IgnoreAction);
            event->accept();
        }
        return true;
    }
    case QEvent::DragMove:
        OnDragOver(static_cast<QDragMoveEvent*>(event));
        return true;
    case QEvent::DragLeave:
        m_dragData = nullptr;
        m_dragBlocks.reset();
        m_dragEffect = Qt::IgnoreAction;
        return true;
    case QEvent::Drop:
        OnDrop(static_cast<QDropEvent*>(event));
        return true;
    default:
        return false;
    }
}

bool EditDragController::OnMouseMove(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        m_pressedItem = nullptr;
        return false;
    }
    if (!m_pressedItem) {
        return false;
    }
    // The tree's own drag threshold: no start square of its own here.
    if ((event->position().toPoint() - m_pressPoint).manhattanLength() >=
        QApplication::startDragDistance()) {
        QTreeWidgetItem* node = m_pressedItem;
        m_pressedItem = nullptr;
        StartDrag(node);
    }
    return true;
}

void EditDragController::StartDrag(QTreeWidgetItem* node) {
    m_view.setCurrentItem(node);
    if (std::unique_ptr<QMimeData> data = MakeEditData(node)) {
        exchange::RunDrag(m_view.viewport(), std::move(data), Qt::CopyAction);
    }
}

void EditDragController::OnDragOver(QDragMoveEvent* event) {
    if (event->mimeData() != m_dragData || !m_dragBlocks) {
        m_dragData = event->mimeData();
        m_dragBlocks = std::make_unique<exchange::Blocks>(exchange::FromMimeData(m_dragData));
    }
    QTreeWidgetItem* node = m_view.itemAt(event->position().toPoint());
    if ((event->possibleActions() & Qt::CopyAction) && Accepts(*m_dragBlocks, node)) {
        m_view.setCurrentItem(node);
        m_dragEffect = Qt::CopyAction;
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        m_dragEffect = Qt::IgnoreAction;
        event->ignore();
    }
}

void EditDragController::OnDrop(QDropEvent* event) {
    if (m_dragEffect == Qt::CopyAction) {
        PasteEditData(event->mimeData(), m_view.currentItem(), DropStepText());
    }
    m_dragData = nullptr;
    m_dragBlocks.reset();
    m_dragEffect = Qt::IgnoreAction;
    // No effect goes back to the source: whatever it offered stays where it is.
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
}
