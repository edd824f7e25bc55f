#include "library/sounds_like_this.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kFeatures = 7;
using Point = std::array<double, kFeatures>;

// The stored features (sound_previews' columns from flags on) as a point whose distances the
// ear would agree with.
Point PointOf(const SqliteStatement& row) {
    const auto at = [&](int column) { return static_cast<double>(row.Int(column)); };
    const auto logTime = [](double ms) { return std::log2(1.0 + std::max(ms, 0.0) / 10.0); };
    return {at(2) / 600.0,                         // loudness, 1/100 LUFS: 6 LU a step
            std::log2(1.0 + std::max(at(3), 0.0)), // brightness, Hz: an octave a step
            logTime(at(4)),                        // attack
            logTime(at(5)),                        // decay
            at(6) / 25.0,                          // sustain, percent: a quarter a step
            at(7) / 250.0,                         // noisiness, per mille
            at(8) < 0 ? 0.0 : at(8) / 1200.0};     // pitch, cents: an octave a step
}

double Distance(const Point& a, const Point& b) {
    double sum = 0.0;
    for (int i = 0; i < kFeatures; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return sum;
}

constexpr const char* kColumns =
    "variant_key, flags, loudness, brightness, attack, decay, sustain, noisiness, pitch";

} // namespace

std::vector<SoundLike> SoundsLikeThis(Library& library, std::int64_t id, std::size_t limit) {
    sqlite3* db = library.Connection().Handle();
    SqliteStatement own(db, std::string("SELECT ") + kColumns +
                                " FROM sound_previews WHERE flags & 1 = 0 AND variant_key = "
                                "(SELECT variant_key FROM sounds WHERE id = ?)");
    own.Bind(1, id);
    if (!own.Step() || limit == 0)
        return {};
    const std::int64_t ownKey = own.Int(0);
    const Point target = PointOf(own);

    // The nearest keys first: a key stands for every sound that shares its preview, and more
    // keys than asked for are kept in case some have only hidden sounds.
    struct Near {
        double distance;
        std::int64_t key;
    };
    std::vector<Near> nearest;
    const std::size_t keep = limit * 2 + 8;
    SqliteStatement all(db, std::string("SELECT ") + kColumns +
                                " FROM sound_previews WHERE flags & 1 = 0");
    const auto farther = [](const Near& a, const Near& b) { return a.distance < b.distance; };
    while (all.Step()) {
        const std::int64_t key = all.Int(0);
        if (key == ownKey)
            continue;
        const double distance = Distance(target, PointOf(all));
        if (nearest.size() == keep && distance >= nearest.front().distance)
            continue;
        nearest.push_back({distance, key});
        std::push_heap(nearest.begin(), nearest.end(), farther);
        if (nearest.size() > keep) {
            std::pop_heap(nearest.begin(), nearest.end(), farther);
            nearest.pop_back();
        }
    }
    std::sort_heap(nearest.begin(), nearest.end(), farther);

    std::vector<SoundLike> found;
    SqliteStatement sounds(db, "SELECT id FROM sounds WHERE variant_key = ? AND NOT hidden "
                               "ORDER BY id");
    for (const Near& near : nearest) {
        sounds.Bind(1, near.key);
        while (sounds.Step() && found.size() < limit)
            found.push_back({sounds.Int(0), near.distance});
        sounds.Reset();
        if (found.size() == limit)
            break;
    }
    return found;
}
