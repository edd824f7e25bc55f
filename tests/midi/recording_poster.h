#pragma once
// A MessagePoster that records what the engine posts, for tests: thread-safe, with waits for
// a message to arrive.

#include "midi/message_poster.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

class RecordingPoster : public MessagePoster {
public:
    struct Posted {
        ReceiverHandle target;
        int message;
        int wParam;
        bool operator==(const Posted&) const = default;
    };

    void Post(ReceiverHandle target, int message, int wParam) override {
        {
            std::lock_guard lock(m_mutex);
            m_posted.push_back({target, message, wParam});
        }
        m_cv.notify_all();
    }

    std::vector<Posted> All() const {
        std::lock_guard lock(m_mutex);
        return m_posted;
    }

    std::vector<Posted> For(ReceiverHandle target) const {
        std::lock_guard lock(m_mutex);
        std::vector<Posted> found;
        std::copy_if(m_posted.begin(), m_posted.end(), std::back_inserter(found),
                     [&](const Posted& posted) { return posted.target == target; });
        return found;
    }

    std::size_t Count(ReceiverHandle target, int message) const {
        std::lock_guard lock(m_mutex);
        return static_cast<std::size_t>(
            std::count_if(m_posted.begin(), m_posted.end(), [&](const Posted& posted) {
                return posted.target == target && posted.message == message;
            }));
    }

    void Clear() {
        std::lock_guard lock(m_mutex);
        m_posted.clear();
    }

    // Waits until target has received message at least count times.
    bool WaitFor(ReceiverHandle target, int message, std::size_t count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, timeout, [&] {
            return static_cast<std::size_t>(
                       std::count_if(m_posted.begin(), m_posted.end(), [&](const Posted& p) {
                           return p.target == target && p.message == message;
                       })) >= count;
        });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Posted> m_posted;
};
