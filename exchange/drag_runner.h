#pragma once
// How a drag out of a bank or patch window is carried out. Normally the platform's own drag
// (QDrag::exec, which runs until the button is released or Escape pressed); tests install a
// runner that delivers the drag events to windows themselves and reports what the drop target
// answered, because the offscreen platform ends every drag at once without a target.

#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>

class QMimeData;
class QWidget;

namespace exchange {

using DragRunner = std::function<Qt::DropAction(QWidget* source, std::unique_ptr<QMimeData> data,
                                                Qt::DropActions allowed)>;

// The action the drop target accepted, IgnoreAction for a refused or cancelled drag. The data
// lives until the drag has ended.
Qt::DropAction RunDrag(QWidget* source, std::unique_ptr<QMimeData> data, Qt::DropActions allowed);

// An empty runner restores the platform's drag.
void SetDragRunner(DragRunner runner);

} // namespace exchange
