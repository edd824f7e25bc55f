#pragma once
// The simulated D50's MIDI connections: on each chosen system one input and one output port,
// both carrying the simulator's name, that other programs connect to. Incoming messages go to
// the SimulatedD50; outgoing ones leave at the pace of a MIDI cable (320 us a byte), as the
// instrument's own dumps do, which also keeps JACK's output buffer from overflowing.
//
// Messages go out from a thread of their own, which also keeps the beat of the D50's Active
// Sensing. Incoming ones reach the D50 from a thread of their own too: with JACK, RtMidi hands
// them over in the server's process cycle, which must not wait for the D50's lock or allocate
// its answers (a client that misses its cycle loses events), and the D50 answers a request or
// a handshake message on the thread that delivered it.

#include "codec/midi_wire.h"
#include "midi/backends/rtmidi/midi_systems.h"
#include "midi/backends/rtmidi/realtime_input_queue.h"
#include "sim/simulated_d50.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SimulatorPorts {
public:
    explicit SimulatorPorts(SimulatedD50& d50);
    ~SimulatorPorts();
    SimulatorPorts(const SimulatorPorts&) = delete;
    SimulatorPorts& operator=(const SimulatorPorts&) = delete;

    // Opens the two ports on the system under the name (JACK client and port names, ALSA
    // client and port names). Returns an empty text, or why it failed.
    std::string Open(midi_systems::System system, const std::string& name);

    // Time a sent message keeps the output busy; 320 us a byte unless changed.
    void SetWireTimePerByte(std::chrono::microseconds perByte) { m_perByte = perByte; }

    // Instead of reaching the D50, every incoming message goes straight out again: a MIDI
    // thru or soft-thru that closes a loop, for tests of what the other end makes of one.
    void SetEcho(bool echo) { m_echo = echo; }

    // Queues the message for every open output; the output thread sends it and waits its wire
    // time before the next. Any thread; never blocks on the output.
    void Send(const std::uint8_t* bytes, std::size_t length);
    // Waits until every queued message has gone out and its wire time has passed.
    void Drain();

private:
    struct System;
    static void OnInput(double timeStamp, std::vector<unsigned char>* message, void* received);
    void Deliver(const std::uint8_t* bytes, std::size_t length);
    void OutputLoop();

    SimulatedD50& m_d50;
    std::chrono::microseconds m_perByte = midi_wire::kTimePerByte;
    std::atomic<bool> m_echo{false};
    std::mutex m_sendMutex; // the systems, the queue, the busy and stop flags
    std::condition_variable m_sendCv;
    std::deque<std::vector<unsigned char>> m_queue;
    bool m_sending = false;
    bool m_stop = false;
    std::vector<std::unique_ptr<System>> m_systems;
    std::thread m_output; // last: started once the rest exists
};
