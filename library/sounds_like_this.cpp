/*
 * Ranks sounds by scanning feature points held in memory. A search turns the sound's id into its
 * variant_key, brings the cached keys and points up to date, keeps the closest keys in a bounded
 * heap, then reads the sound ids behind them. Keys and points are parallel arrays, so they are
 * replaced together and one position serves both.
 */
#include "library/sounds_like_this.h"

#include <algorithm>

namespace {

using Point = SoundsLikeIndex::Point;

// The square root is left out because it would not change the order: differences of 1 and 2 give
// 5. Callers receive this squared value in SoundLike.
float Distance(const Point& a, const Point& b) {
    float sum = 0.0f;
    for (int i = 0; i < SoundsLikeIndex::kFeatures; ++i) {
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    }
    return sum;
}

} // namespace

void SoundsLikeIndex::Refresh(Library& library) {
    const std::int64_t generation =
        library.Connection().QueryInt("SELECT generation FROM preview_generation");
    // The path counts too, since two libraries can stand at the same generation.
    if (library.Path() == m_path && generation == m_generation) {
        return;
    }
    preview_points::Points read = preview_points::Read(library.Connection());
    m_keys = std::move(read.keys);
    m_points = std::move(read.points);
    m_path = library.Path();
    // Stores the generation that came with the points, not the one queried above, so the stamp
    // belongs to the data held.
    m_generation = read.generation;
}

std::vector<SoundLike> SoundsLikeIndex::Nearest(Library& library, std::int64_t id,
                                                std::size_t limit) {
    SqliteStatement own(library.Connection().Handle(),
                        "SELECT variant_key FROM sounds WHERE id = ?");
    own.Bind(1, id);
    if (!own.Step() || limit == 0) {
        return {};
    }
    const std::int64_t ownKey = own.Int(0);
    Refresh(library);
    const auto at = std::find(m_keys.begin(), m_keys.end(), ownKey);
    if (at == m_keys.end()) {
        return {};
    }
    const Point target = m_points[static_cast<std::size_t>(at - m_keys.begin())];

    // The nearest keys first: a key stands for every sound that shares its preview, and more
    // keys than asked for are kept in case some have only hidden sounds.
    struct Near {
        float distance;
        std::int64_t key;
    };
    const auto nearer = [](const Near& a, const Near& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.key < b.key);
    };
    const std::size_t keep = limit * 2 + 8;
    std::vector<Near> nearest;
    nearest.reserve(keep + 1);
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == ownKey) {
            continue;
        }
        const Near candidate{Distance(target, m_points[i]), m_keys[i]};
        if (nearest.size() == keep && !nearer(candidate, nearest.front())) {
            continue;
        }
        nearest.push_back(candidate);
        // Ordered by nearer, the heap has the farthest kept key at its front, so one comparison
        // turns a candidate away and one pop drops the worst.
        std::push_heap(nearest.begin(), nearest.end(), nearer);
        if (nearest.size() > keep) {
            std::pop_heap(nearest.begin(), nearest.end(), nearer);
            nearest.pop_back();
        }
    }
    std::sort_heap(nearest.begin(), nearest.end(), nearer);

    std::vector<SoundLike> found;
    SqliteStatement sounds(
        library.Connection().Handle(),
        "SELECT id FROM sounds WHERE variant_key = ? AND NOT hidden ORDER BY id");
    for (const Near& near : nearest) {
        sounds.Bind(1, near.key);
        // With limit 3, a key of two sounds followed by one of four gives two, then one.
        while (sounds.Step() && found.size() < limit) {
            found.push_back({sounds.Int(0), near.distance});
        }
        sounds.Reset();
        if (found.size() == limit) {
            break;
        }
    }
    return found;
}

std::vector<SoundLike> SoundsLikeThis(Library& library, std::int64_t id, std::size_t limit) {
    SoundsLikeIndex index;
    return index.Nearest(library, id, limit);
}
