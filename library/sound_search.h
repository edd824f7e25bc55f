#pragma once
// How a search of the library becomes SQL that answers a page in a few milliseconds at
// hundreds of thousands of sounds, whatever it asks.

#include "library/library.h"

// How far a search sorted by a column goes one way before it takes another; tests lower them to
// reach every way on a few sounds.
struct SearchBounds {
    // Up to this many matches are collected and sorted (their ids and keys alone, the page's
    // rows read after), found by a look-up bounded to one more.
    int collected = 4000;
    // With more, up to this many sounds along the column's index are tested for a page.
    int walked = 4000;
    // A category with up to this many sounds is collected from its index (and, without a text
    // of three letters, drives the search); one with more is tested in each sound's row.
    int fewCategory = 40000;
    // Up to this many sounds one of the musician's filters (tag, rating, note, list) takes are
    // collected from its own index to drive a search sorted by a column (a search in the order
    // of the ids collects up to `collected`); a filter that takes more, a sixth of the library
    // at 320,000 sounds, finds a page soon enough by testing each sound.
    int catalogued = 50000;
};

// ranks: the sort orders kept from one search to the next on this connection.
std::vector<SoundRow> SearchSounds(SqliteConnection& connection, SortRanks& ranks,
                                   const SearchQuery& query, const SearchBounds& bounds = {});

// How many sounds match query, whatever its order, page and limit.
std::int64_t CountSounds(SqliteConnection& connection, SortRanks& ranks, const SearchQuery& query);
