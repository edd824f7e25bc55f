#pragma once
// The measures of a recorded note: where the sound starts and ends, whether it is silent or
// clipped, and its features (audio_features.h), its spectrum read through FFTW and its
// loudness by EBU R 128 (libebur128).

#include "audio/audio_features.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Below this peak (-60 dBFS) a recording counts as silent.
inline constexpr double kSilenceLevel = 0.001;
// At or above this a sample counts as clipped.
inline constexpr double kClipLevel = 0.999;

struct TrimmedRange {
    std::size_t begin = 0;
    std::size_t end = 0; // past the last sample kept
};

// The samples from shortly before the first to shortly after the last above the silence
// level; an empty range for a silent recording.
TrimmedRange AudibleRange(std::span<const float> samples, double sampleRate);

// kPreviewSilent / kPreviewClipped.
std::uint32_t PreviewFlags(std::span<const float> samples);

// releaseAt: the sample where the key was let go (the held part ends there); past the end
// when it was not.
AudioFeatures Analyse(std::span<const float> samples, double sampleRate, std::size_t releaseAt);
