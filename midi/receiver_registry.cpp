#include "midi/receiver_registry.h"

ReceiverHandle ReceiverRegistry::Register(Handler handler) {
    ++m_next;
    m_handlers.emplace(m_next, std::move(handler));
    return m_next;
}

void ReceiverRegistry::Unregister(ReceiverHandle handle) {
    m_handlers.erase(handle);
}

bool ReceiverRegistry::IsLive(ReceiverHandle handle) const {
    return m_handlers.find(handle) != m_handlers.end();
}

void ReceiverRegistry::Deliver(ReceiverHandle handle, int message, int wParam) {
    auto found = m_handlers.find(handle);
    if (found == m_handlers.end()) {
        return;
    }
    // A copy, because the handler may close its window and so unregister (destroy) itself.
    Handler handler = found->second;
    handler(message, wParam);
}
