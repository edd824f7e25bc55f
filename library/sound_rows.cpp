#include "library/sound_rows.h"

#include "library/sort_columns.h"

// The first source comes as one text, "slot position path" (an absent number as -1), from one
// lookup of the sound's sources beside the count's: a page of rows costs two index probes a row,
// never a query a row from the window.
const char* const kSoundRowColumns =
    "s.id, s.name, s.upper_tone, s.lower_tone, s.category, "
    "(SELECT COUNT(*) FROM sources WHERE sound_id = s.id), s.favourite, s.hidden, "
    "(SELECT IFNULL(x.slot, -1) || ' ' || IFNULL(x.position, -1) || ' ' || f.path FROM sources x "
    "JOIN files f ON f.id = x.file_id WHERE x.sound_id = s.id ORDER BY f.path, x.rowid LIMIT 1), "
    "s.rating, (SELECT note FROM sound_notes WHERE sound_id = s.id), "
    "(SELECT group_concat(tag, ', ') FROM (SELECT tag FROM tags WHERE sound_id = s.id ORDER BY "
    "tag)), s.category_by_user";

namespace {

// Reads the first-source text of kSoundRowColumns into row; nothing for a sound without sources.
void ReadFirstSource(const std::string& text, SoundRow& row) {
    const std::size_t slotEnd = text.find(' ');
    const std::size_t positionEnd =
        slotEnd == std::string::npos ? std::string::npos : text.find(' ', slotEnd + 1);
    if (positionEnd == std::string::npos) {
        return;
    }
    const int slot = std::stoi(text.substr(0, slotEnd));
    const int position = std::stoi(text.substr(slotEnd + 1, positionEnd - slotEnd - 1));
    if (slot >= 0) {
        row.firstSlot = slot;
    }
    if (position >= 0) {
        row.firstPosition = position;
    }
    row.firstPath = text.substr(positionEnd + 1);
}

} // namespace

std::vector<SoundRow> ReadSoundRows(SqliteStatement& statement) {
    std::vector<SoundRow> rows;
    while (statement.Step()) {
        SoundRow row{statement.Int(0),      statement.Text(1),    statement.Text(2),
                     statement.Text(3),     statement.Text(4),    statement.Int(5),
                     statement.Int(6) != 0, statement.Int(7) != 0};
        if (!statement.IsNull(8)) {
            ReadFirstSource(statement.Text(8), row);
        }
        row.rating = static_cast<int>(statement.Int(9));
        row.note = statement.Text(10);
        row.tags = statement.Text(11);
        row.categoryByUser = statement.Int(12) != 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

SortKey SortKeyOf(const SoundRow& row, SortColumn column) {
    const SortColumnInfo& info = SortColumnInfoOf(column);
    return {info.keyOf != nullptr ? info.keyOf(row) : std::string(), row.id};
}
