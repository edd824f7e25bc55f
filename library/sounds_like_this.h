#pragma once
// Sounds Like This: the sounds nearest to one by what their previews measured, where More Like
// This goes by their parameters. Each feature counts in steps the ear tells apart about
// equally: brightness and times on a log scale (an octave of brightness, a doubling of the
// attack), sustain and noisiness as shares, loudness by 6 LU, pitch by the octave. Sounds
// without a preview, or with a silent one, are neither asked for nor found.

#include "library/library.h"

#include <cstdint>
#include <vector>

struct SoundLike {
    std::int64_t id = 0;
    double distance = 0.0;
};

// The limit nearest sounds to the one with id, nearest first (equal distances by id), that
// sound and those that share its preview left out; empty when it has no preview. Hidden
// sounds are left out.
std::vector<SoundLike> SoundsLikeThis(Library& library, std::int64_t id, std::size_t limit);
