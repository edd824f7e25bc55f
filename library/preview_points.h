#pragma once
// What Sounds Like This compares of each preview, packed: one fixed-size record a preview
// (its variant key and its point), records spread over a fixed number of rows by key, so that
// the whole set is read in a few hundred blob reads instead of a row a preview, and a new
// preview rewrites one row of a few kilobytes. The packs are a copy of sound_previews: they
// note the preview generation they were made at, and are made again from the previews when it
// is not the library's (a write that did not keep them, or a library that had none yet).

#include "library/sqlite_connection.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace preview_points {

inline constexpr int kFeatures = 7;
using Point = std::array<float, kFeatures>;

// The stored features (sound_previews' columns from loudness on, as whole numbers) as a point
// whose distances the ear would agree with.
Point PointOf(const std::array<std::int64_t, kFeatures>& stored);

struct Points {
    std::int64_t generation = 0; // the library's preview generation they are a copy of
    std::vector<std::int64_t> keys;
    std::vector<Point> points; // in keys order
};

// Every preview that is not silent. Packs that are stale are made again first, and kept when
// the connection may write; a library that cannot be written is read row by row.
Points Read(SqliteConnection& connection);

// After the preview of key was written (point: nullopt for a silent one), in the write's
// transaction: the pack that holds key, when the packs were up to date before the write.
void Update(SqliteConnection& connection, std::int64_t key, const std::optional<Point>& point);

} // namespace preview_points
