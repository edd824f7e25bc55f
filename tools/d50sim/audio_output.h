#pragma once
// The simulated D50's audio output on JACK: one port, "out", of a client named after the
// simulator with " audio" added, carrying the test signal (sim/test_signal.h) of the notes the
// D50 receives. The D50 tells of a note on its MIDI thread; the JACK thread renders. The
// voice is guarded by a lock the process cycle only tries: a cycle that finds it taken plays
// silence rather than wait.

#include "sim/simulated_d50.h"
#include "sim/test_signal.h"

#include <memory>
#include <mutex>
#include <string>

struct _jack_client;
struct _jack_port;

class AudioOutput {
public:
    explicit AudioOutput(SimulatedD50& d50);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the client and its port and starts rendering. Empty, or why it failed.
    std::string Open(const std::string& simulatorName);

    // For the D50's note listener.
    void Play(int key, int velocity);

private:
    static int Process(unsigned frames, void* self);

    SimulatedD50& m_d50;
    _jack_client* m_client = nullptr;
    _jack_port* m_port = nullptr;
    std::mutex m_mutex;
    std::unique_ptr<TestSignal> m_signal;
};
