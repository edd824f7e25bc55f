#include "library/variant_groups.h"

#include "library/id_components.h"
#include "library/sound_features.h"
#include "library/sound_rows.h"
#include "library/sql_query.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// A band shared by very many sounds (a library of one init patch edited a little) would make
// its pairs the whole cost: each of its sounds is compared with this many of the others.
constexpr std::size_t kComparedInABand = 64;

// The ids of each band value that more than one sound shares, grouped by value.
std::vector<std::vector<std::int64_t>> SharedBands(Library& library, int band) {
    const std::string column = "b.band" + std::to_string(band);
    SqliteStatement statement(library.Connection().Handle(),
                              "SELECT " + column +
                                  ", b.id FROM shared_bands s, sound_bands b "
                                  "WHERE s.band = ?1 AND " +
                                  column + " = s.value ORDER BY " + column + ", b.id");
    statement.Bind(1, std::int64_t{band});
    std::vector<std::vector<std::int64_t>> buckets;
    std::int64_t value = 0;
    while (statement.Step()) {
        if (buckets.empty() || statement.Int(0) != value) {
            buckets.emplace_back();
        }
        value = statement.Int(0);
        buckets.back().push_back(statement.Int(1));
    }
    return buckets;
}

class Patches {
public:
    explicit Patches(Library& library) : m_library(library) {}
    const d50::PatchData* Of(std::int64_t id) {
        auto found = m_patches.find(id);
        if (found == m_patches.end()) {
            found = m_patches.emplace(id, m_library.SoundBytes(id)).first;
        }
        return found->second ? &*found->second : nullptr;
    }

private:
    Library& m_library;
    std::map<std::int64_t, std::optional<d50::PatchData>> m_patches;
};

bool AreVariants(const d50::PatchData& a, const d50::PatchData& b) {
    int differing = 0;
    for (const ComparedParameter& parameter : ComparedParameters()) {
        const auto offset = static_cast<std::size_t>(parameter.offset);
        if (a[offset] != b[offset] && ++differing > kVariantParameters) {
            return false;
        }
    }
    return true;
}

std::vector<SoundRow> RowsOf(Library& library, const std::vector<std::int64_t>& ids) {
    SqlValues values;
    const SqlQuery rows{.columns = kSoundRowColumns,
                        .from = "sounds s",
                        .conditions = {"s.id IN " + values.IdList(ids), "NOT s.hidden"}};
    return ReadSoundRows(*rows.Prepare(library.Connection(), values));
}

} // namespace

std::vector<VariantGroup> FindVariantGroups(Library& library) {
    Patches patches(library);
    IdComponents components;
    for (int band = 0; band < kVariantBands; ++band) {
        for (const std::vector<std::int64_t>& bucket : SharedBands(library, band)) {
            for (std::size_t i = 0; i < bucket.size(); ++i) {
                const std::size_t last = std::min(bucket.size(), i + 1 + kComparedInABand);
                for (std::size_t j = i + 1; j < last; ++j) {
                    const d50::PatchData* a = patches.Of(bucket[i]);
                    const d50::PatchData* b = patches.Of(bucket[j]);
                    if (a != nullptr && b != nullptr && AreVariants(*a, *b)) {
                        components.Join(bucket[i], bucket[j]);
                    }
                }
            }
        }
    }
    std::vector<std::int64_t> ids;
    for (const auto& [id, parent] : components.Members()) {
        ids.push_back(id);
    }
    std::map<std::int64_t, std::vector<SoundRow>> byRoot;
    for (SoundRow& row : RowsOf(library, ids)) {
        byRoot[components.Find(row.id)].push_back(std::move(row));
    }

    std::vector<VariantGroup> groups;
    for (auto& [root, rows] : byRoot) {
        if (rows.size() < 2) {
            continue; // the others of it are hidden
        }
        std::stable_sort(rows.begin(), rows.end(), [](const SoundRow& a, const SoundRow& b) {
            return a.sources != b.sources ? a.sources > b.sources : a.id < b.id;
        });
        VariantGroup group{rows.front(), {}};
        const d50::PatchData* head = patches.Of(group.head.id);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const d50::PatchData* member = patches.Of(rows[i].id);
            group.members.push_back({rows[i], head != nullptr && member != nullptr
                                                  ? DiffPatches(head->data(), member->data())
                                                  : std::vector<ParamDifference>{}});
        }
        groups.push_back(std::move(group));
    }
    std::sort(groups.begin(), groups.end(),
              [](const VariantGroup& a, const VariantGroup& b) { return a.head.id < b.head.id; });
    return groups;
}
