#include "app/simulated_loopback_backend.h"

#include "sim/loopback_attachment.h"

SimulatedLoopbackBackend::SimulatedLoopbackBackend() {
    AttachToLoopback(m_d50, *this);
}

SimulatedLoopbackBackend::~SimulatedLoopbackBackend() {
    // The simulator goes with this object: no traffic may reach it afterwards.
    DetachFromLoopback(m_d50, *this);
}
