#include "midi/receiver_registration.h"

ReceiverRegistration::ReceiverRegistration(ReceiverRegistry& registry,
                                           ReceiverRegistry::Handler handler)
    : m_registry(registry), m_handle(registry.Register(std::move(handler))) {}

ReceiverRegistration::~ReceiverRegistration() {
    m_registry.Unregister(m_handle);
}
