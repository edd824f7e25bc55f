#include "library/sound_feature_store.h"

#include "library/name_grams.h"
#include "library/sound_features.h"
#include "library/sound_key.h"

#include <algorithm>

SoundFeatureStore::SoundFeatureStore(sqlite3* db)
    : m_readPack(db, "SELECT present, vectors FROM sound_vector_packs WHERE pack = ?"),
      m_writePack(db, "INSERT OR REPLACE INTO sound_vector_packs(pack, present, vectors) "
                      "VALUES(?, ?, ?)"),
      m_insertBands(db, "INSERT OR REPLACE INTO sound_bands(id, band0, band1, band2, band3) "
                        "VALUES(?, ?, ?, ?, ?)"),
      m_insertGram(db, "INSERT OR IGNORE INTO name_grams(gram, block) VALUES(?, ?)") {}

void SoundFeatureStore::Add(std::int64_t id, const d50::PatchData& patch, const SoundNames& names) {
    // A pack's place is id % kVectorsPerPack, which for a negative id lies before the pack.
    if (id < 0) {
        throw LibraryError("sound " + std::to_string(id) +
                           " in the library has a negative id, which Vexal never gives: the "
                           "library was written by another program");
    }
    const std::int64_t pack = id / kVectorsPerPack;
    const std::size_t place = static_cast<std::size_t>(id % kVectorsPerPack);
    auto pending = m_pending.find(pack);
    if (pending == m_pending.end()) {
        if (m_pending.size() >= kPendingPacks) {
            Flush();
        }
        PendingPack read{0, std::vector<std::uint8_t>(kVectorBytes * kVectorsPerPack)};
        m_readPack.Bind(1, pack);
        if (m_readPack.Step()) {
            read.present = m_readPack.Int(0);
            const std::span<const std::uint8_t> stored = m_readPack.Blob(1);
            std::copy_n(stored.begin(), std::min(stored.size(), read.vectors.size()),
                        read.vectors.begin());
        }
        m_readPack.Reset();
        pending = m_pending.emplace(pack, std::move(read)).first;
    }
    const std::vector<std::uint8_t> vector = ParameterVector(patch);
    std::copy(vector.begin(), vector.end(),
              pending->second.vectors.begin() + static_cast<std::ptrdiff_t>(place * kVectorBytes));
    pending->second.present |= std::int64_t{1} << place;

    m_insertBands.Bind(1, id);
    const std::array<std::int64_t, kVariantBands> bands = VariantBands(patch);
    for (int band = 0; band < kVariantBands; ++band) {
        m_insertBands.Bind(2 + band, bands[static_cast<std::size_t>(band)]);
    }
    m_insertBands.Run();

    const std::int64_t block = id >> kNameGramBlockShift;
    if (block != m_gramBlock) {
        m_gramBlock = block;
        m_gramsWritten.clear();
    }
    for (const std::int64_t gram : NameGrams(names.patch, names.upperTone, names.lowerTone)) {
        if (m_gramsWritten.insert(gram).second) {
            m_insertGram.Bind(1, gram).Bind(2, block).Run();
        }
    }
}

void SoundFeatureStore::Flush() {
    for (const auto& [pack, pending] : m_pending) {
        m_writePack.Bind(1, pack)
            .Bind(2, pending.present)
            .Bind(3, std::span<const std::uint8_t>(pending.vectors))
            .Run();
    }
    m_pending.clear();
}

void SoundFeatureStore::AddAll(SqliteConnection& connection) {
    SoundFeatureStore store(connection.Handle());
    SqliteStatement read(connection.Handle(), "SELECT id, data FROM sounds ORDER BY id");
    d50::PatchData patch{};
    while (read.Step()) {
        const std::span<const std::uint8_t> bytes = read.Blob(1);
        // A damaged sound says so when it is read; one of a negative id, which another program
        // wrote, has no features, so More Like This and Show Variants pass it over.
        if (bytes.size() != patch.size() || read.Int(0) < 0) {
            continue;
        }
        std::copy(bytes.begin(), bytes.end(), patch.begin());
        store.Add(read.Int(0), patch, NamesOf(patch));
    }
    store.Flush();
}
