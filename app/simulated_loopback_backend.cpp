#include "app/simulated_loopback_backend.h"

#include "audio/test_signal_player.h"
#include "model/factory_dump.h"
#include "sim/loopback_attachment.h"

SimulatedLoopbackBackend::SimulatedLoopbackBackend() {
    AttachToLoopback(m_d50, *this);
}

void SimulatedLoopbackBackend::LoadFactoryMemory() {
    // The built-in bank, not an installed factory.d50: the backend is made before start-up
    // installs one, and the simulator's own memory is no user's instrument.
    m_d50.LoadMemoryDump(BuiltInFactoryDump());
    m_d50.SelectPatch(0);
}

void SimulatedLoopbackBackend::PlayTestSignal() {
    if (!m_player) {
        m_player = std::make_unique<TestSignalPlayer>();
    }
    m_d50.SetNoteListener(
        [this](int key, int velocity) { m_player->Play(key, velocity, m_d50.TemporaryPatch()); });
}

SimulatedLoopbackBackend::~SimulatedLoopbackBackend() {
    // The simulator goes with this object: no traffic may reach it afterwards.
    DetachFromLoopback(m_d50, *this);
    m_d50.SetNoteListener(nullptr);
}
