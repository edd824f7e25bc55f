#include "bank/guessed_sort_keys.h"

#include "bank/bank_tidy.h"
#include "library/category_rules.h"

std::string GuessedCategory(const std::vector<CategoryRule>& rules, const PatchRecord& record) {
    return GuessCategory(rules, TrimmedName(record.PatchName()),
                         TrimmedName(record.UpperToneName()), TrimmedName(record.LowerToneName()));
}

std::vector<std::string> GuessedSortKeys::Categories(const std::vector<PatchRecord>& records) {
    std::vector<std::string> categories;
    for (const PatchRecord& record : records) {
        categories.push_back(GuessedCategory(DefaultCategoryRules(), record));
    }
    return categories;
}

std::vector<int> GuessedSortKeys::Ratings(const std::vector<PatchRecord>& records) {
    return std::vector<int>(records.size(), 0);
}
