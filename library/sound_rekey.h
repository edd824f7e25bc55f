#pragma once
// Keeping a sound's filter traits and its key up to date in the database.

#include "codec/d50_reader.h"
#include "library/sound_traits.h"
#include "library/sqlite_connection.h"

#include <cstdint>
#include <vector>

// The statement InsertTraits runs.
inline constexpr const char* kInsertTraitSql =
    "INSERT OR IGNORE INTO sound_traits(kind, value, sound_id) VALUES(?, ?, ?)";

void InsertTraits(SqliteStatement& insertTrait, std::int64_t id,
                  const std::vector<SoundTrait>& traits);

// Keys every sound again on the bytes the D50 reads and records its traits. Sounds that differ
// only in bytes the D50 ignores become one: the first added stays, with every source of the
// others (each keeping its own bytes), their tags, a favourite mark and a category the user gave;
// it stays hidden only when all of them were.
void RekeySounds(SqliteConnection& connection);
