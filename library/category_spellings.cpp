#include "library/category_spellings.h"

namespace {

std::string Folded(std::string text, bool upper) {
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (!upper && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

std::vector<std::string> CategorySpellings(SqliteConnection& connection,
                                           const std::string& category) {
    // Every spelling lies between the text in capitals and the text in small letters, byte by
    // byte the capital sorting first, so the index is stepped from one distinct category of that
    // range to the next: a seek each, however many sounds have them.
    const std::string last = Folded(category, false);
    SqliteStatement first(connection.Handle(),
                          "SELECT MIN(category) FROM sounds WHERE category >= ? AND category <= ?");
    SqliteStatement next(connection.Handle(),
                         "SELECT MIN(category) FROM sounds WHERE category > ? AND category <= ?");
    std::vector<std::string> spellings;
    first.Bind(1, Folded(category, true)).Bind(2, last);
    SqliteStatement* step = &first;
    while (step->Step() && !step->IsNull(0)) {
        std::string found = step->Text(0);
        if (Folded(found, false) == last) {
            spellings.push_back(found);
        }
        next.Reset();
        next.Bind(1, found).Bind(2, last);
        step = &next;
    }
    return spellings;
}
