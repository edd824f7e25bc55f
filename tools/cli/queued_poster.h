#pragma once
// The command line's stand-in for the window message queue: the engine's threads post, and
// the command's own thread takes the messages one by one and handles them, as a dialog does
// on the UI thread (a receive buffer is read while its WM_MIDI_PROGRESS is handled).

#include "midi/message_poster.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

class QueuedPoster : public MessagePoster {
public:
    struct Message {
        ReceiverHandle target;
        int message;
        int wParam;
    };

    void Post(ReceiverHandle target, int message, int wParam) override;

    // The oldest message not taken yet, waiting up to timeout for one; none on timeout.
    std::optional<Message> Take(std::chrono::milliseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Message> m_queue;
};
