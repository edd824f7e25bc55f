#pragma once
// What the simulated D50 sounds like: not the instrument's synthesis but a deterministic test
// signal, so that a recording tells two patches apart and checks levels, silence and clipping.
// One voice (the last key held) of a tone at the key's pitch, shaped by a few bytes of the
// temporary patch's upper partial 1:
//   Cutoff Frequency (13)  brightness: 1 to 11 harmonics
//   TVA Level (35)         level: 0 is silence; above 85 (velocity 100 and up) it clips
//   TVA Time 1 (39)        attack, 10 ms a step
//   TVA Time 2 (40)        decay to the sustain level, 10 ms a step
//   TVA Sustain Level (47) the level held while the key is down, percent of the peak
//   TVA Time 5 (43)        release, 10 ms a step (at least 10 ms)
//   Wave Form (6)          2 (a PCM wave) mixes in noise
// Standard C++ only; not thread-safe (the caller's audio thread owns it).

#include <cstddef>
#include <cstdint>
#include <span>

class TestSignal {
public:
    static constexpr std::size_t kCutoff = 13;
    static constexpr std::size_t kLevel = 35;
    static constexpr std::size_t kAttack = 39;
    static constexpr std::size_t kDecay = 40;
    static constexpr std::size_t kRelease = 43;
    static constexpr std::size_t kSustain = 47;
    static constexpr std::size_t kWaveForm = 6;
    static constexpr std::uint8_t kPcmWave = 2;

    explicit TestSignal(double sampleRate);

    // The bytes read at the next note on (the D50's temporary patch, 448 bytes or fewer).
    void NoteOn(int key, int velocity, std::span<const std::uint8_t> patch);
    // Releases the voice when key is the one sounding, or whatever sounds for a key of -1.
    void NoteOff(int key);
    // Ends any sound at once (All Notes Off is a release; this is for a reset).
    void Silence();
    bool Sounding() const { return m_stage != Stage::Idle; }

    // Mono samples, -1..1 (clipped).
    void Render(float* out, std::size_t frames);

private:
    enum class Stage { Idle, Attack, Decay, Sustain, Release };
    double Envelope();

    double m_rate;
    Stage m_stage = Stage::Idle;
    int m_key = -1;
    double m_phase = 0.0;
    double m_frequency = 0.0;
    double m_amplitude = 0.0;
    int m_harmonics = 1;
    double m_norm = 1.0;
    bool m_noise = false;
    double m_attackSamples = 1.0;
    double m_decaySamples = 1.0;
    double m_releaseSamples = 1.0;
    double m_sustain = 1.0;
    double m_level = 0.0;       // the envelope now, 0..1
    double m_releaseStep = 0.0; // per sample while releasing
    std::uint32_t m_noiseState = 1;
};
