#include "bank/library_sort_keys.h"

#include "bank/guessed_sort_keys.h"
#include "library/category_rules.h"
#include "library/library_access.h"
#include "library/sound_lookup.h"

#include <exception>

namespace {

// What the library keeps of each record's sound, and its category rules; none kept when the
// library is missing or cannot be read: sorting goes on by guesses, nothing of the bank depends
// on it.
struct LibraryView {
    std::vector<std::optional<KeptSound>> kept;
    std::vector<CategoryRule> rules = DefaultCategoryRules();
};

LibraryView LookUp(LibraryAccess& access, const std::vector<PatchRecord>& records) {
    LibraryView view;
    view.kept.resize(records.size());
    if (!access.Exists()) {
        return view;
    }
    std::vector<d50::PatchData> patches;
    for (const PatchRecord& record : records) {
        patches.push_back(record.data);
    }
    try {
        const std::unique_ptr<Library> library = access.Open();
        view.kept = LookUpSounds(*library, patches);
        view.rules = library->CategoryRules();
    } catch (const std::exception&) {
        view.kept.assign(records.size(), std::nullopt);
    }
    return view;
}

} // namespace

std::vector<std::string> LibrarySortKeys::Categories(const std::vector<PatchRecord>& records) {
    const LibraryView view = LookUp(m_library, records);
    std::vector<std::string> categories;
    for (std::size_t n = 0; n < records.size(); ++n) {
        categories.push_back(view.kept[n] ? view.kept[n]->category
                                          : GuessedCategory(view.rules, records[n]));
    }
    return categories;
}

std::vector<int> LibrarySortKeys::Ratings(const std::vector<PatchRecord>& records) {
    const LibraryView view = LookUp(m_library, records);
    std::vector<int> ratings;
    for (const std::optional<KeptSound>& kept : view.kept) {
        ratings.push_back(kept ? kept->rating : 0);
    }
    return ratings;
}
