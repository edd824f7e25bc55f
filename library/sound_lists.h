#pragma once
// The musician's named lists of sounds (a set list, a song, "to try"): each of any length, in an
// order of its own, a sound at most once in a list and in any number of lists. Names are unique
// whatever their case.

#include "library/library.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SoundList {
    std::int64_t id = 0;
    std::string name;
    std::int64_t sounds = 0;
};

class SoundLists {
public:
    explicit SoundLists(Library& library);

    // Every list, by name.
    std::vector<SoundList> All();
    std::optional<SoundList> Named(const std::string& name);
    // A new list holding ids in their order. Throws LibraryError with a sentence for the user
    // for a name of none but blanks or one a list has already.
    std::int64_t Create(const std::string& name, const std::vector<std::int64_t>& ids = {});
    void Rename(std::int64_t list, const std::string& name);
    void Remove(std::int64_t list);
    // At the end, in their order; sounds the list holds already stay where they are.
    void Append(std::int64_t list, const std::vector<std::int64_t>& ids);
    void RemoveSounds(std::int64_t list, const std::vector<std::int64_t>& ids);
    // The list's sounds in this order, which holds each of them once (a reorder).
    void SetOrder(std::int64_t list, const std::vector<std::int64_t>& ids);

    std::vector<std::int64_t> SoundIds(std::int64_t list);
    std::vector<SoundRow> Rows(std::int64_t list);

private:
    void CheckName(const std::string& name, std::int64_t except);
    // Inside a transaction of the caller's: the entries as ids orders them, each sound once.
    void WriteOrder(std::int64_t list, const std::vector<std::int64_t>& ids);

    SqliteConnection& m_connection;
};
