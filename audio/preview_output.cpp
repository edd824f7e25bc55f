/*
 * Plays one preview at a time: Play stops the old stream, stores a copy of the audio and starts a
 * new stream, whose callback Pull copies it out block by block. The mutex guards the copy and the
 * position in it.
 */
#include "audio/preview_output.h"

#include "audio/mono_output.h"

#include <RtAudio.h>

#include <algorithm>
#include <cstring>

AudioPlayer::AudioPlayer() = default;

AudioPlayer::~AudioPlayer() {
    Stop();
}

std::string AudioPlayer::Play(const PreviewAudio& audio) {
    Stop();
    {
        const std::lock_guard lock(m_mutex);
        m_playing = audio;
        m_at = 0;
    }
    MonoOutputStream stream = StartMonoOutput(
        "Vexal preview", static_cast<unsigned>(audio.sampleRate), 512, &AudioPlayer::Pull, this);
    m_audio = std::move(stream.audio);
    return stream.problem;
}

void AudioPlayer::Stop() {
    if (!m_audio) {
        return;
    }
    try {
        if (m_audio->isStreamRunning()) {
            // Aborting drops the blocks still queued, where stopping would play them out first.
            m_audio->abortStream();
        }
        if (m_audio->isStreamOpen()) {
            m_audio->closeStream();
        }
    } catch (const RtAudioError&) {
        // A server that went takes the stream with it.
    }
    m_audio.reset();
}

int AudioPlayer::Pull(void* output, void*, unsigned frames, double, unsigned, void* self) {
    auto* player = static_cast<AudioPlayer*>(self);
    auto* out = static_cast<float*>(output);
    // The audio callback must not wait, so a block that finds the lock taken is silent and the
    // position stays.
    std::unique_lock lock(player->m_mutex, std::try_to_lock);
    std::size_t copied = 0;
    if (lock.owns_lock()) {
        const std::vector<float>& samples = player->m_playing.samples;
        // With 1200 samples and the position at 1024, a block of 512 gets 176 samples and 336
        // zeros; later blocks are all silence until Stop.
        copied =
            std::min<std::size_t>(frames, samples.size() - std::min(samples.size(), player->m_at));
        std::memcpy(out, samples.data() + player->m_at, copied * sizeof(float));
        player->m_at += copied;
    }
    std::fill(out + copied, out + frames, 0.0f);
    return 0;
}
