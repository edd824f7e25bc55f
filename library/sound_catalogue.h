#pragma once
// What the musician says of the sounds: a category of their own over the guessed one, tags, a
// rating of 0 to 5 and a note, each edit for any number of sounds in one transaction; and the
// list of categories they choose from, which they can add to, rename, merge and remove from.
// Ids that are no sound are passed over.

#include "library/library.h"

#include <cstdint>
#include <string>
#include <vector>

// One sound's marks, as an undo keeps them and an export writes them.
struct SoundMarks {
    std::int64_t id = 0;
    int rating = 0;
    std::string note{};
    std::vector<std::string> tags{}; // in order
    std::string category{};
    bool categoryByUser = false;

    bool operator==(const SoundMarks&) const = default;
};

class SoundCatalogue {
public:
    explicit SoundCatalogue(Library& library);

    // Throws LibraryError with a sentence for the user for a rating outside 0..5.
    void SetRating(const std::vector<std::int64_t>& ids, int rating);
    // An empty note removes it. Its words are found by the plain search as the names are.
    void SetNote(const std::vector<std::int64_t>& ids, const std::string& note);
    // Blanks around a tag are dropped; throws LibraryError for a tag of none but blanks.
    void AddTag(const std::vector<std::int64_t>& ids, const std::string& tag);
    void RemoveTag(const std::vector<std::int64_t>& ids, const std::string& tag);
    // Exactly these tags, each once whatever its case, for every one of the sounds.
    void SetTags(const std::vector<std::int64_t>& ids, const std::vector<std::string>& tags);
    // The musician's own category; an empty one gives the sounds back their guessed one.
    void SetCategory(const std::vector<std::int64_t>& ids, const std::string& category);

    // The categories to choose from: the musician's list, those the guessing rules give and
    // those the sounds have, each once whatever its case, in alphabetical order.
    std::vector<std::string> Categories();
    void AddCategory(const std::string& name);
    // Every sound, rule and list entry of from takes to; when to exists already, the two merge.
    void RenameCategory(const std::string& from, const std::string& to);
    // Gone from the list; the sounds that had it as their own take their guessed one again.
    void RemoveCategory(const std::string& name);

    std::vector<SoundMarks> MarksOf(const std::vector<std::int64_t>& ids);
    // Puts each sound's marks back as they were taken (an undo).
    void Restore(const std::vector<SoundMarks>& marks);

private:
    void WriteNote(std::int64_t id, const std::string& note);
    void GuessAgain(const std::vector<std::int64_t>& ids);

    Library& m_library;
    SqliteConnection& m_connection;
};

// Blanks dropped from both ends.
std::string TrimmedLabel(const std::string& text);
// The tags of a text as the table shows them, "choir, film": split at the commas, trimmed, each
// once whatever its case, none empty.
std::vector<std::string> TagsOfText(const std::string& text);
