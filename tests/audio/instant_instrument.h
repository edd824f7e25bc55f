#pragma once
// The audition and the audio input in one, for tests of recordings: the key down renders half a
// second of the simulator's test signal at once, and each look at the input afterwards another
// 10 ms of the release, so a take needs no clock.

#include "audio/audio_source.h"
#include "audio/preview_instrument.h"
#include "audio/sound_analysis.h"
#include "sim/test_signal.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

class InstantInstrument : public PreviewInstrument, public AudioSource {
public:
    static constexpr double kRate = 48000.0;

    bool SendSound(const d50::PatchData& patch) override {
        const std::lock_guard lock(m_mutex);
        if (refuse) {
            return false;
        }
        sent.push_back(patch);
        return true;
    }
    void NoteOn() override {
        const std::lock_guard lock(m_mutex);
        m_signal.NoteOn(kKey, kVelocity, sent.back());
    }
    void NoteOff() override {
        const std::lock_guard lock(m_mutex);
        Render(24000);
        m_signal.NoteOff(kKey);
    }

    double SampleRate() const override { return kRate; }
    void Begin() override {
        const std::lock_guard lock(m_mutex);
        m_kept.clear();
    }
    std::vector<float> End() override {
        const std::lock_guard lock(m_mutex);
        return std::move(m_kept);
    }
    std::size_t Kept() const override {
        const std::lock_guard lock(m_mutex);
        const_cast<InstantInstrument*>(this)->Render(480);
        return m_kept.size();
    }
    std::size_t QuietTail() const override {
        const std::lock_guard lock(m_mutex);
        const auto loud = std::find_if(m_kept.rbegin(), m_kept.rend(),
                                       [](float s) { return std::abs(s) >= kSilenceLevel; });
        return static_cast<std::size_t>(loud - m_kept.rbegin());
    }
    float TakePeak() override { return 0.0f; }

    std::size_t SentCount() const {
        const std::lock_guard lock(m_mutex);
        return sent.size();
    }

    std::vector<d50::PatchData> sent;
    bool refuse = false;

private:
    void Render(std::size_t frames) {
        const std::size_t at = m_kept.size();
        m_kept.resize(at + frames);
        m_signal.Render(m_kept.data() + at, frames);
    }

    mutable std::mutex m_mutex;
    TestSignal m_signal{kRate};
    std::vector<float> m_kept;
};
