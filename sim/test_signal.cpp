/*
 * Synthesizes one voice whose pitch, brightness, loudness and envelope follow a note and a few
 * patch bytes. NoteOn works out all values for the note and restarts the envelope, Render produces
 * samples, and NoteOff starts the release that ends in silence. A new note replaces the sounding
 * one. Nothing here locks, so calls must not overlap.
 */
#include "sim/test_signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double Byte(std::span<const std::uint8_t> patch, std::size_t offset, double fallback) {
    return offset < patch.size() ? patch[offset] : fallback;
}

// One step is 10 ms and 0 counts as 1, so the sample counts used as divisors never reach zero.
double Milliseconds(double steps) {
    return std::max(steps, 1.0) * 10.0;
}

} // namespace

TestSignal::TestSignal(double sampleRate) : m_rate(sampleRate > 0 ? sampleRate : 48000.0) {}

void TestSignal::NoteOn(int key, int velocity, std::span<const std::uint8_t> patch) {
    if (velocity <= 0) {
        NoteOff(key);
        return;
    }
    m_key = key;
    m_frequency = 440.0 * std::pow(2.0, (key - 69) / 12.0);
    // Integer division: cutoff 50 gives 1 + 50 / 10 = 6 harmonics, 0 gives 1, and 100 or more
    // gives 11.
    m_harmonics = 1 + static_cast<int>(std::min(Byte(patch, kCutoff, 50), 100.0)) / 10;
    // Level 85 at a velocity of 100 reaches full scale; more clips, as an input driven too
    // hard. A harder key plays no louder, so that the level alone says where it clips.
    m_amplitude = Byte(patch, kLevel, 70) / 85.0 * std::min(velocity, 100) / 100.0;
    m_attackSamples = Milliseconds(Byte(patch, kAttack, 0)) * m_rate / 1000.0;
    m_decaySamples = Milliseconds(Byte(patch, kDecay, 0)) * m_rate / 1000.0;
    m_releaseSamples = Milliseconds(Byte(patch, kRelease, 0)) * m_rate / 1000.0;
    m_sustain = std::min(Byte(patch, kSustain, 100), 100.0) / 100.0;
    m_noise = Byte(patch, kWaveForm, 0) == kPcmWave;
    // Scaled by the wave's own peak, so that the level alone decides where it clips.
    m_norm = 0.0;
    for (int i = 0; i < 2048; ++i) {
        const double x = 2.0 * std::numbers::pi * i / 2048;
        double tone = 0.0;
        for (int h = 1; h <= m_harmonics; ++h) {
            tone += std::sin(x * h) / h;
        }
        m_norm = std::max(m_norm, std::abs(tone));
    }
    m_noiseState = 1;
    m_phase = 0.0;
    m_level = 0.0;
    m_stage = Stage::Attack;
}

void TestSignal::NoteOff(int key) {
    // A negative key releases whatever sounds. A second release is ignored, since it would stretch
    // the fade by taking a new step from the lower level.
    if ((key >= 0 && key != m_key) || m_stage == Stage::Idle || m_stage == Stage::Release) {
        return;
    }
    m_stage = Stage::Release;
    // Taken from the current level, so the fade lasts the full release time even when the key is
    // let go during the attack.
    m_releaseStep = m_level / m_releaseSamples;
}

void TestSignal::Silence() {
    m_stage = Stage::Idle;
    m_level = 0.0;
    m_key = -1;
}

// Advances the envelope by one sample, so it must be called exactly once per frame.
double TestSignal::Envelope() {
    switch (m_stage) {
    case Stage::Idle:
        return 0.0;
    case Stage::Attack:
        m_level += 1.0 / m_attackSamples;
        if (m_level >= 1.0) {
            m_level = 1.0;
            m_stage = Stage::Decay;
        }
        break;
    case Stage::Decay:
        m_level -= (1.0 - m_sustain) / m_decaySamples;
        if (m_level <= m_sustain) {
            m_level = m_sustain;
            m_stage = Stage::Sustain;
        }
        break;
    case Stage::Sustain:
        break;
    case Stage::Release:
        m_level -= m_releaseStep;
        if (m_level <= 0.0) {
            Silence();
        }
        break;
    }
    return m_level;
}

void TestSignal::Render(float* out, std::size_t frames) {
    const double step = 2.0 * std::numbers::pi * m_frequency / m_rate;
    for (std::size_t i = 0; i < frames; ++i) {
        const double envelope = Envelope();
        if (envelope <= 0.0) {
            out[i] = 0.0f;
            continue;
        }
        double tone = 0.0;
        for (int h = 1; h <= m_harmonics; ++h) {
            tone += std::sin(m_phase * h) / h;
        }
        tone /= m_norm;
        if (m_noise) {
            m_noiseState = m_noiseState * 1103515245u + 12345u;
            const double noise = static_cast<double>(m_noiseState >> 8) / (1u << 24) * 2.0 - 1.0;
            tone = 0.5 * tone + 0.5 * noise;
        }
        // Wrapping by a full turn keeps the phase small and is inaudible, as every harmonic is a
        // whole multiple.
        m_phase = std::fmod(m_phase + step, 2.0 * std::numbers::pi);
        out[i] = static_cast<float>(std::clamp(tone * envelope * m_amplitude, -1.0, 1.0));
    }
}
