#pragma once
// More Like This: the sounds nearest to one by their parameters. Each sound is a packed vector
// of its parameter values (names left out), each scaled from its catalogue range to 0..255 so
// that a step of a 0..3 choice counts as much as a sweep of a 0..100 level; the distance is the
// sum of squared differences. The vectors are kept in the library beside the sounds, loaded
// once and scanned linearly: a few hundred bytes a sound, and a scan of 300,000 sounds is a
// plain loop the compiler vectorizes.

#include "codec/d50_reader.h"

#include <cstdint>
#include <span>
#include <vector>

class Library;

struct SimilarSound {
    std::int64_t id = 0;
    std::int64_t distance = 0;
};

class SimilarityIndex {
public:
    SimilarityIndex();

    // Every sound of the library that is not hidden, from the vectors kept beside them.
    void Load(Library& library);
    // One sound, its vector computed from its bytes.
    void Add(std::int64_t id, const d50::PatchData& patch);

    std::size_t Size() const { return m_ids.size(); }
    std::size_t Dimensions() const { return m_dimensions; }

    // The limit nearest sounds to the one with id, nearest first (equal distances by id), the
    // sound itself left out; empty when id is not in the index.
    std::vector<SimilarSound> Nearest(std::int64_t id, std::size_t limit) const;
    // How alike two sounds at distance are, in percent: 100 less the root mean square of their
    // parameters' differences, each as a share of its range. Only identical parameters give
    // 100; a sound at the far end of every range gives 0.
    int Likeness(std::int64_t distance) const;

private:
    // A multiple of any vector unit's width.
    static constexpr std::size_t kLanes = 64;

    void Append(std::int64_t id, std::span<const std::uint8_t> vector);

    std::size_t m_dimensions;
    std::size_t m_stride;                // Dimensions() padded with zeros to whole lanes
    std::vector<std::int64_t> m_ids;     // ascending
    std::vector<std::uint8_t> m_vectors; // m_stride bytes per sound, in m_ids order
};
