#include "audio/preview_output.h"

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
    std::string problem = "no audio output is available";
    for (const RtAudio::Api api : {RtAudio::UNIX_JACK, RtAudio::LINUX_ALSA}) {
        try {
            auto output = std::make_unique<RtAudio>(api);
            output->showWarnings(false);
            if (output->getDeviceCount() == 0) {
                continue;
            }
            RtAudio::StreamParameters parameters;
            parameters.deviceId = output->getDefaultOutputDevice();
            parameters.nChannels = 1;
            unsigned frames = 512;
            RtAudio::StreamOptions options;
            options.streamName = "Vexal preview";
            output->openStream(&parameters, nullptr, RTAUDIO_FLOAT32,
                               static_cast<unsigned>(audio.sampleRate), &frames, &AudioPlayer::Pull,
                               this, &options);
            output->startStream();
            m_audio = std::move(output);
            return {};
        } catch (const RtAudioError& error) {
            problem = error.getMessage();
        }
    }
    return problem;
}

void AudioPlayer::Stop() {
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
    m_audio.reset();
}

int AudioPlayer::Pull(void* output, void*, unsigned frames, double, unsigned, void* self) {
    auto* player = static_cast<AudioPlayer*>(self);
    auto* out = static_cast<float*>(output);
    std::unique_lock lock(player->m_mutex, std::try_to_lock);
    std::size_t copied = 0;
    if (lock.owns_lock()) {
        const std::vector<float>& samples = player->m_playing.samples;
        copied =
            std::min<std::size_t>(frames, samples.size() - std::min(samples.size(), player->m_at));
        std::memcpy(out, samples.data() + player->m_at, copied * sizeof(float));
        player->m_at += copied;
    }
    std::fill(out + copied, out + frames, 0.0f);
    return 0;
}
