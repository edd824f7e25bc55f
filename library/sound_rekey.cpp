#include "library/sound_rekey.h"

#include "library/sound_key.h"
#include "library/sound_traits.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

d50::PatchData PatchOf(std::span<const std::uint8_t> bytes) {
    d50::PatchData patch{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), patch.size()), patch.begin());
    return patch;
}

struct Rekeyed {
    std::int64_t id = 0;
    std::int64_t hash = 0;
    std::int64_t variantKey = 0;
    std::int64_t keptAs = 0; // the sound this one joins; 0 when it stays a sound of its own
    std::vector<SoundTrait> traits;
};

// ?1 is the sound that goes, ?2 the one that takes it in; in this order, as the last ones read
// what the earlier ones leave.
struct MergeStep {
    const char* sql;
    bool namesKept; // whether the statement has ?2
};

constexpr std::array<MergeStep, 7> kMergeSteps = {{
    {"UPDATE sources SET data = COALESCE(data, (SELECT data FROM sounds WHERE id = ?1)), "
     "sound_id = ?2 WHERE sound_id = ?1",
     true},
    {"INSERT OR IGNORE INTO tags(sound_id, tag) SELECT ?2, tag FROM tags WHERE sound_id = ?1",
     true},
    {"DELETE FROM tags WHERE sound_id = ?1", false},
    {"UPDATE sounds SET favourite = favourite OR (SELECT favourite FROM sounds WHERE id = ?1), "
     "hidden = hidden AND (SELECT hidden FROM sounds WHERE id = ?1) WHERE id = ?2",
     true},
    {"UPDATE sounds SET category = (SELECT category FROM sounds WHERE id = ?1), "
     "category_by_user = 1 WHERE id = ?2 AND category_by_user = 0 AND "
     "(SELECT category_by_user FROM sounds WHERE id = ?1)",
     true},
    {"DELETE FROM sounds WHERE id = ?1", false},
    {"DELETE FROM name_index WHERE rowid = ?1", false},
}};

} // namespace

void InsertTraits(SqliteStatement& insertTrait, std::int64_t id,
                  const std::vector<SoundTrait>& traits) {
    for (const SoundTrait& trait : traits) {
        insertTrait.Bind(1, static_cast<std::int64_t>(trait.kind))
            .Bind(2, std::int64_t{trait.value})
            .Bind(3, id)
            .Run();
    }
}

void RekeySounds(SqliteConnection& connection) {
    sqlite3* db = connection.Handle();
    std::vector<Rekeyed> sounds;
    // Only ids by hash: the bytes of a sound met before are read again on a hash hit, so a large
    // library is not held in memory whole.
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> byHash;
    {
        SqliteStatement read(db, "SELECT id, data FROM sounds ORDER BY id");
        SqliteStatement earlierBytes(db, "SELECT data FROM sounds WHERE id = ?");
        while (read.Step()) {
            const d50::PatchData patch = PatchOf(read.Blob(1));
            Rekeyed sound{read.Int(0), SoundHash(patch), VariantKey(patch), 0, {}};
            std::vector<std::int64_t>& same = byHash[sound.hash];
            for (const std::int64_t earlier : same) {
                earlierBytes.Bind(1, earlier);
                const bool found = earlierBytes.Step() && SameSound(earlierBytes.Blob(0), patch);
                earlierBytes.Reset();
                if (found) {
                    sound.keptAs = earlier;
                    break;
                }
            }
            if (sound.keptAs == 0) {
                same.push_back(sound.id);
                sound.traits = TraitsOf(patch);
            }
            sounds.push_back(std::move(sound));
        }
    }
    SqliteStatement update(db, "UPDATE sounds SET hash = ?, variant_key = ? WHERE id = ?");
    SqliteStatement insertTrait(db, kInsertTraitSql);
    std::vector<std::unique_ptr<SqliteStatement>> merge;
    for (const MergeStep& step : kMergeSteps) {
        merge.push_back(std::make_unique<SqliteStatement>(db, step.sql));
    }
    for (const Rekeyed& sound : sounds) {
        if (sound.keptAs != 0) {
            for (std::size_t i = 0; i < merge.size(); ++i) {
                merge[i]->Bind(1, sound.id);
                if (kMergeSteps[i].namesKept) {
                    merge[i]->Bind(2, sound.keptAs);
                }
                merge[i]->Run();
            }
            continue;
        }
        update.Bind(1, sound.hash).Bind(2, sound.variantKey).Bind(3, sound.id).Run();
        InsertTraits(insertTrait, sound.id, sound.traits);
    }
}
