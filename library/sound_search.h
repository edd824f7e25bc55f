#pragma once
// How a search of the library becomes SQL that answers a page in a few milliseconds at
// hundreds of thousands of sounds, whatever it asks.

#include "library/library.h"

std::vector<SoundRow> SearchSounds(SqliteConnection& connection, const SearchQuery& query);
