#include "tools/cli/queued_poster.h"

void QueuedPoster::Post(ReceiverHandle target, int message, int wParam) {
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back({target, message, wParam});
    }
    m_cv.notify_all();
}

std::optional<QueuedPoster::Message> QueuedPoster::Take(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    if (!m_cv.wait_for(lock, timeout, [this] { return !m_queue.empty(); })) {
        return std::nullopt;
    }
    const Message message = m_queue.front();
    m_queue.pop_front();
    return message;
}
