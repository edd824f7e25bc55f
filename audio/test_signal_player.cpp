/*
 * Turns key events into sound: Play changes the shared signal under the mutex, and the audio
 * callback reaches Render through Pull, which takes the same mutex only if it is free. The first
 * note with a velocity above 0 opens the output.
 */
#include "audio/test_signal_player.h"

#include "audio/mono_output.h"

#include <RtAudio.h>

#include <algorithm>

TestSignalPlayer::TestSignalPlayer() = default;

TestSignalPlayer::~TestSignalPlayer() {
    // Null when no note has opened an output, so there is no stream to stop.
    if (!m_audio) {
        return;
    }
    try {
        if (m_audio->isStreamRunning()) {
            m_audio->abortStream();
        }
        if (m_audio->isStreamOpen()) {
            m_audio->closeStream();
        }
    } catch (const RtAudioError&) {
        // A server that went takes the stream with it.
    }
}

void TestSignalPlayer::Play(int key, int velocity, std::span<const std::uint8_t> patch) {
    {
        const std::lock_guard lock(m_mutex);
        if (velocity > 0) {
            m_signal.NoteOn(key, velocity, patch);
        } else {
            m_signal.NoteOff(key);
        }
    }
    // The note is already set, so the first callback can play it; a release never opens the
    // output.
    if (velocity > 0 && !m_tried) {
        OpenOutput();
    }
}

void TestSignalPlayer::Render(float* out, std::size_t frames) {
    std::unique_lock lock(m_mutex, std::try_to_lock);
    if (lock.owns_lock()) {
        m_signal.Render(out, frames);
    } else {
        // The buffer must be filled even so, or the device would play whatever it held.
        std::fill(out, out + frames, 0.0f);
    }
}

// Once: a machine without an audio output stays silent, as a D50 without an amplifier does.
void TestSignalPlayer::OpenOutput() {
    // Set before the attempt, so a failed one is not repeated at the next note.
    m_tried = true;
    m_audio = StartMonoOutput("Vexal test signal", static_cast<unsigned>(kRate), 256,
                              &TestSignalPlayer::Pull, this)
                  .audio;
}

int TestSignalPlayer::Pull(void* output, void*, unsigned frames, double, unsigned, void* self) {
    // self is the this pointer OpenOutput handed over; returning 0 tells RtAudio to keep the
    // stream running.
    static_cast<TestSignalPlayer*>(self)->Render(static_cast<float*>(output), frames);
    return 0;
}
