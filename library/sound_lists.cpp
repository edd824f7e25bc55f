/*
 * Keeps the names of lists in sound_lists and their sounds, with positions, in list_entries.
 * Create, Append, RemoveSounds and SetOrder all end in WriteOrder, which deletes a list's entries
 * and writes them anew, so an edit reads the ids, changes them in memory and writes them back.
 * Each change opens its write scope before it checks or reads and commits last, so an exception on
 * the way skips the commit.
 */
#include "library/sound_lists.h"

#include "library/sound_catalogue.h"
#include "library/sound_rows.h"

#include <algorithm>
#include <set>

SoundLists::SoundLists(Library& library) : m_connection(library.Connection()) {}

std::vector<SoundList> SoundLists::All() {
    // Counted by a subquery rather than a join, so a list without entries still comes back, with 0
    // sounds.
    SqliteStatement statement(m_connection.Handle(),
                              "SELECT l.id, l.name, (SELECT COUNT(*) FROM list_entries WHERE "
                              "list_id = l.id) FROM sound_lists l ORDER BY l.name COLLATE NOCASE");
    std::vector<SoundList> lists;
    while (statement.Step()) {
        lists.push_back({statement.Int(0), statement.Text(1), statement.Int(2)});
    }
    return lists;
}

std::optional<SoundList> SoundLists::Named(const std::string& name) {
    for (SoundList& list : All()) {
        // The name sought goes through TrimmedLabel, as names do before they are stored, so both
        // sides compare in the same form. sqlite3_stricmp folds the case of ASCII letters only.
        if (sqlite3_stricmp(list.name.c_str(), TrimmedLabel(name).c_str()) == 0) {
            return std::move(list);
        }
    }
    return std::nullopt;
}

// Expects a trimmed name, as it tests only for an empty one. except is the list being renamed,
// which may keep its own name; Create passes 0, as SQLite numbers new rows from 1.
void SoundLists::CheckName(const std::string& name, std::int64_t except) {
    if (name.empty()) {
        throw LibraryError("A list needs a name.");
    }
    SqliteStatement taken(m_connection.Handle(),
                          "SELECT 1 FROM sound_lists WHERE name = ? AND id <> ?");
    taken.Bind(1, name).Bind(2, except);
    if (taken.Step()) {
        throw LibraryError("There is a list named \"" + name + "\" already.");
    }
}

std::int64_t SoundLists::Create(const std::string& name, const std::vector<std::int64_t>& ids) {
    const std::string trimmed = TrimmedLabel(name);
    SqliteWriteScope transaction(m_connection);
    CheckName(trimmed, 0);
    SqliteStatement(m_connection.Handle(), "INSERT INTO sound_lists(name) VALUES(?)")
        .Bind(1, trimmed)
        .Run();
    // Read before WriteOrder, whose own inserts can replace the connection's last row id.
    const std::int64_t list = sqlite3_last_insert_rowid(m_connection.Handle());
    WriteOrder(list, ids);
    transaction.Commit();
    return list;
}

void SoundLists::Rename(std::int64_t list, const std::string& name) {
    const std::string trimmed = TrimmedLabel(name);
    SqliteWriteScope transaction(m_connection);
    CheckName(trimmed, list);
    // An id no list has changes no row and raises no error.
    SqliteStatement(m_connection.Handle(), "UPDATE sound_lists SET name = ? WHERE id = ?")
        .Bind(1, trimmed)
        .Bind(2, list)
        .Run();
    transaction.Commit();
}

void SoundLists::Remove(std::int64_t list) {
    SqliteWriteScope transaction(m_connection);
    // The entries go first, so none is left pointing at a list already deleted.
    SqliteStatement(m_connection.Handle(), "DELETE FROM list_entries WHERE list_id = ?")
        .Bind(1, list)
        .Run();
    SqliteStatement(m_connection.Handle(), "DELETE FROM sound_lists WHERE id = ?")
        .Bind(1, list)
        .Run();
    transaction.Commit();
}

void SoundLists::Append(std::int64_t list, const std::vector<std::int64_t>& ids) {
    SqliteWriteScope transaction(m_connection);
    std::vector<std::int64_t> order = SoundIds(list);
    // The old ids stand in front and WriteOrder keeps the first of a repeated id: 8, 3 appended to
    // 5, 8 gives 5, 8, 8, 3 and is written as 5, 8, 3.
    order.insert(order.end(), ids.begin(), ids.end());
    WriteOrder(list, order);
    transaction.Commit();
}

void SoundLists::RemoveSounds(std::int64_t list, const std::vector<std::int64_t>& ids) {
    SqliteWriteScope transaction(m_connection);
    const std::set<std::int64_t> gone(ids.begin(), ids.end());
    std::vector<std::int64_t> order = SoundIds(list);
    // Ids the list does not hold have no effect, and the sounds left close up, as WriteOrder
    // numbers them from 0 again.
    std::erase_if(order, [&](std::int64_t id) { return gone.count(id) > 0; });
    WriteOrder(list, order);
    transaction.Commit();
}

void SoundLists::SetOrder(std::int64_t list, const std::vector<std::int64_t>& ids) {
    SqliteWriteScope transaction(m_connection);
    // A sound of the list missing from ids leaves it, since the old entries are all deleted first.
    WriteOrder(list, ids);
    transaction.Commit();
}

void SoundLists::WriteOrder(std::int64_t list, const std::vector<std::int64_t>& ids) {
    SqliteStatement(m_connection.Handle(), "DELETE FROM list_entries WHERE list_id = ?")
        .Bind(1, list)
        .Run();
    // Only sounds the library has, each once: a sound gone meanwhile is passed over.
    SqliteStatement insert(m_connection.Handle(),
                           "INSERT INTO list_entries(list_id, position, sound_id) SELECT ?, ?, id "
                           "FROM sounds WHERE id = ? AND EXISTS (SELECT 1 FROM sound_lists WHERE "
                           "id = ?1)");
    std::set<std::int64_t> seen;
    std::int64_t position = 0;
    for (const std::int64_t id : ids) {
        if (!seen.insert(id).second) {
            continue;
        }
        insert.Bind(1, list).Bind(2, position).Bind(3, id).Run();
        // Moves on by the rows just inserted, 1 or 0, so positions have no gaps: for 7, 9, 7, 4
        // with 9 no longer in the library, 7 gets 0, 9 adds nothing, the second 7 is skipped and 4
        // gets 1.
        position += sqlite3_changes(m_connection.Handle());
    }
}

std::vector<std::int64_t> SoundLists::SoundIds(std::int64_t list) {
    SqliteStatement statement(m_connection.Handle(), "SELECT sound_id FROM list_entries WHERE "
                                                     "list_id = ? ORDER BY position");
    statement.Bind(1, list);
    std::vector<std::int64_t> ids;
    while (statement.Step()) {
        ids.push_back(statement.Int(0));
    }
    return ids;
}

std::vector<SoundRow> SoundLists::Rows(std::int64_t list) {
    // SQLite keeps the left table of a CROSS JOIN as the outer loop, so the entries are walked
    // first and each sound is then looked up by its id.
    SqliteStatement statement(m_connection.Handle(),
                              std::string("SELECT ") + kSoundRowColumns +
                                  " FROM list_entries e CROSS JOIN sounds s ON s.id = e.sound_id "
                                  "WHERE e.list_id = ? ORDER BY e.position");
    statement.Bind(1, list);
    return ReadSoundRows(statement);
}
