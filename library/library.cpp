#include "library/library.h"

#include "library/library_schema.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <new>

namespace {

// The first source comes as one text, "slot position path" (an absent number as -1), from one
// lookup of the sound's sources beside the count's: a page of rows costs two index probes a row,
// never a query a row from the window.
constexpr const char* kRowColumns =
    "s.id, s.name, s.upper_tone, s.lower_tone, s.category, "
    "(SELECT COUNT(*) FROM sources WHERE sound_id = s.id), s.favourite, s.hidden, "
    "(SELECT IFNULL(x.slot, -1) || ' ' || IFNULL(x.position, -1) || ' ' || f.path FROM sources x "
    "JOIN files f ON f.id = x.file_id WHERE x.sound_id = s.id ORDER BY f.path, x.rowid LIMIT 1)";

// Reads the first-source text of kRowColumns into row; nothing for a sound without sources.
void ReadFirstSource(const std::string& text, SoundRow& row) {
    const std::size_t slotEnd = text.find(' ');
    const std::size_t positionEnd =
        slotEnd == std::string::npos ? std::string::npos : text.find(' ', slotEnd + 1);
    if (positionEnd == std::string::npos)
        return;
    const int slot = std::stoi(text.substr(0, slotEnd));
    const int position = std::stoi(text.substr(slotEnd + 1, positionEnd - slotEnd - 1));
    if (slot >= 0)
        row.firstSlot = slot;
    if (position >= 0)
        row.firstPosition = position;
    row.firstPath = text.substr(positionEnd + 1);
}

// Refuses what must not be written before the connection that writes exists.
std::string CheckedPath(const std::string& path) {
    CheckLibraryFile(path);
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    return path;
}

// The D50's name code holds letters, digits, blanks and '-' only, so a text with LIKE's wild
// cards in it can match no name. Refusing it here keeps LIKE free of an ESCAPE clause, which
// would stop SQLite from handing the pattern to the trigram index.
bool CanMatchAName(const std::string& text) {
    return text.find_first_of("%_") == std::string::npos;
}

// The trigram tokenizer indexes runs of three characters; a shorter text finds nothing in it.
constexpr std::size_t kTrigramLength = 3;

} // namespace

Library::Library(const std::string& path) try
    : m_path(path), m_connection(CheckedPath(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    m_connection.Execute("PRAGMA journal_mode = WAL");
    // Committed batches survive a killed program in WAL mode with NORMAL; only a power loss can
    // take the last ones, never the database's consistency.
    m_connection.Execute("PRAGMA synchronous = NORMAL");
    // The hash and variant indexes take sounds in random order: at hundreds of thousands of
    // sounds the default 2 MB of cache would read most index pages from disk again.
    m_connection.Execute("PRAGMA cache_size = -65536");
    MigrateLibrary(m_connection);
} catch (const LibraryError& error) {
    // A sentence of our own (a newer library, not a library) carries no words of SQLite's.
    if (error.SqliteMessage().empty())
        throw;
    throw LibraryError(LibraryProblemText(path, error), error.Code());
}

std::string Library::ProblemText(const std::exception& error) const {
    if (const auto* libraryError = dynamic_cast<const LibraryError*>(&error);
        libraryError != nullptr && !libraryError->SqliteMessage().empty())
        return LibraryProblemText(m_path, *libraryError);
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return "There is not enough memory for this.";
    return error.what();
}

std::string Library::DefaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Oakmere/Vexal/library.sqlite"))
        .toStdString();
}

std::vector<SoundRow> Library::Rows(SqliteStatement& statement) {
    std::vector<SoundRow> rows;
    while (statement.Step()) {
        SoundRow row{statement.Int(0),      statement.Text(1),    statement.Text(2),
                     statement.Text(3),     statement.Text(4),    statement.Int(5),
                     statement.Int(6) != 0, statement.Int(7) != 0};
        if (!statement.IsNull(8))
            ReadFirstSource(statement.Text(8), row);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<SoundRow> Library::Search(const SearchQuery& query) {
    if (!CanMatchAName(query.text))
        return {};
    // The trigram index answers a substring of three letters or more without reading every
    // name. A shorter text has to look at every name: it reads the index's own copy of them (its
    // content table) as a plain table, about three times faster than a scan through the
    // full-text module, and still without touching the sounds' bytes.
    // Rows come in the order they were added, so a query stops at its limit without sorting.
    const bool shortText = !query.text.empty() && query.text.size() < kTrigramLength;
    std::string sql = std::string("SELECT ") + kRowColumns + " FROM ";
    std::vector<std::string> texts;
    std::vector<std::int64_t> numbers;
    // Texts take ?1.., numbers ?101..: each filter names its own parameters, and no value is
    // ever part of the statement's text.
    const auto text = [&](std::string value) {
        texts.push_back(std::move(value));
        return "?" + std::to_string(texts.size());
    };
    const auto number = [&](std::int64_t value) {
        numbers.push_back(value);
        return "?" + std::to_string(100 + numbers.size());
    };
    std::vector<SearchFilter> filters = query.filters;
    // Without a text, the first trait filter drives: its index entries come in sound order, so
    // the first page is read without collecting every match. The other traits are looked up
    // for each row found; a subquery of a common trait would collect tens of thousands of ids
    // before the first row.
    const auto driver = query.text.empty() ? std::find_if(filters.begin(), filters.end(),
                                                          [](const SearchFilter& filter) {
                                                              return filter.key == FilterKey::Trait;
                                                          })
                                           : filters.end();
    std::string order;
    // The sound's id as the driving index has it, so a trait is looked up before the sound's
    // row is read.
    std::string id = "s.id";
    if (driver != filters.end()) {
        // CROSS JOIN keeps SQLite from scanning the sounds instead.
        sql += "sound_traits t CROSS JOIN sounds s ON s.id = t.sound_id WHERE t.kind = " +
               number(static_cast<std::int64_t>(driver->trait)) +
               " AND t.value = " + number(driver->number);
        order = "t.sound_id";
        id = order;
        filters.erase(driver);
    } else if (query.text.empty()) {
        sql += "sounds s WHERE 1";
        order = "s.id";
    } else {
        sql += shortText ? "name_index_content c JOIN sounds s ON s.id = c.id WHERE c.c0 LIKE "
                         : "name_index JOIN sounds s ON s.id = name_index.rowid WHERE "
                           "name_index.names LIKE ";
        sql += text("%" + query.text + "%");
        order = shortText ? "c.id" : "name_index.rowid";
        id = order;
    }
    if (!query.category.empty())
        filters.push_back({FilterKey::Category, TraitKind::Structure, 0, query.category});
    for (const SearchFilter& filter : filters) {
        switch (filter.key) {
        case FilterKey::Trait:
            sql += " AND EXISTS (SELECT 1 FROM sound_traits WHERE kind = " +
                   number(static_cast<std::int64_t>(filter.trait)) +
                   " AND value = " + number(filter.number) + " AND sound_id = " + id + ")";
            break;
        case FilterKey::Category:
            sql += " AND s.category = " + text(filter.text) + " COLLATE NOCASE";
            break;
        case FilterKey::Source:
            // The files first (a few thousand paths), then their sources by index.
            sql += " AND s.id IN (SELECT sound_id FROM sources WHERE file_id IN (SELECT id FROM "
                   "files WHERE instr(lower(path), lower(" +
                   text(filter.text) + ")) > 0))";
            break;
        case FilterKey::Upper:
        case FilterKey::Lower: {
            // The start of a name, whatever its case, as a range of the index on the tone
            // names: every character of the name code sorts below 0x7F. The ids come from the
            // index alone, so a common start does not read (and count the sources of) every
            // sound it finds before the first page is sorted out.
            const char* column = filter.key == FilterKey::Upper ? "upper_tone" : "lower_tone";
            sql += std::string(" AND s.id IN (SELECT id FROM sounds WHERE ") + column +
                   " >= " + text(filter.text) + " COLLATE NOCASE AND " + column + " < " +
                   text(filter.text + '\x7f') + " COLLATE NOCASE)";
            break;
        }
        }
    }
    if (!query.tag.empty())
        sql +=
            " AND EXISTS (SELECT 1 FROM tags WHERE sound_id = s.id AND tag = " + text(query.tag) +
            ")";
    if (query.favouritesOnly)
        sql += " AND s.favourite";
    if (!query.includeHidden)
        sql += " AND NOT s.hidden";
    // The index hands its rows out in rowid order already; naming s.id after a name index or a
    // trait would make SQLite collect and sort every match before the first row.
    sql += " ORDER BY " + order;
    sql += " LIMIT " + number(query.limit) + " OFFSET " + number(query.offset);
    SqliteStatement statement(m_connection.Handle(), sql);
    for (std::size_t i = 0; i < texts.size(); ++i)
        statement.Bind(static_cast<int>(i + 1), texts[i]);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        statement.Bind(static_cast<int>(101 + i), numbers[i]);
    return Rows(statement);
}

std::optional<SoundRow> Library::Sound(std::int64_t id) {
    SqliteStatement statement(m_connection.Handle(),
                              std::string("SELECT ") + kRowColumns + " FROM sounds s WHERE id = ?");
    statement.Bind(1, id);
    std::vector<SoundRow> rows = Rows(statement);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::optional<d50::PatchData> Library::SoundBytes(std::int64_t id) {
    SqliteStatement statement(m_connection.Handle(), "SELECT data FROM sounds WHERE id = ?");
    statement.Bind(1, id);
    if (!statement.Step())
        return std::nullopt;
    const std::span<const std::uint8_t> bytes = statement.Blob(0);
    d50::PatchData patch{};
    if (bytes.size() != patch.size())
        throw LibraryError("sound " + std::to_string(id) + " in the library is damaged");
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
        if (bytes.size() != source.bytes.size())
            throw LibraryError("sound " + std::to_string(id) + " in the library is damaged");
        std::copy(bytes.begin(), bytes.end(), source.bytes.begin());
        if (!statement.IsNull(1))
            source.slot = static_cast<int>(statement.Int(1));
        if (!statement.IsNull(2))
            source.position = static_cast<int>(statement.Int(2));
        sources.push_back(source);
    }
    return sources;
}

std::vector<SoundRow> Library::Variants(std::int64_t id) {
    SqliteStatement statement(m_connection.Handle(),
                              std::string("SELECT ") + kRowColumns +
                                  " FROM sounds s WHERE s.variant_key = (SELECT variant_key FROM "
                                  "sounds WHERE id = ?1) AND s.id <> ?1 ORDER BY s.id");
    statement.Bind(1, id);
    return Rows(statement);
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
    while (statement.Step())
        tags.push_back(statement.Text(0));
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
    while (statement.Step())
        rules.push_back({statement.Text(0), statement.Text(1)});
    return rules;
}

void Library::SetCategoryRules(const std::vector<CategoryRule>& rules) {
    SqliteTransaction transaction(m_connection);
    m_connection.Execute("DELETE FROM category_rules");
    SqliteStatement insert(m_connection.Handle(),
                           "INSERT INTO category_rules(word, category) VALUES(?, ?)");
    for (const CategoryRule& rule : rules)
        insert.Bind(1, rule.word).Bind(2, rule.category).Run();
    SqliteStatement read(m_connection.Handle(),
                         "SELECT id, name, upper_tone, lower_tone FROM sounds "
                         "WHERE category_by_user = 0");
    SqliteStatement update(m_connection.Handle(), "UPDATE sounds SET category = ? WHERE id = ?");
    while (read.Step())
        update.Bind(1, GuessCategory(rules, read.Text(1), read.Text(2), read.Text(3)))
            .Bind(2, read.Int(0))
            .Run();
    transaction.Commit();
}
