/*
 * Supplies the library tests with what they run against: patches with chosen names, files written
 * under a test's own directory, and one library opened on first use. A test usually builds
 * patches, writes them out as a file, adds that to the library and compares the names or ids it
 * gets back. The schema helper stands apart: it returns SQL text and runs nothing itself.
 */
#include "tests/library/library_fixture.h"

#include "library/library_schema.h"

#include <filesystem>
#include <fstream>
#include <map>

d50::PatchData NamedPatch(const std::string& name, const std::string& upper,
                          const std::string& lower) {
    // One generator serves every call in the process, so a test should set any byte its result
    // depends on, as the filter tests do.
    static RandomGenerator generator;
    return RandomNamedPatch(generator, name, upper, lower);
}

// Order and duplicates are kept, so comparing with a list of names checks the order of the rows as
// well.
std::vector<std::string> Names(const std::vector<SoundRow>& rows) {
    std::vector<std::string> names;
    for (const SoundRow& row : rows) {
        names.push_back(row.name);
    }
    return names;
}

// Each entry undoes one version and expects the schema exactly as that version left it. Entry 9,
// for instance, puts back the sort_generation_change trigger that entry 7 then drops and replaces,
// and entry 5 drops for good.
std::string SchemaBackTo(int version) {
    // What each version added, by the version it made.
    static const std::map<int, std::string> kAdded = {
        {2, "DROP TABLE sound_traits; DROP INDEX sounds_by_upper_tone; DROP INDEX "
            "sounds_by_lower_tone; ALTER TABLE sources DROP COLUMN data;"},
        {3, "DROP TABLE snapshots; DROP TABLE snapshot_blank_slots;"},
        {4, "DROP TRIGGER sound_features_go; DROP TABLE sound_vector_packs; DROP TABLE "
            "sound_bands; DROP TABLE name_grams; DROP INDEX sounds_by_name; DROP INDEX "
            "sounds_hidden;"},
        {5, "DROP TRIGGER sort_generation_add; DROP TRIGGER sort_generation_go; DROP TRIGGER "
            "sort_generation_change; DROP TABLE sort_ranks; DROP TABLE sort_generation;"},
        {6, "ALTER TABLE snapshots DROP COLUMN image;"},
        {7, "DROP TABLE sort_changes; DROP TRIGGER sort_generation_go; DROP TRIGGER "
            "sort_generation_change; CREATE TRIGGER sort_generation_go AFTER DELETE ON sounds "
            "BEGIN UPDATE sort_generation SET generation = generation + 1; END; CREATE TRIGGER "
            "sort_generation_change AFTER UPDATE OF id, name, upper_tone, lower_tone, category "
            "ON sounds BEGIN UPDATE sort_generation SET generation = generation + 1; END;"},
        {8, "DROP TRIGGER sound_bands_shared; DROP TABLE shared_bands;"},
        {9, "DROP TRIGGER catalogue_sound_go; DROP TABLE list_entries; DROP TABLE sound_lists; "
            "DROP TABLE user_categories; DROP INDEX tags_by_tag; DROP TABLE sound_notes; DROP "
            "INDEX sounds_by_rating; ALTER TABLE sounds DROP COLUMN rating; DROP TRIGGER "
            "sort_generation_change; CREATE TRIGGER sort_generation_change AFTER UPDATE OF id, "
            "name, upper_tone, lower_tone, category ON sounds BEGIN UPDATE sort_generation SET "
            "generation = generation + 1; INSERT INTO sort_changes SELECT generation, new.id FROM "
            "sort_generation WHERE new.id = old.id AND EXISTS (SELECT 1 FROM sort_ranks); DELETE "
            "FROM sort_changes WHERE generation <= (SELECT generation - 256 FROM "
            "sort_generation); END;"},
        {10, "DROP TABLE sound_previews; DROP TABLE sound_preview_audio; DROP TABLE "
             "preview_generation;"},
        {11, "DROP INDEX sounds_by_category_names;"},
        {12, "DROP TABLE sound_preview_points; DROP TABLE preview_points_made;"},
    };
    std::string sql;
    // Newest first: from 12 back to 10 this takes entries 12 and 11, then stamps 10. A version
    // without an entry makes at() throw, so a new schema version needs its own entry here.
    for (int later = kLibrarySchemaVersion; later > version; --later) {
        sql += kAdded.at(later) + "\n";
    }
    return sql + "PRAGMA user_version = " + std::to_string(version) + ";";
}

// A fatal failure here makes GoogleTest skip the test body.
void LibraryTest::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
}

// Bytes, not a QString: a test may name a file in bytes that are no UTF-8.
std::string LibraryTest::Path(const std::string& name) const {
    // Does nothing when the directory exists. Folders inside the name are not made.
    std::filesystem::create_directories(Files());
    return Files() + "/" + name;
}

std::string LibraryTest::Write(const std::string& name,
                               const std::vector<std::uint8_t>& bytes) const {
    const std::string path = Path(name);
    // Binary mode keeps bytes equal to a line feed unchanged on Windows; an earlier file of the
    // same name is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << path;
    return path;
}

// Opening waits for the first call, so a test can put files or a database in place beforehand.
Library& LibraryTest::Db() {
    if (!m_library) {
        m_library = std::make_unique<Library>(DbPath());
    }
    return *m_library;
}

// The search also matches parts of names and tone names, so only rows whose whole name is equal
// are kept: "Pad" would find "Warm Pad" and then drop it. Hidden sounds count too.
std::int64_t LibraryTest::IdOf(const std::string& name) {
    SearchQuery query;
    query.text = name;
    query.includeHidden = true;
    std::vector<SoundRow> rows = Db().Search(query);
    std::erase_if(rows, [&](const SoundRow& row) { return row.name != name; });
    // Not fatal: with no match the test is marked failed and goes on with -1, with several it goes
    // on with the first.
    EXPECT_EQ(rows.size(), 1u) << name;
    return rows.empty() ? -1 : rows.front().id;
}
