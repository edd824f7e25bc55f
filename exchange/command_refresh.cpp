#include "exchange/command_refresh.h"

#include "framework/document_frame.h"

#include <QWidget>

CommandRefresh::CommandRefresh(QWidget& widget) : QObject(&widget), m_widget(widget) {}

void CommandRefresh::Request() {
    if (m_pending) {
        return;
    }
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pending = false;
            if (auto* frame = qobject_cast<DocumentFrame*>(m_widget.window())) {
                frame->UpdateCommandUI();
            }
        },
        Qt::QueuedConnection);
}
