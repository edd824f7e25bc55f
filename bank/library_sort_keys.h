#pragma once
// The sort keys of the program's bank windows: each sound's category and rating as the library
// gives them, and for a sound the library does not hold, the category its rules would guess and
// no rating.

#include "bank/bank_sort_keys.h"

class LibraryAccess;

class LibrarySortKeys : public BankSortKeys {
public:
    explicit LibrarySortKeys(LibraryAccess& library) : m_library(library) {}

    // A library that is missing or cannot be read leaves every category guessed.
    std::vector<std::string> Categories(const std::vector<PatchRecord>& records) override;
    std::vector<int> Ratings(const std::vector<PatchRecord>& records) override;

private:
    LibraryAccess& m_library;
};
