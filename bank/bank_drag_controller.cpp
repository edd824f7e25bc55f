#include "bank/bank_drag_controller.h"

#include "bank/vexal_doc.h"

#include "exchange/command_refresh.h"
#include "exchange/drag_runner.h"
#include "exchange/exchange_mime.h"
#include "framework/app_messages.h"
#include "framework/document_view.h"
#include "model/exchange_reverb.h"
#include "model/patch_bank.h"
#include "model/patch_exchange.h"
#include "resources/resource_ids.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// Marks a drop-highlighted row; the row's colours show it.
constexpr int kDropHighlightRole = Qt::UserRole + 1;

// The names of the undo steps, as the Edit menu shows them after "Undo " and "Redo ".
QString CutStep() {
    return QStringLiteral("Cut");
}
QString PasteStep() {
    return QStringLiteral("Paste");
}
QString DeleteStep() {
    return QStringLiteral("Delete");
}
QString DropStep() {
    return QStringLiteral("Drop");
}
QString MoveStep() {
    return QStringLiteral("Move");
}

} // namespace

// A drag that started in this window, for as long as it runs.
struct BankDragController::DragSession {
    const QMimeData* data = nullptr; // identifies the drag when it comes back over a window
    std::vector<int> rows;           // the dragged rows, ascending
    std::vector<PatchRecord> dragged;
    // Set once the rows were taken out for a move within this window. That is no undo step of
    // its own: the drop makes the move one, anything else puts the rows back.
    bool taken = false;
    std::vector<PatchRecord> before; // the whole bank just before that
    bool droppedHere = false;
};

BankDragController::BankDragController(QTreeWidget& list, DocumentView& view, CVexalDoc& document)
    : QObject(&list), m_list(list), m_view(view), m_document(document),
      m_commandRefresh(new CommandRefresh(list)) {
    m_list.viewport()->setAcceptDrops(true);
    m_list.viewport()->installEventFilter(this);

    m_view.OnCommand(
        cmd::kEditCut, [this] { OnCut(); }, [this] { return HasSelection(); });
    m_view.OnCommand(
        cmd::kEditCopy, [this] { OnCopy(); }, [this] { return HasSelection(); });
    m_view.OnCommand(
        cmd::kEditPaste, [this] { OnPaste(); }, [this] { return CanPaste(); });
    m_view.OnCommand(
        cmd::kEditDelete, [this] { DeleteSelected(); }, [this] { return HasSelection(); });
    m_view.OnCommand(cmd::kEditSelectAll, [this] { OnSelectAll(); });

    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { m_commandRefresh->Request(); });
    connect(m_list.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_commandRefresh->Request(); });
}

BankDragController::~BankDragController() = default;

std::vector<int> BankDragController::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_list.selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<int> BankDragController::SelectionState() const {
    std::vector<int> rows;
    const QModelIndex current = m_list.currentIndex();
    if (current.isValid()) {
        rows.push_back(current.row());
    }
    for (const int row : SelectedRows()) {
        if (rows.empty() || row != rows.front()) {
            rows.push_back(row);
        }
    }
    return rows;
}

bool BankDragController::HasSelection() const {
    return m_list.selectionModel()->hasSelection();
}

bool BankDragController::CanPaste() const {
    return exchange::BankPatchCount(exchange::ClipboardBlocks()).has_value();
}

int BankDragController::RowAt(const QPoint& position) const {
    const QModelIndex index = m_list.indexAt(position);
    return index.isValid() ? index.row() : -1;
}

bool BankDragController::IsDropHighlighted(int row) const {
    const QTreeWidgetItem* item = m_list.topLevelItem(row);
    return item && item->data(0, kDropHighlightRole).toBool();
}

void BankDragController::SetDropHighlight(int first, int count, bool on) {
    if (first < 0) {
        return;
    }
    const QPalette colors = m_list.palette();
    // Rows past the end are ignored: a drag of more patches than rows below the pointer
    // highlights what there is.
    const int end = static_cast<int>(
        std::min<long long>(static_cast<long long>(first) + count, m_list.topLevelItemCount()));
    for (int row = first; row < end; ++row) {
        QTreeWidgetItem* item = m_list.topLevelItem(row);
        item->setData(0, kDropHighlightRole, on ? QVariant(true) : QVariant());
        for (int column = 0; column < m_list.columnCount(); ++column) {
            item->setData(column, Qt::BackgroundRole,
                          on ? QVariant(colors.brush(QPalette::Active, QPalette::Highlight))
                             : QVariant());
            item->setData(column, Qt::ForegroundRole,
                          on ? QVariant(colors.brush(QPalette::Active, QPalette::HighlightedText))
                             : QVariant());
        }
    }
}

void BankDragController::ClearSelection() {
    SetDropHighlight(0, m_list.topLevelItemCount(), false);
    m_list.selectionModel()->clearSelection();
    m_list.selectionModel()->clearCurrentIndex();
}

int BankDragController::InsertionRow() const {
    const int current = m_list.currentIndex().isValid() ? m_list.currentIndex().row() : -1;
    for (int row = 0; row < m_list.topLevelItemCount(); ++row) {
        if (IsDropHighlighted(row) || row == current ||
            m_list.selectionModel()->isRowSelected(row, QModelIndex())) {
            return row;
        }
    }
    return 0;
}

const PatchBank& BankDragController::Bank() const {
    return m_document.Bank();
}

void BankDragController::Select(const std::vector<int>& rows) {
    QItemSelectionModel* selection = m_list.selectionModel();
    bool focused = false;
    for (const int row : rows) {
        if (row < 0 || row >= m_list.topLevelItemCount()) {
            continue;
        }
        const QModelIndex index = m_list.model()->index(row, 0);
        if (!focused) {
            selection->setCurrentIndex(index,
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
            focused = true;
        } else {
            selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
}

std::unique_ptr<QMimeData> BankDragController::MakeBankData() const {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        return nullptr;
    }
    return exchange::ToMimeData(exchange::MakeBankBlocks(Bank(), rows));
}

void BankDragController::PasteBankData(const QMimeData* data) {
    PasteAt(InsertionRow(), data, PasteStep(), {Bank().records, SelectionState()});
}

void BankDragController::PasteAt(int row, const QMimeData* data, const QString& stepText,
                                 BankEditCommand::Side before) {
    const exchange::Blocks blocks = exchange::FromMimeData(data);
    const std::vector<PatchRecord> patches = exchange::BankPatches(blocks);
    if (patches.empty()) {
        return;
    }
    const std::vector<int> landed =
        m_document.InsertPatches(stepText, row, patches, std::move(before));
    const std::string warning = exchange::LandingReverbWarning(blocks, Bank(), landed);
    if (!warning.empty()) {
        // Once the drop has returned: a box inside a drop event would hold up the drag's source.
        QTimer::singleShot(0, this, [this, text = QString::fromStdString(warning)] {
            AppMessages::Warning(m_list.window(), text);
        });
    }
}

void BankDragController::RemoveSelected(const QString& stepText) {
    const std::vector<int> rows = SelectedRows();
    if (!rows.empty()) {
        m_document.RemovePatches(stepText, rows, SelectionState(), true);
    }
}

void BankDragController::DeleteSelected() {
    RemoveSelected(DeleteStep());
}

void BankDragController::OnCopy() {
    exchange::SetClipboard(exchange::MakeBankBlocks(Bank(), SelectedRows()));
}

void BankDragController::OnCut() {
    OnCopy();
    RemoveSelected(CutStep());
}

void BankDragController::OnPaste() {
    PasteBankData(QGuiApplication::clipboard()->mimeData());
}

void BankDragController::OnSelectAll() {
    m_list.selectAll();
}

void BankDragController::BringToFront() {
    QWidget* window = m_list.window();
    window->raise();
    window->activateWindow();
}

bool BankDragController::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Recorded only: the list's own press handling runs next and settles the selection
        // that a drag will carry.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressPoint = mouse->position().toPoint();
            m_dragArmed = !(mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) &&
                          RowAt(m_pressPoint) >= 0;
        }
        return false;
    }
    case QEvent::MouseMove:
        return OnMouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        m_dragArmed = false;
        return false;
    case QEvent::DragEnter:
        OnDragEnter(static_cast<QDragEnterEvent*>(event));
        return true;
    case QEvent::DragMove:
        OnDragMove(static_cast<QDragMoveEvent*>(event));
        return true;
    case QEvent::DragLeave:
        OnDragLeave();
        return true;
    case QEvent::Drop:
        OnDrop(static_cast<QDropEvent*>(event));
        return true;
    default:
        return false;
    }
}

bool BankDragController::OnMouseMove(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        m_dragArmed = false;
        return false;
    }
    if (!m_dragArmed) {
        return false;
    }
    // Inside the square the list must not see the moves either: it would extend the selection
    // that is about to be dragged.
    const QPoint moved = event->position().toPoint() - m_pressPoint;
    if (std::abs(moved.x()) > kDragStartDistance || std::abs(moved.y()) > kDragStartDistance) {
        m_dragArmed = false;
        StartDrag();
    }
    return true;
}

void BankDragController::StartDrag() {
    std::unique_ptr<QMimeData> data = MakeBankData();
    if (!data) {
        return;
    }
    DragSession session;
    session.data = data.get();
    session.rows = SelectedRows();
    for (const int row : session.rows) {
        session.dragged.push_back(Bank().At(row));
    }
    m_session = &session;

    const QPointer<BankDragController> self(this);
    const Qt::DropAction result =
        exchange::RunDrag(m_list.viewport(), std::move(data), Qt::CopyAction | Qt::MoveAction);
    if (!self) {
        return; // the window went while the drag ran
    }
    m_session = nullptr;
    m_dragEffect = result;
    FinishDrag(session, result);
}

bool BankDragController::IsOwnDrag(const QMimeData* data) const {
    return m_session && data == m_session->data;
}

void BankDragController::TakeOutDraggedRows() {
    m_session->before = Bank().records;
    m_session->taken = true;
    m_document.TakeOutPatches(m_session->rows);
}

void BankDragController::FinishDrag(const DragSession& session, Qt::DropAction result) {
    if (session.droppedHere) {
        return; // the drop into this window has already put the patches where they belong
    }
    if (result == Qt::MoveAction && session.taken) {
        // Moved on into another window after the rows were taken out here: their removal is
        // this window's half of the move.
        m_document.RecordAsStep(MoveStep(), {session.before, session.rows});
        return;
    }
    if (result == Qt::MoveAction) {
        // Moved into another window or program: now the rows go, but only those that still
        // hold what was dragged. A row changed while the drag ran stays, so for it the worst
        // case is a copy.
        std::vector<int> unchanged;
        for (std::size_t i = 0; i < session.rows.size(); ++i) {
            const int row = session.rows[i];
            if (row < Bank().Count() && Bank().At(row).data == session.dragged[i].data) {
                unchanged.push_back(row);
            }
        }
        if (!unchanged.empty()) {
            m_document.RemovePatches(MoveStep(), unchanged, session.rows, false);
        }
        return;
    }
    if (session.taken) {
        // Nobody took the move: the patches go back where they were, and since taking them out
        // was no step, the modified flag is as it was. The focus is left alone, so the D50 keeps
        // playing what the drop target (a patch window) may have sent it.
        ClearSelection();
        m_document.ReplaceRecords(session.before);
        for (const int row : session.rows) {
            m_list.selectionModel()->select(m_list.model()->index(row, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
        }
    }
}

void BankDragController::OnDragEnter(QDragEnterEvent* event) {
    const std::optional<std::uint32_t> count =
        exchange::BankPatchCount(exchange::FromMimeData(event->mimeData()));
    if (!(event->buttons() & Qt::LeftButton) || !count) {
        m_dragEffect = Qt::IgnoreAction;
        event->ignore();
        return;
    }
    BringToFront();
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (alt && IsOwnDrag(event->mimeData()) && !m_session->taken) {
        TakeOutDraggedRows();
    }
    ClearSelection();
    m_dragCount = static_cast<int>(std::min<std::uint32_t>(*count, INT_MAX));

    // A source that allows no move (a patch window) is copied from, Alt or not.
    const Qt::DropActions possible = event->possibleActions();
    if (alt && (possible & Qt::MoveAction)) {
        m_dragEffect = Qt::MoveAction;
    } else if (possible & Qt::CopyAction) {
        m_dragEffect = Qt::CopyAction;
    } else {
        m_dragEffect = Qt::IgnoreAction;
        event->ignore();
        return;
    }
    event->setDropAction(m_dragEffect);
    event->accept();
}

void BankDragController::HoverOver(int row) {
    // Also when the row is the hover row but lost its highlight (the pointer left the rows or
    // the window and came back): the drop inserts at the highlighted row, and without the
    // highlight it would fall back to row 0.
    if (row == m_hoverRow && IsDropHighlighted(row)) {
        return;
    }
    SetDropHighlight(m_hoverRow, m_dragCount, false);
    SetDropHighlight(row, m_dragCount, true);
    m_hoverRow = row;
    m_list.scrollToItem(m_list.topLevelItem(row));
}

void BankDragController::OnDragMove(QDragMoveEvent* event) {
    if (m_dragEffect == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    const int row = RowAt(event->position().toPoint());
    if (row >= 0) {
        HoverOver(row);
    } else {
        ClearSelection();
    }
    event->setDropAction(m_dragEffect);
    event->accept();
}

void BankDragController::OnDragLeave() {
    if (m_dragEffect != Qt::IgnoreAction) {
        ClearSelection();
    }
}

void BankDragController::OnDrop(QDropEvent* event) {
    const Qt::DropAction effect = m_dragEffect;
    m_dragEffect = Qt::IgnoreAction;
    const int row = RowAt(event->position().toPoint());
    if (row < 0 || effect == Qt::IgnoreAction) {
        ClearSelection();
        event->ignore();
        return;
    }
    HoverOver(row);
    // A move within this window is one step from the bank as it was before the rows were taken
    // out, with those rows selected again by its undo.
    const bool own = IsOwnDrag(event->mimeData());
    const bool ownMove = own && m_session->taken;
    if (own) {
        m_session->droppedHere = true;
    }
    BankEditCommand::Side before = ownMove
                                       ? BankEditCommand::Side{m_session->before, m_session->rows}
                                       : BankEditCommand::Side{Bank().records, {}};
    // At the row under the pointer, not at the lowest marked row: the window was brought to
    // the front when the drag entered, and its activation, which arrives when the platform
    // gets to it, may have selected and focused another row since.
    PasteAt(row, event->mimeData(), ownMove || effect == Qt::MoveAction ? MoveStep() : DropStep(),
            std::move(before));
    event->setDropAction(effect);
    event->accept();
}
