#include "library/preview_points.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace preview_points {

namespace {

constexpr std::int64_t kPacks = 256;
// Raised whenever PointOf or the packs' layout changes, so that packs made by another version
// of the program, or on a machine that orders bytes the other way, are made again instead of
// misread.
constexpr std::int64_t kLayout = std::endian::native == std::endian::little ? 1 : 1001;
static_assert(std::is_trivially_copyable_v<Point> && sizeof(Point) == kFeatures * sizeof(float));

std::int64_t PackOf(std::int64_t key) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(key) %
                                     static_cast<std::uint64_t>(kPacks));
}

// A pack's keys and its points are two blobs, each copied out in one go.
template <typename T> std::span<const std::uint8_t> BytesOf(const std::vector<T>& values) {
    return {reinterpret_cast<const std::uint8_t*>(values.data()), values.size() * sizeof(T)};
}

// Appends what a pack holds to points; a pack whose blobs disagree (a damaged file) gives
// what both have.
void AppendPack(const SqliteStatement& row, int first, Points& points) {
    const std::span<const std::uint8_t> keys = row.Blob(first);
    const std::span<const std::uint8_t> values = row.Blob(first + 1);
    const std::size_t count =
        std::min(keys.size() / sizeof(std::int64_t), values.size() / sizeof(Point));
    const std::size_t at = points.keys.size();
    points.keys.resize(at + count);
    points.points.resize(at + count);
    std::memcpy(points.keys.data() + at, keys.data(), count * sizeof(std::int64_t));
    std::memcpy(points.points.data() + at, values.data(), count * sizeof(Point));
}

void WritePack(SqliteStatement& write, std::int64_t pack, const Points& points) {
    write.Bind(1, pack).Bind(2, BytesOf(points.keys)).Bind(3, BytesOf(points.points)).Run();
}

std::int64_t Generation(SqliteConnection& connection) {
    return connection.QueryInt("SELECT generation FROM preview_generation");
}

bool UpToDate(SqliteConnection& connection, std::int64_t generation) {
    SqliteStatement made(connection.Handle(), "SELECT generation, layout FROM preview_points_made");
    return made.Step() && made.Int(0) == generation && made.Int(1) == kLayout;
}

void MarkMade(SqliteConnection& connection, std::int64_t generation) {
    SqliteStatement mark(connection.Handle(),
                         "UPDATE preview_points_made SET generation = ?, layout = ?");
    mark.Bind(1, generation).Bind(2, kLayout).Run();
}

Points ReadRows(SqliteConnection& connection) {
    Points read;
    SqliteStatement all(connection.Handle(),
                        "SELECT variant_key, loudness, brightness, attack, decay, sustain, "
                        "noisiness, pitch FROM sound_previews WHERE flags & 1 = 0");
    while (all.Step()) {
        std::array<std::int64_t, kFeatures> stored{};
        for (int i = 0; i < kFeatures; ++i) {
            stored[static_cast<std::size_t>(i)] = all.Int(1 + i);
        }
        read.keys.push_back(all.Int(0));
        read.points.push_back(PointOf(stored));
    }
    return read;
}

void WritePacks(SqliteConnection& connection, const Points& points, std::int64_t generation) {
    std::vector<Points> packs(static_cast<std::size_t>(kPacks));
    for (std::size_t i = 0; i < points.keys.size(); ++i) {
        Points& pack = packs[static_cast<std::size_t>(PackOf(points.keys[i]))];
        pack.keys.push_back(points.keys[i]);
        pack.points.push_back(points.points[i]);
    }
    connection.Execute("DELETE FROM sound_preview_points");
    SqliteStatement write(connection.Handle(), "INSERT INTO sound_preview_points(pack, keys, "
                                               "points) VALUES(?, ?, ?)");
    for (std::int64_t pack = 0; pack < kPacks; ++pack) {
        if (!packs[static_cast<std::size_t>(pack)].keys.empty()) {
            WritePack(write, pack, packs[static_cast<std::size_t>(pack)]);
        }
    }
    MarkMade(connection, generation);
}

// Kept for the next read when the connection may write and no other program holds the write
// lock; otherwise the next read makes them again.
void Keep(SqliteConnection& connection, const Points& points, std::int64_t generation) {
    sqlite3* db = connection.Handle();
    if (sqlite3_db_readonly(db, "main") != 0 || sqlite3_get_autocommit(db) == 0) {
        return;
    }
    NoWaiting noWaiting(connection);
    try {
        SqliteTransaction transaction(connection);
        // A preview written since the rows were read: they are no copy of it any more.
        if (Generation(connection) == generation) {
            WritePacks(connection, points, generation);
            transaction.Commit();
        }
    } catch (const LibraryError& error) {
        if (error.Code() != SQLITE_BUSY && error.Code() != SQLITE_READONLY) {
            throw;
        }
    }
}

} // namespace

Point PointOf(const std::array<std::int64_t, kFeatures>& stored) {
    const auto at = [&](int column) {
        return static_cast<double>(stored[static_cast<std::size_t>(column)]);
    };
    const auto logTime = [](double ms) { return std::log2(1.0 + std::max(ms, 0.0) / 10.0); };
    return {static_cast<float>(at(0) / 600.0),                         // loudness: 6 LU a step
            static_cast<float>(std::log2(1.0 + std::max(at(1), 0.0))), // brightness: an octave
            static_cast<float>(logTime(at(2))),                        // attack
            static_cast<float>(logTime(at(3))),                        // decay
            static_cast<float>(at(4) / 25.0),                          // sustain: a quarter a step
            static_cast<float>(at(5) / 250.0),                         // noisiness
            static_cast<float>(at(6) < 0 ? 0.0 : at(6) / 1200.0)};     // pitch: an octave a step
}

Points Read(SqliteConnection& connection) {
    const std::int64_t generation = Generation(connection);
    if (!UpToDate(connection, generation)) {
        Points points = ReadRows(connection);
        points.generation = generation;
        Keep(connection, points, generation);
        return points;
    }
    Points read;
    read.generation = generation;
    const std::int64_t total =
        connection.QueryInt("SELECT IFNULL(SUM(length(keys)), 0) FROM sound_preview_points");
    read.keys.reserve(static_cast<std::size_t>(total) / sizeof(std::int64_t));
    read.points.reserve(static_cast<std::size_t>(total) / sizeof(std::int64_t));
    SqliteStatement packs(connection.Handle(), "SELECT keys, points FROM sound_preview_points");
    while (packs.Step()) {
        AppendPack(packs, 0, read);
    }
    return read;
}

void Update(SqliteConnection& connection, std::int64_t key, const std::optional<Point>& point) {
    const std::int64_t generation = Generation(connection);
    // The write that called moved the generation on by one; from any other the packs were
    // stale already and are made again at the next read.
    if (!UpToDate(connection, generation - 1)) {
        return;
    }
    const std::int64_t packNumber = PackOf(key);
    Points stored;
    {
        SqliteStatement read(connection.Handle(),
                             "SELECT keys, points FROM sound_preview_points WHERE pack = ?");
        read.Bind(1, packNumber);
        if (read.Step()) {
            AppendPack(read, 0, stored);
        }
    }
    Points pack;
    for (std::size_t i = 0; i < stored.keys.size(); ++i) {
        if (stored.keys[i] != key) {
            pack.keys.push_back(stored.keys[i]);
            pack.points.push_back(stored.points[i]);
        }
    }
    if (point) {
        pack.keys.push_back(key);
        pack.points.push_back(*point);
    }
    if (pack.keys.empty()) {
        SqliteStatement drop(connection.Handle(),
                             "DELETE FROM sound_preview_points WHERE pack = ?");
        drop.Bind(1, packNumber).Run();
    } else {
        SqliteStatement write(connection.Handle(), "INSERT OR REPLACE INTO "
                                                   "sound_preview_points(pack, keys, points) "
                                                   "VALUES(?, ?, ?)");
        WritePack(write, packNumber, pack);
    }
    MarkMade(connection, generation);
}

} // namespace preview_points
