#pragma once
// The simulated D50 heard: the notes it receives play its test signal (sim/test_signal.h) on
// the machine's audio output, JACK when a server runs, else ALSA's default device. It is not
// the instrument's sound, and the program says so where it offers it. The output opens at the
// first note; notes arrive on any thread, the audio thread renders.

#include "sim/test_signal.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

class RtAudio;

class TestSignalPlayer {
public:
    static constexpr double kRate = 48000.0;

    TestSignalPlayer();
    ~TestSignalPlayer();
    TestSignalPlayer(const TestSignalPlayer&) = delete;
    TestSignalPlayer& operator=(const TestSignalPlayer&) = delete;

    // A velocity of 0 ends the key; a key of -1 ends whatever sounds.
    void Play(int key, int velocity, std::span<const std::uint8_t> patch);
    // What the output plays next: mono samples at kRate. The audio thread calls it; a call
    // that finds the voice being changed plays silence rather than wait.
    void Render(float* out, std::size_t frames);
    bool IsOutputOpen() const { return m_audio != nullptr; }

private:
    void OpenOutput();
    static int Pull(void* output, void* input, unsigned frames, double time, unsigned status,
                    void* self);

    std::mutex m_mutex;
    TestSignal m_signal{kRate};
    std::unique_ptr<RtAudio> m_audio;
    bool m_tried = false;
};
