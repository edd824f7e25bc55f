#include "library/sort_ranks.h"

#include "library/sort_columns.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// Beyond this many ids a sound, an array by id would be mostly holes: the search sorts as it
// did before the ranks.
constexpr std::int64_t kMostIdsPerSound = 4;
constexpr std::int64_t kFewSounds = 65536;

std::size_t SlotOf(SortColumn column) {
    return static_cast<std::size_t>(column) - static_cast<std::size_t>(SortColumn::Name);
}

SortColumn ColumnOf(std::size_t slot) {
    return static_cast<SortColumn>(slot + static_cast<std::size_t>(SortColumn::Name));
}

// Stored little-endian, so a library moved to a machine of the other byte order still reads.
std::vector<std::uint8_t> Encoded(const std::vector<std::int32_t>& ranks) {
    std::vector<std::uint8_t> bytes(ranks.size() * sizeof(std::int32_t));
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes.data(), ranks.data(), bytes.size());
    } else {
        for (std::size_t i = 0; i < ranks.size(); ++i) {
            for (std::size_t b = 0; b < sizeof(std::int32_t); ++b) {
                bytes[i * sizeof(std::int32_t) + b] =
                    static_cast<std::uint8_t>(static_cast<std::uint32_t>(ranks[i]) >> (8 * b));
            }
        }
    }
    return bytes;
}

// False for bytes that cannot be ranks (a damaged row), which are then built again.
bool Decode(std::span<const std::uint8_t> bytes, SortRanks::Order& order) {
    if (bytes.empty() || bytes.size() % sizeof(std::int32_t) != 0) {
        return false;
    }
    std::vector<std::int32_t>& ranks = order.ranks;
    ranks.resize(bytes.size() / sizeof(std::int32_t));
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(ranks.data(), bytes.data(), bytes.size());
    } else {
        for (std::size_t i = 0; i < ranks.size(); ++i) {
            std::uint32_t value = 0;
            for (std::size_t b = 0; b < sizeof(std::int32_t); ++b) {
                value |= std::uint32_t{bytes[i * sizeof(std::int32_t) + b]} << (8 * b);
            }
            ranks[i] = static_cast<std::int32_t>(value);
        }
    }
    const auto size = static_cast<std::int64_t>(ranks.size());
    if (std::any_of(ranks.begin(), ranks.end(),
                    [&](std::int32_t r) { return r < SortRanks::kAbsent || r >= size; })) {
        return false;
    }
    order.sounds = static_cast<std::int32_t>(
        std::count_if(ranks.begin(), ranks.end(), [](std::int32_t r) { return r >= 0; }));
    return true;
}

// False when the ids are too sparse to index an array by.
bool Build(SqliteConnection& connection, SortColumn column, SortRanks::Order& order) {
    const SortColumnInfo& sql = SortColumnInfoOf(column);
    // The index holds its entries in the column's order, ties by id, so this reads no row.
    SqliteStatement scan(connection.Handle(), std::string("SELECT s.id FROM sounds s INDEXED BY ") +
                                                  sql.index + " ORDER BY " + sql.key +
                                                  sql.collation + ", s.id");
    std::vector<std::int64_t> ids;
    std::int64_t last = 0;
    while (scan.Step()) {
        ids.push_back(scan.Int(0));
        last = std::max(last, ids.back());
    }
    if (last >= std::numeric_limits<std::int32_t>::max() ||
        last >= kMostIdsPerSound * static_cast<std::int64_t>(ids.size()) + kFewSounds) {
        return false;
    }
    order.ranks.assign(static_cast<std::size_t>(last) + 1, SortRanks::kAbsent);
    std::int32_t rank = 0;
    for (const std::int64_t id : ids) {
        if (id >= 0) {
            order.ranks[static_cast<std::size_t>(id)] = rank++;
        }
    }
    order.sounds = rank;
    return true;
}

// The sounds changed or removed after generation from up to generation to, each once; none
// when the changes noted miss one of those generations (a sound added, or more changes than
// are kept).
std::optional<std::vector<std::int64_t>> ChangedBetween(SqliteConnection& connection,
                                                        std::int64_t from, std::int64_t to) {
    SqliteStatement changes(connection.Handle(), "SELECT sound_id FROM sort_changes WHERE "
                                                 "generation > ? AND generation <= ?");
    changes.Bind(1, from).Bind(2, to);
    std::vector<std::int64_t> ids;
    while (changes.Step()) {
        ids.push_back(changes.Int(0));
    }
    if (static_cast<std::int64_t>(ids.size()) != to - from) {
        return std::nullopt;
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// The order of the sounds before the changes of ids, brought up to the sounds as they are: those
// ids taken out, and each one still there put back where its key now sorts, found by comparing
// it with some twenty others. False (order left as it was) for ranks that cannot be an order or
// an id they have no place for, which are built again instead.
bool CaughtUp(SqliteConnection& connection, SortColumn column, const std::vector<std::int64_t>& ids,
              SortRanks::Order& order) {
    std::vector<std::int32_t> byRank(static_cast<std::size_t>(order.sounds), SortRanks::kAbsent);
    for (std::size_t id = 0; id < order.ranks.size(); ++id) {
        const std::int32_t rank = order.ranks[id];
        if (rank >= order.sounds) {
            return false;
        }
        if (rank >= 0) {
            byRank[static_cast<std::size_t>(rank)] = static_cast<std::int32_t>(id);
        }
    }
    if (std::find(byRank.begin(), byRank.end(), SortRanks::kAbsent) != byRank.end() ||
        std::any_of(ids.begin(), ids.end(), [&](std::int64_t id) {
            return id < 0 || static_cast<std::size_t>(id) >= order.ranks.size();
        })) {
        return false;
    }
    std::erase_if(byRank, [&](std::int32_t id) {
        return std::binary_search(ids.begin(), ids.end(), std::int64_t{id});
    });
    const SortColumnInfo& sql = SortColumnInfoOf(column);
    const std::string key = std::string(sql.key) + sql.collation;
    SqliteStatement keyOf(connection.Handle(),
                          std::string("SELECT ") + sql.key + " FROM sounds s WHERE s.id = ?");
    SqliteStatement sortsBefore(connection.Handle(), "SELECT " + key + " < ?1 OR (" + key +
                                                         " = ?1 AND s.id < ?2) FROM sounds s "
                                                         "WHERE s.id = ?3");
    for (const std::int64_t id : ids) {
        keyOf.Reset();
        keyOf.Bind(1, id);
        if (!keyOf.Step()) {
            continue; // gone
        }
        const std::string text = keyOf.Text(0);
        std::size_t low = 0;
        std::size_t high = byRank.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            sortsBefore.Reset();
            sortsBefore.Bind(1, text).Bind(2, id).Bind(3, std::int64_t{byRank[middle]});
            if (!sortsBefore.Step()) {
                return false;
            }
            if (sortsBefore.Int(0) != 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        byRank.insert(byRank.begin() + static_cast<std::ptrdiff_t>(low),
                      static_cast<std::int32_t>(id));
    }
    std::fill(order.ranks.begin(), order.ranks.end(), SortRanks::kAbsent);
    for (std::size_t rank = 0; rank < byRank.size(); ++rank) {
        order.ranks[static_cast<std::size_t>(byRank[rank])] = static_cast<std::int32_t>(rank);
    }
    order.sounds = static_cast<std::int32_t>(byRank.size());
    return true;
}

} // namespace

const SortRanks::Order* SortRanks::Of(SqliteConnection& connection, SortColumn column) {
    return Find(connection, column, true);
}

const SortRanks::Order* SortRanks::AtHand(SqliteConnection& connection, SortColumn column) {
    return Find(connection, column, false);
}

const SortRanks::Order* SortRanks::AtHandOrLast(SqliteConnection& connection, SortColumn column) {
    if (const Order* order = AtHand(connection, column)) {
        return order;
    }
    const Kept& kept = m_kept.at(SlotOf(column));
    return kept.generation >= 0 ? &kept.order : nullptr;
}

const SortRanks::Order* SortRanks::Find(SqliteConnection& connection, SortColumn column,
                                        bool build) {
    Kept& kept = m_kept.at(SlotOf(column));
    const std::int64_t generation = connection.QueryInt("SELECT generation FROM sort_generation");
    if (kept.generation == generation) {
        return &kept.order;
    }
    SqliteStatement stored(connection.Handle(),
                           "SELECT generation, ranks FROM sort_ranks WHERE sort_column = ?");
    stored.Bind(1, static_cast<std::int64_t>(SlotOf(column)));
    const std::int64_t storedGeneration = stored.Step() ? stored.Int(0) : -1;
    if (storedGeneration == generation) {
        if (Decode(stored.Blob(1), kept.order)) {
            kept.stored = true;
            kept.generation = generation;
            return &kept.order;
        }
        kept = {};
    }
    if (!build) {
        // The order of the sounds as they were stays to guess by, and is not stored.
        kept.stored = true;
        return nullptr;
    }
    // A few changes since the order held, or else the one stored: that order brought up to
    // date, and stored again only where the stored one cannot be brought up to date the same
    // way by whoever reads it next.
    const auto caughtUp = [&](std::int64_t from) {
        const std::optional<std::vector<std::int64_t>> ids =
            ChangedBetween(connection, from, generation);
        return ids && CaughtUp(connection, column, *ids, kept.order);
    };
    const bool storedCatchesUp = storedGeneration >= 0 && storedGeneration < generation &&
                                 ChangedBetween(connection, storedGeneration, generation);
    if ((kept.generation >= 0 && caughtUp(kept.generation)) ||
        (storedCatchesUp && Decode(stored.Blob(1), kept.order) && caughtUp(storedGeneration))) {
        kept.stored = storedCatchesUp;
        kept.generation = generation;
        return &kept.order;
    }
    if (!Build(connection, column, kept.order)) {
        kept = {};
        return nullptr;
    }
    kept.stored = false;
    kept.generation = generation;
    return &kept.order;
}

void SortRanks::StoreBuilt(SqliteConnection& connection) {
    sqlite3* db = connection.Handle();
    if (sqlite3_db_readonly(db, "main") != 0 || sqlite3_get_autocommit(db) == 0) {
        return;
    }
    NoWaiting noWaiting(connection);
    for (std::size_t slot = 0; slot < m_kept.size(); ++slot) {
        Kept& kept = m_kept[slot];
        if (kept.stored) {
            continue;
        }
        try {
            SqliteStatement(db, "INSERT OR REPLACE INTO sort_ranks(sort_column, generation, "
                                "ranks) VALUES(?, ?, ?)")
                .Bind(1, static_cast<std::int64_t>(slot))
                .Bind(2, kept.generation)
                .Bind(3, Encoded(kept.order.ranks))
                .Run();
            kept.stored = true;
        } catch (const LibraryError& error) {
            if (error.Code() != SQLITE_BUSY && error.Code() != SQLITE_READONLY) {
                throw;
            }
            return;
        }
    }
}

void SortRanks::RefreshStored(SqliteConnection& connection) {
    std::vector<std::size_t> slots;
    {
        SqliteStatement stored(connection.Handle(), "SELECT sort_column FROM sort_ranks");
        while (stored.Step()) {
            const std::int64_t slot = stored.Int(0);
            if (slot >= 0 && static_cast<std::size_t>(slot) < m_kept.size()) {
                slots.push_back(static_cast<std::size_t>(slot));
            }
        }
    }
    for (const std::size_t slot : slots) {
        Of(connection, ColumnOf(slot));
    }
    StoreBuilt(connection);
}
