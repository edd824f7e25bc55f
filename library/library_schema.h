#pragma once
// The library's tables and their versions. A database carries the schema version it was written
// with (SQLite's user_version) and Vexal's application id; opening one brings an older version up
// to date step by step and refuses a newer one before anything is written to it.

#include "library/sqlite_connection.h"

#include <string>

inline constexpr int kLibrarySchemaVersion = 12;
// "VXL1": marks a database as a Vexal library, so another program's database is never migrated.
inline constexpr std::int64_t kLibraryApplicationId = 0x56584C31;

// Throws LibraryError with a sentence for the user when path holds a library of a newer schema
// or a database that is not a library; opens nothing for writing until then.
void CheckLibraryFile(const std::string& path);

// Creates the tables of a new database or migrates an older one, in one transaction.
void MigrateLibrary(SqliteConnection& connection);
