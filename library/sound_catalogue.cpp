/*
 * Edits the marks kept beside the sounds (ratings, notes, tags and categories) and reads them
 * back. An edit over a list of ids opens one SqliteWriteScope, runs prepared statements id by id
 * and commits last, so the list is written as one change. WriteNote and GuessAgain open no scope
 * of their own and count on their callers for it. Notes also feed the search tables name_index and
 * name_grams, which WriteNote keeps in step with sound_notes. MarksOf and Restore are a pair: what
 * the first reads, the second writes back.
 */
#include "library/sound_catalogue.h"

#include "library/category_rules.h"
#include "library/category_spellings.h"
#include "library/indexed_names.h"
#include "library/name_grams.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// Folds case byte by byte, for comparing only: callers keep and store the original spelling. In
// the C locale only A to Z change, so accented letters in UTF-8 stay distinct by case. The cast
// matters because std::tolower is undefined for a negative char.
std::string Lowered(const std::string& text) {
    std::string lowered = text;
    for (char& c : lowered) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lowered;
}

} // namespace

std::string TrimmedLabel(const std::string& text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    // The base() of the reverse search is one past the last character that is not blank: "  film "
    // gives first 2 and last 6, hence "film". With nothing but blanks first is the end and last
    // the beginning, so the test below returns an empty string.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::vector<std::string> TagsOfText(const std::string& text) {
    std::vector<std::string> tags;
    std::set<std::string> seen;
    std::size_t from = 0;
    // The test is <= so that empty text, or the empty piece after a closing comma, is still a
    // valid substr start. Without a further comma find gives npos, which min turns into the size,
    // and from becomes size + 1 and ends the loop. "choir, Film,film," gives choir and Film: the
    // first spelling wins.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        std::string tag = TrimmedLabel(text.substr(from, comma - from));
        if (!tag.empty() && seen.insert(Lowered(tag)).second) {
            tags.push_back(std::move(tag));
        }
        from = comma + 1;
    }
    return tags;
}

// Holds references only, so the library must outlive this object.
SoundCatalogue::SoundCatalogue(Library& library)
    : m_library(library), m_connection(library.Connection()) {}

void SoundCatalogue::SetRating(const std::vector<std::int64_t>& ids, int rating) {
    if (rating < 0 || rating > kHighestRating) {
        throw LibraryError("A rating is 0 to " + std::to_string(kHighestRating) + ", not " +
                           std::to_string(rating) + ".");
    }
    SqliteWriteScope transaction(m_connection);
    // The plain question marks are parameters 1 and 2, and ?1 names the rating again. A sound that
    // has this rating already is not updated, so no update trigger runs for it.
    SqliteStatement update(m_connection.Handle(),
                           "UPDATE sounds SET rating = ? WHERE id = ? AND rating <> ?1");
    for (const std::int64_t id : ids) {
        update.Bind(1, std::int64_t{rating}).Bind(2, id).Run();
    }
    transaction.Commit();
}

// Replaces a sound's note together with its search entry. It must run inside the caller's write
// scope, since a stop between its statements would leave note and index apart. An id without a
// sound returns before anything is written.
void SoundCatalogue::WriteNote(std::int64_t id, const std::string& note) {
    // The index row holds names and note in one text, so the names are needed to write it again
    // even though only the note changes.
    SqliteStatement names(m_connection.Handle(),
                          "SELECT name, upper_tone, lower_tone FROM sounds WHERE id = ?");
    names.Bind(1, id);
    if (!names.Step()) {
        return;
    }
    const std::string patch = names.Text(0);
    const std::string upper = names.Text(1);
    const std::string lower = names.Text(2);
    if (note.empty()) {
        SqliteStatement(m_connection.Handle(), "DELETE FROM sound_notes WHERE sound_id = ?")
            .Bind(1, id)
            .Run();
    } else {
        SqliteStatement(m_connection.Handle(),
                        "INSERT OR REPLACE INTO sound_notes(sound_id, note) VALUES(?, ?)")
            .Bind(1, id)
            .Bind(2, note)
            .Run();
    }
    // The entry is deleted and inserted whole under the sound's id as its rowid; an empty note
    // leaves an entry of the names alone.
    SqliteStatement(m_connection.Handle(), "DELETE FROM name_index WHERE rowid = ?")
        .Bind(1, id)
        .Run();
    SqliteStatement(m_connection.Handle(), "INSERT INTO name_index(rowid, names) VALUES(?, ?)")
        .Bind(1, id)
        .Bind(2, IndexedNames(patch, upper, lower, note))
        .Run();
    // A gram the note no longer holds stays noted: its block is read and matches nothing.
    SqliteStatement gram(m_connection.Handle(),
                         "INSERT OR IGNORE INTO name_grams(gram, block) VALUES(?, ?)");
    // Only the note's grams are added here, because SoundFeatureStore::Add notes those of the
    // names. Another sound of the same block may have noted a gram already, which OR IGNORE lets
    // pass.
    for (const std::int64_t value : NameGrams(note, {}, {})) {
        gram.Bind(1, value).Bind(2, id >> kNameGramBlockShift).Run();
    }
}

void SoundCatalogue::SetNote(const std::vector<std::int64_t>& ids, const std::string& note) {
    SqliteWriteScope transaction(m_connection);
    for (const std::int64_t id : ids) {
        WriteNote(id, note);
    }
    transaction.Commit();
}

void SoundCatalogue::AddTag(const std::vector<std::int64_t>& ids, const std::string& tag) {
    const std::string trimmed = TrimmedLabel(tag);
    if (trimmed.empty()) {
        throw LibraryError("A tag needs at least one letter or digit.");
    }
    SqliteWriteScope transaction(m_connection);
    // A tag the sound has already in another case is not added again.
    SqliteStatement insert(m_connection.Handle(),
                           "INSERT OR IGNORE INTO tags(sound_id, tag) SELECT id, ?2 FROM sounds "
                           "WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM tags WHERE sound_id = ?1 "
                           "AND tag = ?2 COLLATE NOCASE)");
    for (const std::int64_t id : ids) {
        insert.Bind(1, id).Bind(2, trimmed).Run();
    }
    transaction.Commit();
}

void SoundCatalogue::RemoveTag(const std::vector<std::int64_t>& ids, const std::string& tag) {
    const std::string trimmed = TrimmedLabel(tag);
    SqliteWriteScope transaction(m_connection);
    // NOCASE removes the tag in whatever ASCII case it was stored, matching the way AddTag looks
    // for it.
    SqliteStatement remove(m_connection.Handle(),
                           "DELETE FROM tags WHERE sound_id = ? AND tag = ? COLLATE NOCASE");
    for (const std::int64_t id : ids) {
        remove.Bind(1, id).Bind(2, trimmed).Run();
    }
    transaction.Commit();
}

void SoundCatalogue::SetTags(const std::vector<std::int64_t>& ids,
                             const std::vector<std::string>& tags) {
    SqliteWriteScope transaction(m_connection);
    SqliteStatement drop(m_connection.Handle(), "DELETE FROM tags WHERE sound_id = ?");
    SqliteStatement insert(m_connection.Handle(),
                           "INSERT OR IGNORE INTO tags(sound_id, tag) SELECT id, ?2 FROM sounds "
                           "WHERE id = ?1");
    // The list is cleaned once, before the sounds are visited, so they all get the same spellings:
    // "Film", " film " and "" leave just "Film". If nothing is left, the loop below only drops,
    // which clears the sounds' tags.
    std::set<std::string> seen;
    std::vector<std::string> kept;
    for (const std::string& tag : tags) {
        std::string trimmed = TrimmedLabel(tag);
        if (!trimmed.empty() && seen.insert(Lowered(trimmed)).second) {
            kept.push_back(std::move(trimmed));
        }
    }
    for (const std::int64_t id : ids) {
        drop.Bind(1, id).Run();
        for (const std::string& tag : kept) {
            insert.Bind(1, id).Bind(2, tag).Run();
        }
    }
    transaction.Commit();
}

// Gives the sounds the category the rules yield from their three names and clears the mark that it
// was the user's. The rules are read once for the whole list. SetCategory and RemoveCategory call
// this inside their own write scope.
void SoundCatalogue::GuessAgain(const std::vector<std::int64_t>& ids) {
    const std::vector<CategoryRule> rules = m_library.CategoryRules();
    SqliteStatement read(m_connection.Handle(),
                         "SELECT name, upper_tone, lower_tone FROM sounds WHERE id = ?");
    SqliteStatement update(m_connection.Handle(),
                           "UPDATE sounds SET category = ?, category_by_user = 0 WHERE id = ?");
    for (const std::int64_t id : ids) {
        // After Step the statement still stands on its row, and SQLite refuses new bindings until
        // it is reset.
        read.Reset();
        read.Bind(1, id);
        if (!read.Step()) {
            continue;
        }
        update.Bind(1, GuessCategory(rules, read.Text(0), read.Text(1), read.Text(2)))
            .Bind(2, id)
            .Run();
    }
}

void SoundCatalogue::SetCategory(const std::vector<std::int64_t>& ids,
                                 const std::string& category) {
    const std::string trimmed = TrimmedLabel(category);
    SqliteWriteScope transaction(m_connection);
    if (trimmed.empty()) {
        GuessAgain(ids);
    } else {
        SqliteStatement update(m_connection.Handle(),
                               "UPDATE sounds SET category = ?, category_by_user = 1 WHERE id = ?");
        for (const std::int64_t id : ids) {
            update.Bind(1, trimmed).Bind(2, id).Run();
        }
        // The name also joins the user's list, so Categories() still offers it when no sound has
        // it any longer.
        SqliteStatement(m_connection.Handle(),
                        "INSERT OR IGNORE INTO user_categories(name) VALUES(?)")
            .Bind(1, trimmed)
            .Run();
    }
    transaction.Commit();
}

std::vector<std::string> SoundCatalogue::Categories() {
    std::vector<std::string> categories;
    std::set<std::string> seen;
    // The first spelling to arrive stays. The list and the rules are added before the sounds, so
    // their spelling wins over one found only on a sound.
    const auto add = [&](std::string name) {
        if (!name.empty() && seen.insert(Lowered(name)).second) {
            categories.push_back(std::move(name));
        }
    };
    SqliteStatement listed(m_connection.Handle(), "SELECT name FROM user_categories UNION "
                                                  "SELECT category FROM category_rules");
    while (listed.Step()) {
        add(listed.Text(0));
    }
    // The sounds' categories one probe of their index each, from one to the next: a scan of
    // the whole index for its few distinct values took milliseconds at 320,000 sounds, on
    // every step through the rows.
    SqliteStatement next(m_connection.Handle(),
                         "SELECT MIN(category) FROM sounds WHERE category > ?");
    // Starting from the empty string passes over sounds with an empty category. With Bass and Pad
    // stored, the probes give Bass, then Pad, then NULL: MIN over no rows still returns one row,
    // so the NULL is what ends the loop.
    std::string after;
    for (;;) {
        next.Reset();
        next.Bind(1, after);
        if (!next.Step() || next.IsNull(0)) {
            break;
        }
        after = next.Text(0);
        add(after);
    }
    // No two entries are equal once lowered, so this comparison leaves no ties and the order is
    // the same on each call.
    std::sort(categories.begin(), categories.end(),
              [](const std::string& a, const std::string& b) { return Lowered(a) < Lowered(b); });
    return categories;
}

void SoundCatalogue::AddCategory(const std::string& name) {
    const std::string trimmed = TrimmedLabel(name);
    if (trimmed.empty()) {
        throw LibraryError("A category needs a name.");
    }
    SqliteStatement(m_connection.Handle(), "INSERT OR IGNORE INTO user_categories(name) VALUES(?)")
        .Bind(1, trimmed)
        .Run();
}

void SoundCatalogue::RenameCategory(const std::string& from, const std::string& to) {
    const std::string trimmed = TrimmedLabel(to);
    if (trimmed.empty()) {
        throw LibraryError("A category needs a name.");
    }
    SqliteWriteScope transaction(m_connection);
    // Into the spelling the list has already, when it has to in another case: a merge.
    const std::vector<std::string> categories = Categories();
    // Entries that differ from the old name only in case are left out, so that a change of case
    // alone takes effect: "pad" to "PAD" gives PAD. Renaming Pad to "strings" where Strings is
    // listed gives Strings.
    const auto existing = std::find_if(categories.begin(), categories.end(), [&](const auto& c) {
        return Lowered(c) == Lowered(trimmed) && Lowered(c) != Lowered(from);
    });
    const std::string target = existing != categories.end() ? *existing : trimmed;
    SqliteStatement update(m_connection.Handle(),
                           "UPDATE sounds SET category = ? WHERE category = ?");
    // Each spelling is matched exactly, and category_by_user is left alone: a guessed category
    // stays a guessed one under the new name.
    for (const std::string& spelling : CategorySpellings(m_connection, from)) {
        update.Bind(1, target).Bind(2, spelling).Run();
    }
    // The rules have to follow, or the next guess would bring the old name back.
    SqliteStatement(m_connection.Handle(),
                    "UPDATE category_rules SET category = ? WHERE category = ? COLLATE NOCASE")
        .Bind(1, target)
        .Bind(2, from)
        .Run();
    // The deletion comes before the insertion: when both names are the same, the other order would
    // remove the entry just added.
    SqliteStatement(m_connection.Handle(), "DELETE FROM user_categories WHERE name = ?")
        .Bind(1, from)
        .Run();
    SqliteStatement(m_connection.Handle(), "INSERT OR IGNORE INTO user_categories(name) VALUES(?)")
        .Bind(1, target)
        .Run();
    transaction.Commit();
}

void SoundCatalogue::RemoveCategory(const std::string& name) {
    SqliteWriteScope transaction(m_connection);
    SqliteStatement(m_connection.Handle(), "DELETE FROM user_categories WHERE name = ?")
        .Bind(1, name)
        .Run();
    // The ids are collected in full before GuessAgain changes the very column this query selects
    // by. Sounds whose category was guessed are not collected and keep it.
    std::vector<std::int64_t> ids;
    for (const std::string& spelling : CategorySpellings(m_connection, name)) {
        SqliteStatement own(m_connection.Handle(),
                            "SELECT id FROM sounds WHERE category = ? AND category_by_user");
        own.Bind(1, spelling);
        while (own.Step()) {
            ids.push_back(own.Int(0));
        }
    }
    GuessAgain(ids);
    transaction.Commit();
}

// Returns marks in the order of ids but skips ids without a sound, so the result can be shorter
// than ids: match by SoundMarks::id, not by position.
std::vector<SoundMarks> SoundCatalogue::MarksOf(const std::vector<std::int64_t>& ids) {
    // The left join keeps sounds that have no note, and COALESCE turns their NULL into an empty
    // string.
    SqliteStatement sound(m_connection.Handle(),
                          "SELECT s.rating, COALESCE(n.note, ''), s.category, s.category_by_user "
                          "FROM sounds s LEFT JOIN sound_notes n ON n.sound_id = s.id WHERE "
                          "s.id = ?");
    SqliteStatement tags(m_connection.Handle(),
                         "SELECT tag FROM tags WHERE sound_id = ? ORDER BY tag");
    std::vector<SoundMarks> marks;
    for (const std::int64_t id : ids) {
        sound.Reset();
        sound.Bind(1, id);
        if (!sound.Step()) {
            continue;
        }
        SoundMarks mark{id,
                        static_cast<int>(sound.Int(0)),
                        sound.Text(1),
                        {},
                        sound.Text(2),
                        sound.Int(3) != 0};
        tags.Reset();
        tags.Bind(1, id);
        while (tags.Step()) {
            mark.tags.push_back(tags.Text(0));
        }
        marks.push_back(std::move(mark));
    }
    return marks;
}

// Writes category and flag just as they were taken, without guessing again and without touching
// the user's list of categories. A rating out of range is moved to the nearest limit instead of
// throwing as SetRating does.
void SoundCatalogue::Restore(const std::vector<SoundMarks>& marks) {
    SqliteWriteScope transaction(m_connection);
    SqliteStatement sound(m_connection.Handle(),
                          "UPDATE sounds SET rating = ?, category = ?, category_by_user = ? WHERE "
                          "id = ?");
    SqliteStatement dropTags(m_connection.Handle(), "DELETE FROM tags WHERE sound_id = ?");
    // A sound gone meanwhile takes no tag.
    SqliteStatement addTag(m_connection.Handle(),
                           "INSERT OR IGNORE INTO tags(sound_id, tag) SELECT id, ?2 FROM sounds "
                           "WHERE id = ?1");
    // The inner select sits inside COALESCE so that a row comes back even without a note. The
    // comparison below can then skip WriteNote, and its rewriting of the index, for notes that did
    // not change.
    SqliteStatement oldNote(
        m_connection.Handle(),
        "SELECT COALESCE((SELECT note FROM sound_notes WHERE sound_id = ?), '')");
    for (const SoundMarks& mark : marks) {
        sound.Bind(1, std::int64_t{std::clamp(mark.rating, 0, kHighestRating)})
            .Bind(2, mark.category)
            .Bind(3, std::int64_t{mark.categoryByUser})
            .Bind(4, mark.id)
            .Run();
        dropTags.Bind(1, mark.id).Run();
        for (const std::string& tag : mark.tags) {
            addTag.Bind(1, mark.id).Bind(2, tag).Run();
        }
        oldNote.Reset();
        oldNote.Bind(1, mark.id);
        if (oldNote.Step() && oldNote.Text(0) != mark.note) {
            WriteNote(mark.id, mark.note);
        }
    }
    transaction.Commit();
}
