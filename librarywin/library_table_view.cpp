#include "librarywin/library_table_view.h"

#include "exchange/drag_runner.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <exception>
#include <memory>

LibraryTableView::LibraryTableView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setShowGrid(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    // Every row is one line of text: the view need not measure rows it has not shown.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

std::vector<int> LibraryTableView::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void LibraryTableView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const std::vector<int> rows = SelectedRows();
        if (!rows.empty()) {
            emit OpenRequested(rows.front());
        }
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void LibraryTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (index.isValid()) {
        emit OpenRequested(index.row());
    }
}

void LibraryTableView::startDrag(Qt::DropActions /*supportedActions*/) {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return;
    }
    std::unique_ptr<QMimeData> data;
    try {
        data.reset(model()->mimeData(rows));
    } catch (const std::exception&) {
        emit ExchangeFailed(std::current_exception());
        return;
    }
    if (data && !data->formats().isEmpty()) {
        exchange::RunDrag(viewport(), std::move(data), Qt::CopyAction);
    }
}
