#pragma once
// Sounds Like This: the sounds nearest to one by what their previews measured, where More Like
// This goes by their parameters. Each feature counts in steps the ear tells apart about
// equally: brightness and times on a log scale (an octave of brightness, a doubling of the
// attack), sustain and noisiness as shares, loudness by 6 LU, pitch by the octave. Sounds
// without a preview, or with a silent one, are neither asked for nor found.
//
// The index holds every preview's features in memory once read, and reads them again only when
// the library's previews changed since (a generation the library moves on with each change), so
// a window that asks again and again scans memory; a read takes them packed (preview_points.h).

#include "library/library.h"
#include "library/preview_points.h"

#include <array>
#include <cstdint>
#include <vector>

struct SoundLike {
    std::int64_t id = 0;
    double distance = 0.0;
};

class SoundsLikeIndex {
public:
    // The limit nearest sounds to the one with id, nearest first, that sound and those that
    // share its preview left out; empty when it has no preview. Hidden sounds are left out.
    std::vector<SoundLike> Nearest(Library& library, std::int64_t id, std::size_t limit);

    static constexpr int kFeatures = preview_points::kFeatures;
    using Point = preview_points::Point;

private:
    void Refresh(Library& library);

    std::string m_path;
    std::int64_t m_generation = -1;
    std::vector<std::int64_t> m_keys;
    std::vector<Point> m_points; // in m_keys order
};

// Once, without an index kept.
std::vector<SoundLike> SoundsLikeThis(Library& library, std::int64_t id, std::size_t limit);
