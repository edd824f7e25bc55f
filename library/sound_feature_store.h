#pragma once
// Writes what is kept of each sound beside its bytes (sound_features.h, name_grams.h) when a
// sound is added, and for every sound of a library written before they were kept.

#include "codec/d50_reader.h"
#include "library/sqlite_connection.h"

#include <cstdint>

struct SoundNames;

class SoundFeatureStore {
public:
    explicit SoundFeatureStore(sqlite3* db);

    void Add(std::int64_t id, const d50::PatchData& patch, const SoundNames& names);

    // For every sound in the library; the caller holds the transaction.
    static void AddAll(SqliteConnection& connection);

private:
    SqliteStatement m_readPack;
    SqliteStatement m_writePack;
    SqliteStatement m_insertBands;
    SqliteStatement m_insertGram;
};
