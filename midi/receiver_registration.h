#pragma once
// A window's registration with the ReceiverRegistry for exactly its own lifetime: keep one as
// a member of the window, so that the handle dies with it and nothing posted later reaches it.

#include "midi/receiver_registry.h"

class ReceiverRegistration {
public:
    ReceiverRegistration(ReceiverRegistry& registry, ReceiverRegistry::Handler handler);
    ~ReceiverRegistration();
    ReceiverRegistration(const ReceiverRegistration&) = delete;
    ReceiverRegistration& operator=(const ReceiverRegistration&) = delete;

    ReceiverHandle Handle() const { return m_handle; }

private:
    ReceiverRegistry& m_registry;
    ReceiverHandle m_handle;
};
