#pragma once
// The audio inputs of the machine through RtAudio: every JACK client with audio outputs and
// every ALSA capture device, each named with its system ("JACK: D50 simulator audio",
// "ALSA: hw:0,0"), and a capture from one of them (its first channel). On JACK the input is
// connected to the client's output ports when it opens. A system that is not available just
// contributes no inputs.

#include "audio/audio_source.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RtAudio;

std::vector<std::string> AudioInputs();

class AudioInput;
// A started input, or nothing with the reason in problem.
std::unique_ptr<AudioInput> OpenAudioInput(const std::string& name, std::string& problem);

class AudioInput : public AudioSource {
public:
    AudioInput();
    ~AudioInput() override;
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    // Opens the named input (as AudioInputs names it) and starts it. Empty, or why it failed
    // in a sentence for the user.
    std::string Open(const std::string& name);
    void Close();
    bool IsOpen() const;

    double SampleRate() const override { return m_rate; }
    void Begin() override;
    std::vector<float> End() override;
    std::size_t Kept() const override;
    std::size_t QuietTail() const override;
    float TakePeak() override;

private:
    static int Arrived(void* output, void* input, unsigned frames, double time, unsigned status,
                       void* self);

    std::unique_ptr<RtAudio> m_audio;
    double m_rate = 48000.0;
    unsigned m_channels = 1;
    mutable std::mutex m_mutex;
    bool m_keeping = false;
    std::vector<float> m_kept;
    std::size_t m_quietTail = 0;
    std::atomic<float> m_peak{0.0f};
};
