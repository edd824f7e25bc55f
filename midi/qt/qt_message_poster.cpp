#include "midi/qt/qt_message_poster.h"

#include <QMetaObject>

QtMessagePoster::QtMessagePoster(ReceiverRegistry& registry)
    : m_registry(registry), m_context(std::make_unique<QObject>()) {}

QtMessagePoster::~QtMessagePoster() = default;

void QtMessagePoster::Post(ReceiverHandle target, int message, int wParam) {
    if (target == kNoReceiver) {
        return;
    }
    ReceiverRegistry* registry = &m_registry;
    QMetaObject::invokeMethod(
        m_context.get(),
        [registry, target, message, wParam] { registry->Deliver(target, message, wParam); },
        Qt::QueuedConnection);
}
