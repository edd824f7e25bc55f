#include "app/simulated_loopback_backend.h"

SimulatedLoopbackBackend::SimulatedLoopbackBackend() {
    m_d50.SetSender(
        [this](const std::uint8_t* bytes, std::size_t length) { InjectInput(bytes, length); });
    SetOutputPeer(
        [this](const std::uint8_t* bytes, std::size_t length) { m_d50.Receive(bytes, length); });
}

SimulatedLoopbackBackend::~SimulatedLoopbackBackend() {
    // The peer and sender point into this object: no traffic may reach them once it goes.
    SetOutputPeer(nullptr);
    m_d50.SetSender(nullptr);
}
