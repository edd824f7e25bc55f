#pragma once
// One input port held open for the whole search, on a backend of its own, so that every input
// listens while the finder sends on one output after another.
//
// Threads: the backend's input thread runs OnInput, which copies what arrived under m_mutex;
// the finder's thread reads and clears it between outputs.

#include "midi/backends/midi_backend.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class ProbeListener {
public:
    // What arrived since the last Take: whole messages (System Exclusive and channel messages,
    // real-time bytes left out) and which real-time messages came.
    struct Heard {
        std::vector<std::vector<std::uint8_t>> messages;
        bool activeSensing = false;
        bool clock = false;
    };

    // Opens and starts input device `device` on the backend; IsOpen tells whether it did.
    ProbeListener(std::unique_ptr<MidiBackend> backend, int device);
    ~ProbeListener();
    ProbeListener(const ProbeListener&) = delete;
    ProbeListener& operator=(const ProbeListener&) = delete;

    bool IsOpen() const { return m_open; }
    int Device() const { return m_device; }
    Heard Take();

private:
    void OnInput(const std::uint8_t* bytes, std::size_t length);

    std::unique_ptr<MidiBackend> m_backend;
    int m_device;
    bool m_open = false;
    std::mutex m_mutex;
    Heard m_heard;
};
