#pragma once
// The application's MessagePoster: queues each message onto the UI thread with a queued call,
// and delivers it there through the ReceiverRegistry, which drops it when the receiver has
// gone. Create it on the UI thread; the registry must outlive it. Messages still queued when the
// poster is destroyed are discarded with its context object.

#include "midi/message_poster.h"
#include "midi/receiver_registry.h"

#include <QObject>

#include <memory>

class QtMessagePoster : public MessagePoster {
public:
    explicit QtMessagePoster(ReceiverRegistry& registry);
    ~QtMessagePoster() override;

    void Post(ReceiverHandle target, int message, int wParam) override;

private:
    ReceiverRegistry& m_registry;
    // Lives on the UI thread; queued calls run in its thread's event loop.
    std::unique_ptr<QObject> m_context;
};
