#pragma once
// One preview recorded: the sound sent, the test note held, then its release until the input
// has been quiet a while (or a limit), the silence around it trimmed, measured and encoded.
// The input runs all along, so what is recorded is only the note itself: the time a pass
// takes beyond its audio is the sending of each sound and the quiet that ends each release.

#include "audio/audio_features.h"
#include "audio/audio_source.h"
#include "audio/preview_instrument.h"
#include "audio/preview_codec.h"

#include <chrono>
#include <cstdint>
#include <vector>

struct TakeTiming {
    std::chrono::milliseconds hold{1500};
    // The release is over once the input was quiet this long, or at the limit.
    std::chrono::milliseconds quiet{60};
    std::chrono::milliseconds releaseLimit{2000};
};

struct PreviewTake {
    std::vector<std::uint8_t> encoded; // empty for a silent take
    AudioFeatures features;
    std::uint32_t flags = 0; // PreviewFlag
    double seconds = 0.0;    // of audio recorded, before trimming
    bool sent = false;       // false: the sound could not be sent, nothing was recorded
};

PreviewTake RecordPreview(PreviewInstrument& audition, AudioSource& source, const d50::PatchData& patch,
                          const TakeTiming& timing = {});

// The measures and the encoding of a recording whose key went up at releaseAt.
PreviewTake MeasureTake(const std::vector<float>& recorded, double sampleRate,
                        std::size_t releaseAt);
