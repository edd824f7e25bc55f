#include "library/sound_lookup.h"

#include "library/library.h"
#include "library/sound_key.h"

std::vector<std::optional<std::string>>
SoundCategories(Library& library, const std::vector<d50::PatchData>& patches) {
    SqliteStatement find(library.Connection().Handle(),
                         "SELECT data, category FROM sounds WHERE hash = ?");
    std::vector<std::optional<std::string>> categories;
    for (const d50::PatchData& patch : patches) {
        std::optional<std::string> category;
        find.Bind(1, SoundHash(patch));
        while (!category && find.Step()) {
            if (SameSound(find.Blob(0), patch))
                category = find.Text(1);
        }
        find.Reset();
        categories.push_back(std::move(category));
    }
    return categories;
}
