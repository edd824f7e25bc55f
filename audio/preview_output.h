#pragma once
// Where a preview is heard: the machine's audio output through RtAudio (JACK when a server
// runs, else ALSA's default device), or whatever a test gives instead. Play replaces whatever
// plays; UI thread.

#include "audio/preview_codec.h"

#include <memory>
#include <mutex>
#include <string>

class RtAudio;

class PreviewOutput {
public:
    virtual ~PreviewOutput() = default;
    // Empty, or why nothing can be heard.
    virtual std::string Play(const PreviewAudio& audio) = 0;
    virtual void Stop() = 0;
};

class AudioPlayer : public PreviewOutput {
public:
    AudioPlayer();
    ~AudioPlayer() override;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    std::string Play(const PreviewAudio& audio) override;
    void Stop() override;

private:
    static int Pull(void* output, void* input, unsigned frames, double time, unsigned status,
                    void* self);

    std::unique_ptr<RtAudio> m_audio;
    std::mutex m_mutex;
    PreviewAudio m_playing;
    std::size_t m_at = 0;
};
