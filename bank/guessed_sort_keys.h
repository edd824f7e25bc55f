#pragma once
// The sort keys of a bank window the program gives none: each category guessed from the
// patch's names with the library's own rules, as a sound added to the library gets its first
// one, and no ratings.

#include "bank/bank_sort_keys.h"

#include <vector>

struct CategoryRule;

// The category rules give record by its patch name, then its tone names.
std::string GuessedCategory(const std::vector<CategoryRule>& rules, const PatchRecord& record);

class GuessedSortKeys : public BankSortKeys {
public:
    std::vector<std::string> Categories(const std::vector<PatchRecord>& records) override;
    std::vector<int> Ratings(const std::vector<PatchRecord>& records) override;
};
