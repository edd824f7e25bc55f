#pragma once
// Each order the Library window's table sorts by, in one table: its key in SQL, the collation
// that key sorts by, the index that holds the sounds in that order (ties by id), the field of a
// row that holds the key, and the table's column that sorts by it.

#include "library/library.h"

#include <array>
#include <string>

struct SortColumnInfo {
    SortColumn column;
    const char* key; // the sounds named "s"
    const char* collation;
    const char* index;
    // The key as SQL compares it with a bound text; none for Added, whose key is the id.
    std::string (*keyOf)(const SoundRow&);
    int viewColumn; // -1: every other column of the Library window
};

inline constexpr std::array<SortColumnInfo, 6> kSortColumns = {{
    {SortColumn::Added, "s.id", "", nullptr, nullptr, -1},
    {SortColumn::Name, "s.name", " COLLATE NOCASE", "sounds_by_name",
     [](const SoundRow& row) { return row.name; }, 0},
    {SortColumn::UpperTone, "s.upper_tone", " COLLATE NOCASE", "sounds_by_upper_tone",
     [](const SoundRow& row) { return row.upperTone; }, 1},
    {SortColumn::LowerTone, "s.lower_tone", " COLLATE NOCASE", "sounds_by_lower_tone",
     [](const SoundRow& row) { return row.lowerTone; }, 2},
    {SortColumn::Category, "s.category", "", "sounds_by_category",
     [](const SoundRow& row) { return row.category; }, 3},
    // A number bound as text compares as a number with the integer column.
    {SortColumn::Rating, "s.rating", "", "sounds_by_rating",
     [](const SoundRow& row) { return std::to_string(row.rating); }, 4},
}};

constexpr const SortColumnInfo& SortColumnInfoOf(SortColumn column) {
    for (const SortColumnInfo& info : kSortColumns) {
        if (info.column == column) {
            return info;
        }
    }
    return kSortColumns.front();
}

// The order the Library window's column sorts by; Added for a column that does not sort.
constexpr SortColumn SortColumnAtView(int viewColumn) {
    for (const SortColumnInfo& info : kSortColumns) {
        if (info.viewColumn == viewColumn && viewColumn >= 0) {
            return info.column;
        }
    }
    return SortColumn::Added;
}
