#include "bank/library_sort_keys.h"

#include "bank/guessed_sort_keys.h"
#include "library/category_rules.h"
#include "library/library_access.h"
#include "library/sound_lookup.h"

#include <exception>

std::vector<std::string> LibrarySortKeys::Categories(const std::vector<PatchRecord>& records) {
    std::vector<d50::PatchData> patches;
    for (const PatchRecord& record : records) {
        patches.push_back(record.data);
    }
    std::vector<std::optional<std::string>> kept(records.size());
    std::vector<CategoryRule> rules = DefaultCategoryRules();
    if (m_library.Exists()) {
        try {
            const std::unique_ptr<Library> library = m_library.Open();
            kept = SoundCategories(*library, patches);
            rules = library->CategoryRules();
        } catch (const std::exception&) {
            // Sorting goes on by the guessed categories: nothing of the bank depends on it.
        }
    }
    std::vector<std::string> categories;
    for (std::size_t n = 0; n < records.size(); ++n) {
        const PatchRecord& record = records[n];
        categories.push_back(kept[n] ? *kept[n] : GuessedCategory(rules, record));
    }
    return categories;
}

std::vector<int> LibrarySortKeys::Ratings(const std::vector<PatchRecord>& records) {
    return std::vector<int>(records.size(), 0);
}
