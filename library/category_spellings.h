#pragma once
// The spellings a category has among the sounds, whatever their case: a category filter is
// matched as these exact texts, which the binary index on the categories finds, instead of
// comparing every sound's category without regard to case.

#include "library/sqlite_connection.h"

#include <string>
#include <vector>

// Each category of the sounds that equals category but for the case of its ASCII letters (as
// SQLite's NOCASE compares), in binary order; none when no sound has it.
std::vector<std::string> CategorySpellings(SqliteConnection& connection,
                                           const std::string& category);
