#include "library/library_schema.h"

#include "library/category_rules.h"
#include "library/library_sentence.h"
#include "library/sound_feature_store.h"
#include "library/sound_rekey.h"

#include <array>
#include <filesystem>

namespace {

// kMigrations[n] takes a database from version n to n + 1. A released step is never edited:
// a change of the tables is a new step at the end.
constexpr std::array<const char*, kLibrarySchemaVersion> kMigrations = {
    R"sql(
CREATE TABLE sounds(
    id INTEGER PRIMARY KEY,
    hash INTEGER NOT NULL,
    variant_key INTEGER NOT NULL,
    data BLOB NOT NULL,
    name TEXT NOT NULL,
    upper_tone TEXT NOT NULL,
    lower_tone TEXT NOT NULL,
    category TEXT NOT NULL DEFAULT '',
    category_by_user INTEGER NOT NULL DEFAULT 0,
    favourite INTEGER NOT NULL DEFAULT 0,
    hidden INTEGER NOT NULL DEFAULT 0);
CREATE INDEX sounds_by_hash ON sounds(hash);
CREATE INDEX sounds_by_variant ON sounds(variant_key);
CREATE INDEX sounds_by_category ON sounds(category);
CREATE TABLE files(
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL UNIQUE,
    size INTEGER NOT NULL,
    mtime INTEGER NOT NULL,
    status INTEGER NOT NULL,
    patches INTEGER NOT NULL,
    problem TEXT NOT NULL DEFAULT '');
CREATE TABLE sources(
    sound_id INTEGER NOT NULL REFERENCES sounds(id),
    file_id INTEGER NOT NULL REFERENCES files(id),
    slot INTEGER,
    position INTEGER);
CREATE INDEX sources_by_sound ON sources(sound_id);
CREATE INDEX sources_by_file ON sources(file_id);
CREATE TABLE tags(
    sound_id INTEGER NOT NULL REFERENCES sounds(id),
    tag TEXT NOT NULL,
    PRIMARY KEY(sound_id, tag)) WITHOUT ROWID;
CREATE TABLE category_rules(
    position INTEGER PRIMARY KEY,
    word TEXT NOT NULL,
    category TEXT NOT NULL);
CREATE VIRTUAL TABLE name_index USING fts5(names, tokenize = 'trigram');
)sql",
    // What the search filters ask, kept as index entries; each source's own bytes where they
    // differ from its sound's in the bytes the D50 ignores. The sounds are keyed again on the
    // used bytes alone (see RekeySounds).
    R"sql(
CREATE TABLE sound_traits(
    kind INTEGER NOT NULL,
    value INTEGER NOT NULL,
    sound_id INTEGER NOT NULL REFERENCES sounds(id),
    PRIMARY KEY(kind, value, sound_id)) WITHOUT ROWID;
CREATE INDEX sound_traits_by_sound ON sound_traits(sound_id);
ALTER TABLE sources ADD COLUMN data BLOB;
CREATE INDEX sounds_by_upper_tone ON sounds(upper_tone COLLATE NOCASE);
CREATE INDEX sounds_by_lower_tone ON sounds(lower_tone COLLATE NOCASE);
)sql",
    // The states of the instrument a Download or Get Patch kept: which sources they are and when
    // they arrived, and the bytes of the slots a source leaves out (empty ones), so a memory
    // opens again as the very bank it was.
    R"sql(
CREATE TABLE snapshots(
    file_id INTEGER PRIMARY KEY REFERENCES files(id),
    kind INTEGER NOT NULL,
    taken INTEGER NOT NULL);
CREATE INDEX snapshots_by_taken ON snapshots(kind, taken);
CREATE TABLE snapshot_blank_slots(
    file_id INTEGER NOT NULL REFERENCES files(id),
    slot INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY(file_id, slot)) WITHOUT ROWID;
)sql",
    // What More Like This, Show Variants and short searches read instead of every sound's bytes
    // (see SoundFeatureStore), the sort orders of the table's columns, and the hidden sounds
    // by themselves, so that leaving them out reads only them. A pack holds the vectors of
    // kVectorsPerPack sounds by id (12: as many as fill a page without spilling into overflow
    // pages), each marked present by a bit, so a sound that goes clears its bit here.
    R"sql(
CREATE TABLE sound_vector_packs(
    pack INTEGER PRIMARY KEY,
    present INTEGER NOT NULL,
    vectors BLOB NOT NULL);
CREATE TABLE sound_bands(
    id INTEGER PRIMARY KEY,
    band0 INTEGER NOT NULL,
    band1 INTEGER NOT NULL,
    band2 INTEGER NOT NULL,
    band3 INTEGER NOT NULL);
CREATE INDEX sound_bands_by_band0 ON sound_bands(band0);
CREATE INDEX sound_bands_by_band1 ON sound_bands(band1);
CREATE INDEX sound_bands_by_band2 ON sound_bands(band2);
CREATE INDEX sound_bands_by_band3 ON sound_bands(band3);
CREATE TRIGGER sound_features_go AFTER DELETE ON sounds BEGIN
    DELETE FROM sound_bands WHERE id = old.id;
    UPDATE sound_vector_packs SET present = present & ~(1 << (old.id % 12))
        WHERE pack = old.id / 12;
END;
CREATE TABLE name_grams(
    gram INTEGER NOT NULL,
    block INTEGER NOT NULL,
    PRIMARY KEY(gram, block)) WITHOUT ROWID;
CREATE INDEX sounds_by_name ON sounds(name COLLATE NOCASE);
CREATE INDEX sounds_hidden ON sounds(id) WHERE hidden;
)sql",
    // Every sound's place in the order of each sortable column (see SortRanks), kept for the
    // generation of the sounds it was built from. Triggers move the generation on with every
    // change that can move a sound in an order, so no path that writes the sounds can leave
    // stale ranks looking current.
    R"sql(
CREATE TABLE sort_ranks(
    sort_column INTEGER PRIMARY KEY,
    generation INTEGER NOT NULL,
    ranks BLOB NOT NULL);
CREATE TABLE sort_generation(generation INTEGER NOT NULL);
INSERT INTO sort_generation VALUES(0);
CREATE TRIGGER sort_generation_add AFTER INSERT ON sounds BEGIN
    UPDATE sort_generation SET generation = generation + 1;
END;
CREATE TRIGGER sort_generation_go AFTER DELETE ON sounds BEGIN
    UPDATE sort_generation SET generation = generation + 1;
END;
CREATE TRIGGER sort_generation_change
    AFTER UPDATE OF id, name, upper_tone, lower_tone, category ON sounds BEGIN
    UPDATE sort_generation SET generation = generation + 1;
END;
)sql",
    // A memory's whole image as it arrived, the reverb part after its 64 slots included, so that
    // it opens as the very bank the D50 held and an Upload gives the D50 its own reverb types
    // 17-32 back. Memories kept before, and patches, have none.
    R"sql(
ALTER TABLE snapshots ADD COLUMN image BLOB;
)sql",
    // The sound each move of the generation changed or removed, while an order is stored, so
    // that a search brings an order of a few changes before up to date instead of building it
    // again (see SortRanks). The last 256 are kept; an added sound is not noted, and the gap it
    // leaves has the orders built anew, as after an add they are anyway.
    R"sql(
CREATE TABLE sort_changes(
    generation INTEGER PRIMARY KEY,
    sound_id INTEGER NOT NULL);
DROP TRIGGER sort_generation_go;
DROP TRIGGER sort_generation_change;
CREATE TRIGGER sort_generation_go AFTER DELETE ON sounds BEGIN
    UPDATE sort_generation SET generation = generation + 1;
    INSERT INTO sort_changes SELECT generation, old.id FROM sort_generation
        WHERE EXISTS (SELECT 1 FROM sort_ranks);
    DELETE FROM sort_changes WHERE generation <= (SELECT generation - 256 FROM sort_generation);
END;
CREATE TRIGGER sort_generation_change
    AFTER UPDATE OF id, name, upper_tone, lower_tone, category ON sounds BEGIN
    UPDATE sort_generation SET generation = generation + 1;
    INSERT INTO sort_changes SELECT generation, new.id FROM sort_generation
        WHERE new.id = old.id AND EXISTS (SELECT 1 FROM sort_ranks);
    DELETE FROM sort_changes WHERE generation <= (SELECT generation - 256 FROM sort_generation);
END;
)sql",
    // The band values more than one sound has, noted as a sound's bands are written, so that Show
    // Variants looks up the few sounds that share one instead of counting every value of every
    // band. A value whose other sounds went stays noted: its bucket of one sound compares none.
    R"sql(
CREATE TABLE shared_bands(
    band INTEGER NOT NULL,
    value INTEGER NOT NULL,
    PRIMARY KEY(band, value)) WITHOUT ROWID;
CREATE TRIGGER sound_bands_shared AFTER INSERT ON sound_bands BEGIN
    INSERT OR IGNORE INTO shared_bands SELECT 0, new.band0 FROM sound_bands
        WHERE band0 = new.band0 AND id <> new.id LIMIT 1;
    INSERT OR IGNORE INTO shared_bands SELECT 1, new.band1 FROM sound_bands
        WHERE band1 = new.band1 AND id <> new.id LIMIT 1;
    INSERT OR IGNORE INTO shared_bands SELECT 2, new.band2 FROM sound_bands
        WHERE band2 = new.band2 AND id <> new.id LIMIT 1;
    INSERT OR IGNORE INTO shared_bands SELECT 3, new.band3 FROM sound_bands
        WHERE band3 = new.band3 AND id <> new.id LIMIT 1;
END;
INSERT INTO shared_bands SELECT 0, band0 FROM sound_bands GROUP BY band0 HAVING COUNT(*) > 1;
INSERT INTO shared_bands SELECT 1, band1 FROM sound_bands GROUP BY band1 HAVING COUNT(*) > 1;
INSERT INTO shared_bands SELECT 2, band2 FROM sound_bands GROUP BY band2 HAVING COUNT(*) > 1;
INSERT INTO shared_bands SELECT 3, band3 FROM sound_bands GROUP BY band3 HAVING COUNT(*) > 1;
)sql",
    // What the musician says of a sound: a rating (0: none), a note, whose words the name index
    // holds too so the plain search finds them, the categories of their own list, and named
    // lists of sounds in their order. A rating moves a sound in an order as a name does.
    R"sql(
ALTER TABLE sounds ADD COLUMN rating INTEGER NOT NULL DEFAULT 0;
CREATE INDEX sounds_by_rating ON sounds(rating);
CREATE TABLE sound_notes(
    sound_id INTEGER PRIMARY KEY REFERENCES sounds(id),
    note TEXT NOT NULL);
CREATE INDEX tags_by_tag ON tags(tag COLLATE NOCASE, sound_id);
CREATE TABLE user_categories(
    name TEXT PRIMARY KEY COLLATE NOCASE) WITHOUT ROWID;
CREATE TABLE sound_lists(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE);
CREATE TABLE list_entries(
    list_id INTEGER NOT NULL REFERENCES sound_lists(id),
    position INTEGER NOT NULL,
    sound_id INTEGER NOT NULL REFERENCES sounds(id),
    PRIMARY KEY(list_id, position)) WITHOUT ROWID;
CREATE INDEX list_entries_by_sound ON list_entries(sound_id, list_id);
CREATE TRIGGER catalogue_sound_go AFTER DELETE ON sounds BEGIN
    DELETE FROM sound_notes WHERE sound_id = old.id;
    DELETE FROM list_entries WHERE sound_id = old.id;
END;
DROP TRIGGER sort_generation_change;
CREATE TRIGGER sort_generation_change
    AFTER UPDATE OF id, name, upper_tone, lower_tone, category, rating ON sounds BEGIN
    UPDATE sort_generation SET generation = generation + 1;
    INSERT INTO sort_changes SELECT generation, new.id FROM sort_generation
        WHERE new.id = old.id AND EXISTS (SELECT 1 FROM sort_ranks);
    DELETE FROM sort_changes WHERE generation <= (SELECT generation - 256 FROM sort_generation);
END;
)sql",
    // The audio preview recorded of each sound and what was measured of it (see SoundPreviews),
    // by the sound's variant key: sounds that differ only in their names share one. The audio
    // has a table of its own, so that a filter or Sounds Like This reads rows of a few numbers,
    // not pages of audio. Features are whole numbers: peak 1/10000 of full scale, loudness
    // 1/100 LUFS, brightness Hz, attack and decay ms, sustain percent, noisiness per mille,
    // pitch cents of a MIDI key (-1: none). A silent take keeps no audio, only its flag.
    // The generation moves on with every change of the previews, so that Sounds Like This
    // knows when the features it holds in memory are stale.
    R"sql(
CREATE TABLE sound_previews(
    variant_key INTEGER PRIMARY KEY,
    flags INTEGER NOT NULL,
    peak INTEGER NOT NULL,
    loudness INTEGER NOT NULL,
    brightness INTEGER NOT NULL,
    attack INTEGER NOT NULL,
    decay INTEGER NOT NULL,
    sustain INTEGER NOT NULL,
    noisiness INTEGER NOT NULL,
    pitch INTEGER NOT NULL);
CREATE INDEX sound_previews_by_loudness ON sound_previews(loudness);
CREATE INDEX sound_previews_by_brightness ON sound_previews(brightness);
CREATE INDEX sound_previews_by_attack ON sound_previews(attack);
CREATE INDEX sound_previews_by_decay ON sound_previews(decay);
CREATE INDEX sound_previews_by_sustain ON sound_previews(sustain);
CREATE INDEX sound_previews_by_noisiness ON sound_previews(noisiness);
CREATE INDEX sound_previews_by_pitch ON sound_previews(pitch);
CREATE TABLE sound_preview_audio(
    variant_key INTEGER PRIMARY KEY,
    audio BLOB NOT NULL);
CREATE TABLE preview_generation(generation INTEGER NOT NULL);
INSERT INTO preview_generation VALUES(0);
CREATE TRIGGER preview_generation_add AFTER INSERT ON sound_previews BEGIN
    UPDATE preview_generation SET generation = generation + 1;
END;
CREATE TRIGGER preview_generation_change AFTER UPDATE ON sound_previews BEGIN
    UPDATE preview_generation SET generation = generation + 1;
END;
CREATE TRIGGER preview_generation_go AFTER DELETE ON sound_previews BEGIN
    UPDATE preview_generation SET generation = generation + 1;
END;
)sql",
    // Each category's sounds in id order with their three names: a search of a text within a
    // category tests the names there without reading a row of each sound, and hands a page out
    // in id order without sorting.
    R"sql(
CREATE INDEX sounds_by_category_names ON sounds(category, id, name, upper_tone, lower_tone);
)sql",
    // What Sounds Like This compares of each preview, packed (see preview_points.h), and the
    // preview generation the packs are a copy of: -1, none yet, so the first read makes them.
    R"sql(
CREATE TABLE sound_preview_points(
    pack INTEGER PRIMARY KEY,
    keys BLOB NOT NULL,
    points BLOB NOT NULL);
CREATE TABLE preview_points_made(generation INTEGER NOT NULL, layout INTEGER NOT NULL);
INSERT INTO preview_points_made VALUES(-1, 0);
)sql",
};

// The steps that change what is kept of each sound, run after the SQL of the same step.
constexpr std::int64_t kRekeyStep = 1;
constexpr std::int64_t kFeaturesStep = 3;

std::string NewerText(const std::string& path, std::int64_t version) {
    return "The library " + path + " was written by a newer version of Vexal (schema " +
           std::to_string(version) + "; this version reads up to " +
           std::to_string(kLibrarySchemaVersion) + "). It is left as it is.";
}

} // namespace

void CheckLibraryFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return;
    }
    SqliteConnection reader(path, SQLITE_OPEN_READONLY);
    std::int64_t version = 0;
    std::int64_t applicationId = 0;
    std::int64_t tables = 0;
    try {
        version = reader.QueryInt("PRAGMA user_version");
        applicationId = reader.QueryInt("PRAGMA application_id");
        tables = reader.QueryInt("SELECT COUNT(*) FROM sqlite_master");
    } catch (const LibraryError& error) {
        throw LibraryError(UserSentence(path, error), error.Code());
    }
    if (tables > 0 && applicationId != kLibraryApplicationId) {
        throw LibraryError("The file " + path + " is not a Vexal library.");
    }
    if (version > kLibrarySchemaVersion) {
        throw LibraryError(NewerText(path, version));
    }
}

void MigrateLibrary(SqliteConnection& connection) {
    // A library already up to date is opened without the write lock, so a search does not
    // wait for the batch another program is writing.
    if (connection.QueryInt("PRAGMA user_version") == kLibrarySchemaVersion) {
        return;
    }
    SqliteTransaction transaction(connection);
    const std::int64_t version = connection.QueryInt("PRAGMA user_version");
    // Checked again under the write lock: another program may have migrated it meanwhile.
    if (version > kLibrarySchemaVersion) {
        throw LibraryError(NewerText(sqlite3_db_filename(connection.Handle(), "main"), version));
    }
    for (std::int64_t step = version; step < kLibrarySchemaVersion; ++step) {
        connection.Execute(kMigrations[static_cast<std::size_t>(step)]);
        if (step == kRekeyStep) {
            RekeySounds(connection);
        }
        if (step == kFeaturesStep) {
            SoundFeatureStore::AddAll(connection);
        }
    }
    if (version == 0) {
        SqliteStatement insert(connection.Handle(),
                               "INSERT INTO category_rules(word, category) VALUES(?, ?)");
        for (const CategoryRule& rule : DefaultCategoryRules()) {
            insert.Bind(1, rule.word).Bind(2, rule.category).Run();
        }
    }
    if (version < kLibrarySchemaVersion) {
        connection.Execute("PRAGMA application_id = " + std::to_string(kLibraryApplicationId));
        connection.Execute("PRAGMA user_version = " + std::to_string(kLibrarySchemaVersion));
    }
    transaction.Commit();
}
