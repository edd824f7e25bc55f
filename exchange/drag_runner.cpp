#include "exchange/drag_runner.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace exchange {

namespace {

DragRunner& InstalledRunner() {
    static DragRunner runner;
    return runner;
}

} // namespace

Qt::DropAction RunDrag(QWidget* source, std::unique_ptr<QMimeData> data, Qt::DropActions allowed) {
    if (const DragRunner& runner = InstalledRunner()) {
        return runner(source, std::move(data), allowed);
    }
    // Qt deletes the drag object (and with it the data) once the drag is over.
    auto* drag = new QDrag(source);
    drag->setMimeData(data.release());
    return drag->exec(allowed, Qt::CopyAction);
}

void SetDragRunner(DragRunner runner) {
    InstalledRunner() = std::move(runner);
}

} // namespace exchange
