#pragma once
// The library: one SQLite database of every D50 sound found in the user's files. A sound is
// stored once, keyed by the bytes of its 448 that the D50 reads; every place it was found is one
// of its sources, which keeps its own bytes where they differ in the bytes the D50 ignores. The
// database is in WAL mode, so a window can read while vexal-cli adds, and each add commits in
// batches. One Library object per thread.

#include "codec/d50_reader.h"
#include "library/category_rules.h"
#include "library/search_filter.h"
#include "library/sort_ranks.h"
#include "library/sqlite_connection.h"

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SoundRow {
    std::int64_t id = 0;
    std::string name;
    std::string upperTone;
    std::string lowerTone;
    std::string category;
    std::int64_t sources = 0;
    bool favourite = false;
    bool hidden = false;
    // The first of its sources in path order, as Sources lists them: where the table says it lives.
    std::string firstPath{};
    std::optional<int> firstSlot{};
    std::optional<int> firstPosition{};
    // What the musician said of it: 0 to 5 (0: not rated), a note, the tags (", " between
    // them, in order), and whether the category is theirs rather than guessed.
    int rating = 0;
    std::string note{};
    std::string tags{};
    bool categoryByUser = false;
};

struct SoundSource {
    std::string path;
    d50::PatchData bytes{};      // exactly as this source holds them
    std::optional<int> slot;     // 0..63 for a patch of the internal memory
    std::optional<int> position; // 0.. for the n-th patch sent to the temporary area
};

struct LibraryStats {
    std::int64_t files = 0;    // files that hold D50 data
    std::int64_t patches = 0;  // patches found in them, duplicates counted each time
    std::int64_t unique = 0;   // sounds, each counted once
    std::int64_t variants = 0; // sounds that differ from another only in their names
    std::int64_t damaged = 0;  // files with damaged or unfinished patches
};

// The orders the Library window's columns sort by. Names and tone names sort whatever their
// case; equal keys keep the order the sounds were added in.
enum class SortColumn { Added, Name, UpperTone, LowerTone, Category, Rating };

// Where a page starts: the sort key of the last row of the page before it, and that row's id.
struct SortKey {
    std::string text{};
    std::int64_t id = 0;

    bool operator==(const SortKey&) const = default;
};

struct SearchQuery {
    std::string text{};     // any part of the patch or tone names, case-insensitive; empty: all
    std::string category{}; // empty: any
    std::string tag{};      // empty: any
    std::vector<SearchFilter> filters{}; // each must hold
    bool favouritesOnly = false;
    bool includeHidden = false;
    SortColumn sort = SortColumn::Added;
    bool descending = false;
    int limit = 100;
    // The rows after this one in the order asked for; none: from the first. A page never
    // counts the rows before it, so a page far down a long result costs what the first does.
    std::optional<SortKey> after{};
};

SortKey SortKeyOf(const SoundRow& row, SortColumn column);

class Library {
public:
    // Opens path, creating it (and its folder) when missing. Throws LibraryError with a sentence
    // for the user for a library of a newer version, which is left untouched, a file that is
    // not a library, a damaged library, or one that cannot be opened for writing.
    explicit Library(const std::string& path);

    // $XDG_DATA_HOME/Oakmere/Vexal/library.sqlite
    static std::string DefaultPath();

    SqliteConnection& Connection() { return m_connection; }
    const std::string& Path() const { return m_path; }

    // For a process that reads what it needs once and ends, as vexal-cli does: pages are copied
    // into a small cache instead of mapped. On a virtual machine the first touch of each mapped
    // page cost 3 to 4 us, which made reading More Like This's hundred megabytes of vectors
    // once take a third longer than copying them; a window that asks again and again keeps the
    // mapping, whose pages are then touched already.
    void ReadOnce();

    // A read-only connection of the library's file (which: 0 or 1), for work on another thread
    // beside this connection's: opened at the first call, set as this one is then, and kept
    // while the library is open. None where there is no file to share (an in-memory library) or
    // it cannot be read so.
    SqliteConnection* ReadConnection(std::size_t which);

    std::vector<SoundRow> Search(const SearchQuery& query);
    // How many sounds the search finds in all, its pages together.
    std::int64_t Count(const SearchQuery& query);
    // From any thread while this library is open: the call running on it stops at once with a
    // LibraryError, so a count nobody waits for any more does not hold its thread.
    void Interrupt();
    // After sounds were added: each column order a search stored before is built again, so that
    // the first sorted search after an add (about 0.2 s at 320,000 sounds) is paid by the add.
    void RefreshSortOrders();
    std::optional<SoundRow> Sound(std::int64_t id);
    // The rows of the sounds with ids, in that order, in one query (as many as SQLite
    // binds parameters: thousands); an id of no sound is left out.
    std::vector<SoundRow> Sounds(std::span<const std::int64_t> ids);
    std::optional<d50::PatchData> SoundBytes(std::int64_t id);
    std::vector<SoundSource> Sources(std::int64_t id);
    // The other sounds whose bytes differ from this one's only in the names.
    std::vector<SoundRow> Variants(std::int64_t id);
    LibraryStats Stats();

    void SetFavourite(std::int64_t id, bool favourite);
    void SetHidden(std::int64_t id, bool hidden);
    void AddTag(std::int64_t id, const std::string& tag);
    void RemoveTag(std::int64_t id, const std::string& tag);
    std::vector<std::string> Tags(std::int64_t id);
    // The user's own category; a guess never replaces it.
    void SetCategory(std::int64_t id, const std::string& category);

    std::vector<CategoryRule> CategoryRules();
    // Stores the rules and guesses again every category the user did not set.
    void SetCategoryRules(const std::vector<CategoryRule>& rules);

private:
    std::string m_path;
    SqliteConnection m_connection;
    SortRanks m_sortRanks;
    std::array<std::unique_ptr<SqliteConnection>, 2> m_readers;
    std::array<bool, 2> m_readersTried{};
};
