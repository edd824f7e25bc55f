/*
 * Finds each patch by its hash and confirms it by its bytes, with one statement prepared once for
 * the whole batch.
 */
#include "library/sound_lookup.h"

#include "library/library.h"
#include "library/sound_key.h"

std::vector<std::optional<KeptSound>> LookUpSounds(Library& library,
                                                   const std::vector<d50::PatchData>& patches) {
    SqliteStatement find(library.Connection().Handle(),
                         "SELECT data, category, rating FROM sounds WHERE hash = ?");
    std::vector<std::optional<KeptSound>> sounds;
    for (const d50::PatchData& patch : patches) {
        std::optional<KeptSound> sound;
        find.Bind(1, SoundHash(patch));
        // Different sounds can share a hash, so the rows are tried until one has the same used
        // bytes.
        while (!sound && find.Step()) {
            if (SameSound(find.Blob(0), patch)) {
                sound = KeptSound{find.Text(1), static_cast<int>(find.Int(2))};
            }
        }
        // The loop can stop with rows left, and SQLite refuses new bindings until a reset.
        find.Reset();
        sounds.push_back(std::move(sound));
    }
    return sounds;
}
