#pragma once
// Tidying a bank: its patches put in order by name, category or rating, and several patches
// renamed at once. Only the order of whole records and the bytes of the names change; every
// other byte of every patch stays as it was.

#include "model/patch_record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class BankSortKey { Name, Category, Rating };

// What a sort compares besides the names, one of each a record, in the records' order.
struct BankSortValues {
    std::vector<std::string> categories; // empty: none known
    std::vector<int> ratings;            // 0..5, 0 unrated
};

// records with the patches at rows (ascending, each in range) put in order among those rows:
// by name (case aside), by category then name, or by rating (highest first) then name. A sound
// without a category comes after those with one; empty slots come last; patches that compare
// equal keep their order.
std::vector<PatchRecord> SortedRecords(const std::vector<PatchRecord>& records,
                                       const std::vector<int>& rows, BankSortKey key,
                                       const BankSortValues& values);

struct RenameRule {
    // Every occurrence in a name is replaced; an empty find replaces the whole name.
    std::string find;
    std::string replace;
    // The n-th patch renamed (from 0) is numbered firstNumber + n: each run of '#' in the new
    // name becomes the number, zero-padded to the run's length; a name without '#' ends in it.
    std::optional<int> firstNumber;
};

// The new name of the index-th patch renamed, trailing blanks left out; it may be longer than
// the D50 keeps (kPatchNameLength).
std::string RenamedName(std::string_view name, const RenameRule& rule, int index);

// text without its trailing blanks, as a name is compared and shown.
std::string TrimmedName(std::string text);

// The characters of text that the D50's names cannot hold, each once, in order of appearance.
std::string LackingNameCharacters(std::string_view text);
