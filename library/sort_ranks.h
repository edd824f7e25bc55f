#pragma once
// Every sound's place in the order of each column the Library window sorts by, so that a search
// with tens of thousands of matches picks its page by comparing small integers in memory instead
// of reading every match's sort key from its row (about 1.1 us a match at 320,000 sounds).
//
// The ranks are kept in the database with the generation of the sounds they were built from; a
// trigger moves the generation on with every change that can move a sound in an order, whoever
// writes it. The first search that finds them stale builds them again from the column's index
// (one scan of the index alone) and stores them when its connection may write without waiting;
// otherwise this object keeps them in memory only.

#include "library/sqlite_connection.h"

#include <array>
#include <cstdint>
#include <vector>

enum class SortColumn;

class SortRanks {
public:
    // The rank of an id that is not a sound's.
    static constexpr std::int32_t kAbsent = -1;

    struct Order {
        // Indexed by sound id: 0 for the first sound in ascending order, kAbsent where no sound
        // has the id.
        std::vector<std::int32_t> ranks;
        std::int32_t sounds = 0;

        std::int32_t RankOf(std::int64_t id) const {
            return id >= 0 && static_cast<std::size_t>(id) < ranks.size()
                       ? ranks[static_cast<std::size_t>(id)]
                       : kAbsent;
        }
    };

    // The order of column (not Added) as the connection's read transaction sees the sounds, so
    // a caller reads its matches in the same one; built when stale. None when the ids are too
    // sparse to index an array by.
    const Order* Of(SqliteConnection& connection, SortColumn column);
    // The same when it is at hand, in memory or stored; none where it would have to be built.
    const Order* AtHand(SqliteConnection& connection, SortColumn column);
    // The order at hand, or else the last one this object held, of sounds that may have changed
    // since: good enough to guess by, never to pick a page by.
    const Order* AtHandOrLast(SqliteConnection& connection, SortColumn column);

    // Stores the orders Of built since they were last stored, unless another connection holds
    // the write lock, the connection may not write, or it is inside a transaction (a search
    // never waits for a batch of another program's add): the next search tries again.
    void StoreBuilt(SqliteConnection& connection);

    // After a change of the sounds: builds again and stores each order stored before, so that
    // the searches after an add find their order at hand. Orders never asked for cost nothing.
    void RefreshStored(SqliteConnection& connection);

private:
    struct Kept {
        std::int64_t generation = -1;
        Order order;
        bool stored = true;
    };
    const Order* Find(SqliteConnection& connection, SortColumn column, bool build);

    std::array<Kept, 5> m_kept; // each column but Added
};
