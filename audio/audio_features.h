#pragma once
// What a preview tells of a sound, measured once when it is recorded and kept with it, so that
// the library finds sounds by ear without decoding any audio.

#include <cstdint>

struct AudioFeatures {
    double peak = 0.0;       // 0..1 of full scale
    double loudness = -70.0; // integrated loudness, LUFS (-70: silence)
    double brightness = 0.0; // spectral centroid, Hz
    double attackMs = 0.0;   // from 10 % to 90 % of the loudest moment
    double decayMs = 0.0;    // from the loudest moment until the level settles
    double sustain = 0.0;    // the level held with the key down, 0..1 of the loudest
    double noisiness = 0.0;  // spectral flatness, 0 (pure tones) .. 1 (white noise)
    double pitch = -1.0;     // the strongest partial as a MIDI key (69 = A 440 Hz); -1: none

    bool operator==(const AudioFeatures&) const = default;
};

// Why a preview may not be what the sound is.
enum PreviewFlag : std::uint32_t {
    kPreviewSilent = 1,  // nothing above the noise floor arrived
    kPreviewClipped = 2, // the input was driven to full scale
};

// What to check when a recording came out silent.
inline constexpr const char* kNoAudioArrives =
    "no audio arrives: check the D50's output and the input chosen";
