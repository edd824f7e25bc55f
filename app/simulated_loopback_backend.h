#pragma once
// The loopback backend with a simulated D50 on its far end: what Vexal sends reaches the
// simulator, and what the simulator sends (bulk dumps, notes) arrives as MIDI input. Lets the
// program be tried, and tested end to end, without any MIDI server.

#include "midi/backends/loopback/loopback_backend.h"
#include "sim/simulated_d50.h"

#include <memory>

class TestSignalPlayer;

class SimulatedLoopbackBackend : public LoopbackBackend {
public:
    SimulatedLoopbackBackend();
    ~SimulatedLoopbackBackend() override;

    SimulatedD50& D50() { return m_d50; }
    // The state of a D50 switched on with its factory memory: the built-in factory bank in its
    // memory, the first patch of it playing in the temporary area, so that Get Patch and
    // Download bring a real patch and bank. Until called, both are all zero.
    void LoadFactoryMemory();
    // The notes the simulator receives play its test signal on the machine's audio output, so
    // that working without an instrument is heard (not as the D50 sounds). Off until called.
    void PlayTestSignal();

private:
    std::unique_ptr<TestSignalPlayer> m_player; // outlives the simulator's notes to it
    SimulatedD50 m_d50;
};
