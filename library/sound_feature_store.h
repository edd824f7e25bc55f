#pragma once
// Writes what is kept of each sound beside its bytes (sound_features.h, name_grams.h) when a
// sound is added, and for every sound of a library written before they were kept.

#include "codec/d50_reader.h"
#include "library/sqlite_connection.h"

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

struct SoundNames;

class SoundFeatureStore {
public:
    explicit SoundFeatureStore(sqlite3* db);

    // The vectors wait in memory until Flush, so that the packs of a batch are written side by
    // side in the file: More Like This then reads runs of pages instead of pages strewn among
    // the sounds', which took it twice as long in a library built by adds.
    void Add(std::int64_t id, const d50::PatchData& patch, const SoundNames& names);
    // Before the transaction commits, and before a sound may be dropped.
    void Flush();

    // For every sound in the library; the caller holds the transaction.
    static void AddAll(SqliteConnection& connection);

private:
    SqliteStatement m_readPack;
    SqliteStatement m_writePack;
    SqliteStatement m_insertBands;
    SqliteStatement m_insertGram;
    struct PendingPack {
        std::int64_t present;
        std::vector<std::uint8_t> vectors;
    };
    // Packs by number; written when there are this many (about 16 MB), or at Flush.
    static constexpr std::size_t kPendingPacks = 4096;
    std::map<std::int64_t, PendingPack> m_pending;
    // The grams written for the block of the last sound: sounds come in id order, so most of a
    // block's grams are written once instead of once a sound. A write that fails rolls its batch
    // back and ends the add and this store with it, so what it remembers was committed.
    std::int64_t m_gramBlock = -1;
    std::unordered_set<std::int64_t> m_gramsWritten;
};
