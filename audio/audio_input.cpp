/*
 * Lists the JACK and ALSA capture devices under prefixed names and records from one of them
 * through RtAudio. Once opened, the stream calls Arrived, which feeds an atomic peak for the meter
 * and, between Begin and End, a buffer of samples with a count of the quiet ones at its end. The
 * mutex guards that buffer, the count and the keeping flag; the peak does without it. The stream
 * runs from Open to Close, so Begin and End only switch the keeping on and off.
 */
#include "audio/audio_input.h"

#include "audio/sound_analysis.h"

#include <RtAudio.h>

#include <algorithm>
#include <cmath>

namespace {

struct System {
    RtAudio::Api api;
    const char* prefix;
};
// The order here is the order of the listed names. The prefix also tells Open which system a name
// belongs to, so none may be the start of another.
constexpr System kSystems[] = {{RtAudio::UNIX_JACK, "JACK: "}, {RtAudio::LINUX_ALSA, "ALSA: "}};

// Asked before an RtAudio is made: given an API it was built without, RtAudio falls back to
// another, whose devices would then be listed under the wrong prefix.
bool Compiled(RtAudio::Api api) {
    std::vector<RtAudio::Api> apis;
    RtAudio::getCompiledApi(apis);
    return std::find(apis.begin(), apis.end(), api) != apis.end();
}

// RtAudio prints its warnings (a JACK server that is not running) unless told not to.
std::unique_ptr<RtAudio> Quiet(RtAudio::Api api) {
    auto audio = std::make_unique<RtAudio>(api);
    audio->showWarnings(false);
    return audio;
}

} // namespace

std::vector<std::string> AudioInputs() {
    std::vector<std::string> names;
    for (const System& system : kSystems) {
        if (!Compiled(system.api)) {
            continue;
        }
        try {
            auto audio = Quiet(system.api);
            const unsigned count = audio->getDeviceCount();
            for (unsigned i = 0; i < count; ++i) {
                const RtAudio::DeviceInfo info = audio->getDeviceInfo(i);
                if (info.probed && info.inputChannels > 0) {
                    names.push_back(system.prefix + info.name);
                }
            }
        } catch (const RtAudioError&) {
            // This system has nothing to offer now.
        }
    }
    return names;
}

std::unique_ptr<AudioInput> OpenAudioInput(const std::string& name, std::string& problem) {
    auto input = std::make_unique<AudioInput>();
    problem = input->Open(name);
    if (!problem.empty()) {
        return nullptr;
    }
    return input;
}

AudioInput::AudioInput() = default;

AudioInput::~AudioInput() {
    Close();
}

std::string AudioInput::Open(const std::string& name) {
    Close();
    for (const System& system : kSystems) {
        // Only the system whose prefix starts the name is tried: "ALSA: hw:0,0" skips JACK and
        // then looks for the device "hw:0,0".
        if (name.rfind(system.prefix, 0) != 0 || !Compiled(system.api)) {
            continue;
        }
        const std::string device = name.substr(std::string(system.prefix).size());
        try {
            auto audio = Quiet(system.api);
            const unsigned count = audio->getDeviceCount();
            for (unsigned i = 0; i < count; ++i) {
                const RtAudio::DeviceInfo info = audio->getDeviceInfo(i);
                if (!info.probed || info.name != device || info.inputChannels == 0) {
                    continue;
                }
                RtAudio::StreamParameters parameters;
                parameters.deviceId = i;
                parameters.nChannels = 1;
                // Arrived steps through the samples by this count, so it is set before the stream
                // can call back.
                m_channels = 1;
                unsigned frames = 256;
                const unsigned rate =
                    info.preferredSampleRate > 0 ? info.preferredSampleRate : 48000;
                RtAudio::StreamOptions options;
                options.streamName = "Vexal";
                audio->openStream(nullptr, &parameters, RTAUDIO_FLOAT32, rate, &frames,
                                  &AudioInput::Arrived, this, &options);
                // The stream may run at another rate than the one asked for, so the real one is
                // read back for SampleRate and Begin.
                m_rate = audio->getStreamSampleRate();
                audio->startStream();
                // Handed over only once the stream runs: when opening or starting throws, the
                // local object goes and IsOpen stays false.
                m_audio = std::move(audio);
                return {};
            }
        } catch (const RtAudioError& error) {
            return "The audio input \"" + name + "\" could not be opened: " + error.getMessage();
        }
    }
    return "The audio input \"" + name + "\" is not there: check that it is connected (and, " +
           "for JACK, that the server runs).";
}

void AudioInput::Close() {
    if (!m_audio) {
        return;
    }
    try {
        if (m_audio->isStreamRunning()) {
            m_audio->stopStream();
        }
        if (m_audio->isStreamOpen()) {
            m_audio->closeStream();
        }
    } catch (const RtAudioError&) {
        // Closing a stream whose server went is no failure of ours.
    }
    // Reached after an exception too, so the input counts as closed either way.
    m_audio.reset();
}

bool AudioInput::IsOpen() const {
    return m_audio != nullptr;
}

void AudioInput::Begin() {
    const std::lock_guard lock(m_mutex);
    m_kept.clear();
    // Room for the longest take, so the audio thread does not allocate while it keeps.
    m_kept.reserve(static_cast<std::size_t>(m_rate * 8));
    m_quietTail = 0;
    m_keeping = true;
}

// Moving the buffer out leaves it empty, so Kept is 0 until the next recording, while QuietTail
// holds its last count until Begin clears it.
std::vector<float> AudioInput::End() {
    const std::lock_guard lock(m_mutex);
    m_keeping = false;
    return std::move(m_kept);
}

std::size_t AudioInput::Kept() const {
    const std::lock_guard lock(m_mutex);
    return m_kept.size();
}

std::size_t AudioInput::QuietTail() const {
    const std::lock_guard lock(m_mutex);
    return m_quietTail;
}

float AudioInput::TakePeak() {
    return m_peak.exchange(0.0f);
}

int AudioInput::Arrived(void*, void* input, unsigned frames, double, unsigned, void* self) {
    auto* in = static_cast<AudioInput*>(self);
    const auto* samples = static_cast<const float*>(input);
    if (samples == nullptr) {
        return 0;
    }
    float peak = 0.0f;
    for (unsigned i = 0; i < frames; ++i) {
        peak = std::max(peak, std::abs(samples[i * in->m_channels]));
    }
    float before = in->m_peak.load();
    // Raises the peak without a lock. A failed exchange reloads before: if TakePeak has just
    // cleared 0.3 to 0, a block peak of 0.5 is tried again and counts for the next reading.
    while (peak > before && !in->m_peak.compare_exchange_weak(before, peak)) {
    }
    const std::lock_guard lock(in->m_mutex);
    if (!in->m_keeping) {
        return 0;
    }
    for (unsigned i = 0; i < frames; ++i) {
        const float s = samples[i * in->m_channels];
        in->m_kept.push_back(s);
        // The run of quiet samples at the end: three quiet ones after a loud one give 3, and the
        // next loud one sets it back to 0.
        in->m_quietTail = std::abs(s) < kSilenceLevel ? in->m_quietTail + 1 : 0;
    }
    return 0;
}
