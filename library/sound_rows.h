#pragma once
// The columns of a sound as the Library window's rows show it, and how a statement that selects
// them is read, for every query that returns sounds.

#include "library/sqlite_connection.h"

#include <vector>

struct SoundRow;

// "s" names the sounds table in the statement.
extern const char* const kSoundRowColumns;

std::vector<SoundRow> ReadSoundRows(SqliteStatement& statement);
