#include "library/sound_feature_store.h"

#include "library/name_grams.h"
#include "library/sound_features.h"
#include "library/sound_key.h"

#include <algorithm>

SoundFeatureStore::SoundFeatureStore(sqlite3* db)
    : m_insertFeatures(db, "INSERT OR REPLACE INTO sound_features(id, vector, band0, band1, band2, "
                           "band3) VALUES(?, ?, ?, ?, ?, ?)"),
      m_insertGram(db, "INSERT OR IGNORE INTO name_grams(gram, block) VALUES(?, ?)") {}

void SoundFeatureStore::Add(std::int64_t id, const d50::PatchData& patch, const SoundNames& names) {
    const std::vector<std::uint8_t> vector = ParameterVector(patch);
    m_insertFeatures.Bind(1, id).Bind(2, std::span<const std::uint8_t>(vector));
    const std::array<std::int64_t, kVariantBands> bands = VariantBands(patch);
    for (int band = 0; band < kVariantBands; ++band)
        m_insertFeatures.Bind(3 + band, bands[static_cast<std::size_t>(band)]);
    m_insertFeatures.Run();
    for (const std::int64_t gram : NameGrams(names.patch, names.upperTone, names.lowerTone))
        m_insertGram.Bind(1, gram).Bind(2, id >> kNameGramBlockShift).Run();
}

void SoundFeatureStore::AddAll(SqliteConnection& connection) {
    SoundFeatureStore store(connection.Handle());
    SqliteStatement read(connection.Handle(), "SELECT id, data FROM sounds ORDER BY id");
    d50::PatchData patch{};
    while (read.Step()) {
        const std::span<const std::uint8_t> bytes = read.Blob(1);
        if (bytes.size() != patch.size())
            continue; // a damaged sound says so when it is read
        std::copy(bytes.begin(), bytes.end(), patch.begin());
        store.Add(read.Int(0), patch, NamesOf(patch));
    }
}
