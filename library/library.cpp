#include "library/library.h"

#include "library/library_schema.h"
#include "library/library_sentence.h"
#include "library/sound_rows.h"
#include "library/sound_search.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <unordered_map>

namespace {

// Refuses what must not be written before the connection that writes exists.
std::string CheckedPath(const std::string& path) {
    CheckLibraryFile(path);
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    return path;
}

} // namespace

Library::Library(const std::string& path) try
    : m_path(path), m_connection(CheckedPath(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    m_connection.Execute("PRAGMA journal_mode = WAL");
    // Committed batches survive a killed program in WAL mode with NORMAL; only a power loss can
    // take the last ones, never the database's consistency.
    m_connection.Execute("PRAGMA synchronous = NORMAL");
    // A statement that fires a trigger keeps the pages it changes in a statement journal; in a
    // temporary file that made adding sounds, each of which moves the sort ranks' generation
    // on, take half as long again. In memory it costs a copy of a few pages a sound.
    m_connection.Execute("PRAGMA temp_store = MEMORY");
    // The hash and variant indexes take sounds in random order: at hundreds of thousands of
    // sounds the default 2 MB of cache would read most index pages from disk again.
    m_connection.Execute("PRAGMA cache_size = -65536");
    // More Like This reads a hundred megabytes of vectors at 320,000 sounds: mapped, they are
    // read in place instead of copied into the page cache a page at a time, which took most
    // of its time. SQLite caps the size at what it was built for.
    m_connection.Execute("PRAGMA mmap_size = 4294967296");
    // The log grows to the largest batch of an add, at 320,000 sounds a hundred megabytes and
    // more; kept at that size, it would lie beside the library as long as any window has it open.
    m_connection.Execute("PRAGMA journal_size_limit = 16777216");
    MigrateLibrary(m_connection);
} catch (const LibraryError& error) {
    // A sentence of our own (a newer library, not a library) carries no words of SQLite's.
    if (error.SqliteMessage().empty()) {
        throw;
    }
    throw LibraryError(UserSentence(path, error), error.Code());
}

std::string Library::DefaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Oakmere/Vexal/library.sqlite"))
        .toStdString();
}

void Library::ReadOnce() {
    m_connection.Execute("PRAGMA mmap_size = 0");
    // A page cache of the usual size is fresh memory too, a fault on every page: a few hundred
    // kilobytes, used again and again, cost none.
    m_connection.Execute("PRAGMA cache_size = 64");
}

SqliteConnection* Library::ReadConnection(std::size_t which) {
    if (!m_readersTried.at(which)) {
        m_readersTried[which] = true;
        if (!m_path.empty() && m_path != ":memory:" && !m_path.starts_with("file:")) {
            try {
                auto reader = std::make_unique<SqliteConnection>(m_path, SQLITE_OPEN_READONLY);
                for (const char* pragma : {"mmap_size", "cache_size"}) {
                    const std::string name = std::string("PRAGMA ") + pragma;
                    reader->Execute(name + " = " + std::to_string(m_connection.QueryInt(name)));
                }
                reader->QueryInt("SELECT COUNT(*) FROM (SELECT 1 FROM sounds LIMIT 1)");
                m_readers[which] = std::move(reader);
            } catch (const LibraryError&) {
                // Whoever asked does the work on this connection instead.
            }
        }
    }
    return m_readers[which].get();
}

std::vector<SoundRow> Library::Search(const SearchQuery& query) {
    return SearchSounds(m_connection, m_sortRanks, query);
}

std::int64_t Library::Count(const SearchQuery& query) {
    return CountSounds(m_connection, m_sortRanks, query);
}

void Library::Interrupt() {
    sqlite3_interrupt(m_connection.Handle());
}

void Library::RefreshSortOrders() {
    m_sortRanks.RefreshStored(m_connection);
}

std::optional<SoundRow> Library::Sound(std::int64_t id) {
    SqliteStatement statement(m_connection.Handle(), std::string("SELECT ") + kSoundRowColumns +
                                                         " FROM sounds s WHERE id = ?");
    statement.Bind(1, id);
    std::vector<SoundRow> rows = ReadSoundRows(statement);
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.front();
}

std::vector<SoundRow> Library::Sounds(std::span<const std::int64_t> ids) {
    // A query of its own a sound cost its parsing each time: a hundred of them took a quarter
    // of More Like This.
    if (ids.empty()) {
        return {};
    }
    std::string sql = std::string("SELECT ") + kSoundRowColumns + " FROM sounds s WHERE id IN (";
    for (std::size_t n = 0; n < ids.size(); ++n) {
        sql += (n == 0 ? "?" : ", ?") + std::to_string(n + 1);
    }
    sql += ")";
    SqliteStatement statement(m_connection.Handle(), sql);
    for (std::size_t n = 0; n < ids.size(); ++n) {
        statement.Bind(static_cast<int>(n + 1), ids[n]);
    }
    std::vector<SoundRow> found = ReadSoundRows(statement);
    std::unordered_map<std::int64_t, std::size_t> at;
    for (std::size_t n = 0; n < found.size(); ++n) {
        at.emplace(found[n].id, n);
    }
    std::vector<SoundRow> rows;
    rows.reserve(found.size());
    for (const std::int64_t id : ids) {
        if (const auto place = at.find(id); place != at.end()) {
            rows.push_back(found[place->second]);
        }
    }
    return rows;
}

std::optional<d50::PatchData> Library::SoundBytes(std::int64_t id) {
    SqliteStatement statement(m_connection.Handle(), "SELECT data FROM sounds WHERE id = ?");
    statement.Bind(1, id);
    if (!statement.Step()) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> bytes = statement.Blob(0);
    d50::PatchData patch{};
    if (bytes.size() != patch.size()) {
        throw LibraryError("sound " + std::to_string(id) + " in the library is damaged");
    }
    std::copy(bytes.begin(), bytes.end(), patch.begin());
    return patch;
}

std::vector<SoundSource> Library::Sources(std::int64_t id) {
    SqliteStatement statement(m_connection.Handle(),
                              "SELECT f.path, x.slot, x.position, COALESCE(x.data, s.data) FROM "
                              "sources x JOIN files f ON f.id = x.file_id JOIN sounds s ON s.id "
                              "= x.sound_id WHERE x.sound_id = ? ORDER BY f.path, x.rowid");
    statement.Bind(1, id);
    std::vector<SoundSource> sources;
    while (statement.Step()) {
        SoundSource source{statement.Text(0), {}, std::nullopt, std::nullopt};
        const std::span<const std::uint8_t> bytes = statement.Blob(3);
        if (bytes.size() != source.bytes.size()) {
            throw LibraryError("sound " + std::to_string(id) + " in the library is damaged");
        }
        std::copy(bytes.begin(), bytes.end(), source.bytes.begin());
        if (!statement.IsNull(1)) {
            source.slot = static_cast<int>(statement.Int(1));
        }
        if (!statement.IsNull(2)) {
            source.position = static_cast<int>(statement.Int(2));
        }
        sources.push_back(source);
    }
    return sources;
}

std::vector<SoundRow> Library::Variants(std::int64_t id) {
    SqliteStatement statement(m_connection.Handle(),
                              std::string("SELECT ") + kSoundRowColumns +
                                  " FROM sounds s WHERE s.variant_key = (SELECT variant_key FROM "
                                  "sounds WHERE id = ?1) AND s.id <> ?1 ORDER BY s.id");
    statement.Bind(1, id);
    return ReadSoundRows(statement);
}

LibraryStats Library::Stats() {
    LibraryStats stats;
    stats.files = m_connection.QueryInt("SELECT COUNT(*) FROM files WHERE status IN (0, 1)");
    stats.patches = m_connection.QueryInt("SELECT COUNT(*) FROM sources");
    stats.unique = m_connection.QueryInt("SELECT COUNT(*) FROM sounds");
    stats.variants = m_connection.QueryInt(
        "SELECT COALESCE(SUM(n), 0) FROM (SELECT COUNT(*) AS n FROM sounds GROUP BY variant_key "
        "HAVING n > 1)");
    stats.damaged = m_connection.QueryInt("SELECT COUNT(*) FROM files WHERE status = 1");
    return stats;
}

void Library::SetFavourite(std::int64_t id, bool favourite) {
    SqliteStatement(m_connection.Handle(), "UPDATE sounds SET favourite = ? WHERE id = ?")
        .Bind(1, std::int64_t{favourite})
        .Bind(2, id)
        .Run();
}

void Library::SetHidden(std::int64_t id, bool hidden) {
    SqliteStatement(m_connection.Handle(), "UPDATE sounds SET hidden = ? WHERE id = ?")
        .Bind(1, std::int64_t{hidden})
        .Bind(2, id)
        .Run();
}

void Library::AddTag(std::int64_t id, const std::string& tag) {
    SqliteStatement(m_connection.Handle(),
                    "INSERT OR IGNORE INTO tags(sound_id, tag) SELECT id, ?2 FROM sounds "
                    "WHERE id = ?1")
        .Bind(1, id)
        .Bind(2, tag)
        .Run();
}

void Library::RemoveTag(std::int64_t id, const std::string& tag) {
    SqliteStatement(m_connection.Handle(), "DELETE FROM tags WHERE sound_id = ? AND tag = ?")
        .Bind(1, id)
        .Bind(2, tag)
        .Run();
}

std::vector<std::string> Library::Tags(std::int64_t id) {
    SqliteStatement statement(m_connection.Handle(),
                              "SELECT tag FROM tags WHERE sound_id = ? ORDER BY tag");
    statement.Bind(1, id);
    std::vector<std::string> tags;
    while (statement.Step()) {
        tags.push_back(statement.Text(0));
    }
    return tags;
}

void Library::SetCategory(std::int64_t id, const std::string& category) {
    SqliteStatement(m_connection.Handle(),
                    "UPDATE sounds SET category = ?, category_by_user = 1 WHERE id = ?")
        .Bind(1, category)
        .Bind(2, id)
        .Run();
}

std::vector<CategoryRule> Library::CategoryRules() {
    SqliteStatement statement(m_connection.Handle(),
                              "SELECT word, category FROM category_rules ORDER BY position");
    std::vector<CategoryRule> rules;
    while (statement.Step()) {
        rules.push_back({statement.Text(0), statement.Text(1)});
    }
    return rules;
}

void Library::SetCategoryRules(const std::vector<CategoryRule>& rules) {
    SqliteTransaction transaction(m_connection);
    m_connection.Execute("DELETE FROM category_rules");
    SqliteStatement insert(m_connection.Handle(),
                           "INSERT INTO category_rules(word, category) VALUES(?, ?)");
    for (const CategoryRule& rule : rules) {
        insert.Bind(1, rule.word).Bind(2, rule.category).Run();
    }
    SqliteStatement read(m_connection.Handle(),
                         "SELECT id, name, upper_tone, lower_tone FROM sounds "
                         "WHERE category_by_user = 0");
    SqliteStatement update(m_connection.Handle(), "UPDATE sounds SET category = ? WHERE id = ?");
    while (read.Step()) {
        update.Bind(1, GuessCategory(rules, read.Text(1), read.Text(2), read.Text(3)))
            .Bind(2, read.Int(0))
            .Run();
    }
    transaction.Commit();
}
