#pragma once
// The simulated D50's MIDI connections: on each chosen system one input and one output port,
// both carrying the simulator's name, that other programs connect to. Incoming messages go to
// the SimulatedD50; outgoing ones leave at the pace of a MIDI cable (320 us a byte), as the
// instrument's own dumps do, which also keeps JACK's output buffer from overflowing.

#include "midi/backends/rtmidi/midi_systems.h"
#include "sim/simulated_d50.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SimulatorPorts {
public:
    static constexpr std::chrono::microseconds kWireTimePerByte{320}; // 10 bits at 31250 baud

    explicit SimulatorPorts(SimulatedD50& d50);
    ~SimulatorPorts();
    SimulatorPorts(const SimulatorPorts&) = delete;
    SimulatorPorts& operator=(const SimulatorPorts&) = delete;

    // Opens the two ports on the system under the name (JACK client and port names, ALSA
    // client and port names). Returns an empty text, or why it failed.
    std::string Open(midi_systems::System system, const std::string& name);

    // Time a sent message keeps the output busy; 320 us a byte unless changed.
    void SetWireTimePerByte(std::chrono::microseconds perByte) { m_perByte = perByte; }

    // Sends to every open output, then waits the message's wire time. Any thread; sends are
    // serialized.
    void Send(const std::uint8_t* bytes, std::size_t length);

private:
    struct System;
    static void OnInput(double timeStamp, std::vector<unsigned char>* message, void* self);

    SimulatedD50& m_d50;
    std::chrono::microseconds m_perByte = kWireTimePerByte;
    std::mutex m_sendMutex;
    std::vector<std::unique_ptr<System>> m_systems;
};
