#include "library/sort_ranks.h"

#include "library/sort_columns.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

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
        for (std::size_t i = 0; i < ranks.size(); ++i)
            for (std::size_t b = 0; b < sizeof(std::int32_t); ++b)
                bytes[i * sizeof(std::int32_t) + b] =
                    static_cast<std::uint8_t>(static_cast<std::uint32_t>(ranks[i]) >> (8 * b));
    }
    return bytes;
}

// False for bytes that cannot be ranks (a damaged row), which are then built again.
bool Decode(std::span<const std::uint8_t> bytes, SortRanks::Order& order) {
    if (bytes.empty() || bytes.size() % sizeof(std::int32_t) != 0)
        return false;
    std::vector<std::int32_t>& ranks = order.ranks;
    ranks.resize(bytes.size() / sizeof(std::int32_t));
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(ranks.data(), bytes.data(), bytes.size());
    } else {
        for (std::size_t i = 0; i < ranks.size(); ++i) {
            std::uint32_t value = 0;
            for (std::size_t b = 0; b < sizeof(std::int32_t); ++b)
                value |= std::uint32_t{bytes[i * sizeof(std::int32_t) + b]} << (8 * b);
            ranks[i] = static_cast<std::int32_t>(value);
        }
    }
    const auto size = static_cast<std::int64_t>(ranks.size());
    if (std::any_of(ranks.begin(), ranks.end(),
                    [&](std::int32_t r) { return r < SortRanks::kAbsent || r >= size; }))
        return false;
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
        last >= kMostIdsPerSound * static_cast<std::int64_t>(ids.size()) + kFewSounds)
        return false;
    order.ranks.assign(static_cast<std::size_t>(last) + 1, SortRanks::kAbsent);
    std::int32_t rank = 0;
    for (const std::int64_t id : ids)
        if (id >= 0)
            order.ranks[static_cast<std::size_t>(id)] = rank++;
    order.sounds = rank;
    return true;
}

// A search waits for no other program's write lock: it keeps its ranks in memory instead.
class NoWaiting {
public:
    explicit NoWaiting(SqliteConnection& connection) : m_connection(connection) {
        sqlite3_busy_timeout(m_connection.Handle(), 0);
    }
    ~NoWaiting() { sqlite3_busy_timeout(m_connection.Handle(), kSqliteBusyWaitMs); }
    NoWaiting(const NoWaiting&) = delete;
    NoWaiting& operator=(const NoWaiting&) = delete;

private:
    SqliteConnection& m_connection;
};

} // namespace

const SortRanks::Order* SortRanks::Of(SqliteConnection& connection, SortColumn column) {
    return Find(connection, column, true);
}

const SortRanks::Order* SortRanks::AtHand(SqliteConnection& connection, SortColumn column) {
    return Find(connection, column, false);
}

const SortRanks::Order* SortRanks::AtHandOrLast(SqliteConnection& connection, SortColumn column) {
    if (const Order* order = AtHand(connection, column))
        return order;
    const Kept& kept = m_kept.at(SlotOf(column));
    return kept.generation >= 0 ? &kept.order : nullptr;
}

const SortRanks::Order* SortRanks::Find(SqliteConnection& connection, SortColumn column,
                                        bool build) {
    Kept& kept = m_kept.at(SlotOf(column));
    const std::int64_t generation = connection.QueryInt("SELECT generation FROM sort_generation");
    if (kept.generation == generation)
        return &kept.order;
    SqliteStatement stored(connection.Handle(), "SELECT ranks FROM sort_ranks WHERE sort_column = "
                                                "? AND generation = ?");
    stored.Bind(1, static_cast<std::int64_t>(SlotOf(column))).Bind(2, generation);
    if (stored.Step()) {
        if (Decode(stored.Blob(0), kept.order)) {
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
    if (sqlite3_db_readonly(db, "main") != 0 || sqlite3_get_autocommit(db) == 0)
        return;
    NoWaiting noWaiting(connection);
    for (std::size_t slot = 0; slot < m_kept.size(); ++slot) {
        Kept& kept = m_kept[slot];
        if (kept.stored)
            continue;
        try {
            SqliteStatement(db, "INSERT OR REPLACE INTO sort_ranks(sort_column, generation, "
                                "ranks) VALUES(?, ?, ?)")
                .Bind(1, static_cast<std::int64_t>(slot))
                .Bind(2, kept.generation)
                .Bind(3, Encoded(kept.order.ranks))
                .Run();
            kept.stored = true;
        } catch (const LibraryError& error) {
            if (error.Code() != SQLITE_BUSY && error.Code() != SQLITE_READONLY)
                throw;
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
            if (slot >= 0 && static_cast<std::size_t>(slot) < m_kept.size())
                slots.push_back(static_cast<std::size_t>(slot));
        }
    }
    for (const std::size_t slot : slots)
        Of(connection, ColumnOf(slot));
    StoreBuilt(connection);
}
