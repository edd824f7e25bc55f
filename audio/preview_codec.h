#pragma once
// A preview's audio as it is kept: mono Ogg Opus at 48 kHz through libsndfile, a few seconds
// in some 20 to 30 KB. Recordings at another rate are resampled to 48 kHz first (Opus takes
// no other rate of the usual ones).

#include <cstdint>
#include <span>
#include <vector>

struct PreviewAudio {
    std::vector<float> samples; // mono, -1..1
    double sampleRate = 48000.0;
};

inline constexpr double kPreviewRate = 48000.0;

// Empty when the encoder refused the audio (none at all, or libsndfile without Opus).
std::vector<std::uint8_t> EncodePreview(const PreviewAudio& audio);
// Empty samples for bytes that are no preview.
PreviewAudio DecodePreview(std::span<const std::uint8_t> bytes);
// The audio as a 16-bit WAV file's bytes.
std::vector<std::uint8_t> WavBytes(const PreviewAudio& audio);
