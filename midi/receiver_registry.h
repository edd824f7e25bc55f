#pragma once
// The live receivers of posted MIDI messages, keyed by the handles the engine carries. UI
// thread only: windows register when they are created and unregister when they are destroyed
// (ReceiverRegistration does both), and posted messages are delivered here on the UI thread.

#include "midi/message_poster.h"

#include <functional>
#include <unordered_map>

class ReceiverRegistry {
public:
    using Handler = std::function<void(int message, int wParam)>;

    // Returns a new handle, never kNoReceiver and never one issued before.
    ReceiverHandle Register(Handler handler);
    void Unregister(ReceiverHandle handle);
    bool IsLive(ReceiverHandle handle) const;

    // Runs the handler of a live receiver; a message for a handle that is gone is dropped. The
    // handler may unregister itself or others, and may destroy its own window, while it runs.
    void Deliver(ReceiverHandle handle, int message, int wParam);

private:
    std::unordered_map<ReceiverHandle, Handler> m_handlers;
    ReceiverHandle m_next = kNoReceiver;
};
