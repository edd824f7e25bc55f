#pragma once
// More Like This: the sounds nearest to one by their parameters. Each sound is a vector of its
// parameter values (names left out), each scaled from its catalogue range to 0..255 so that a
// step of a 0..3 choice counts as much as a sweep of a 0..100 level; the distance is the sum of
// squared differences. The vectors are kept in the library beside the sounds, a page of them a
// row. The first search reads them straight from the database's pages and scans them linearly,
// a large library's in two halves at once (the later half on a read-only connection the library
// keeps for it, so that SQLite does not take turns between them): nothing is loaded first. Then
// a thread of its own copies them out of the library, and the next searches scan that copy
// instead, in a quarter of the time, for as long as nothing in the library changed (320 bytes a
// sound: 100 MB at 320,000 sounds); an index made for one search keeps none.

#include "codec/d50_reader.h"
#include "library/held_bytes.h"
#include "library/sqlite_connection.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class Library;

struct SimilarSound {
    std::int64_t id = 0;
    std::int64_t distance = 0;
};

class SimilarityIndex {
public:
    SimilarityIndex();
    ~SimilarityIndex();
    SimilarityIndex(SimilarityIndex&&) = default;

    // How many searches an index is made for: a process that asks once (vexal-cli) keeps no
    // copy of what its search read.
    enum class Searches { One, Many };

    // Every sound of the library that is not hidden, as it is when a search is made; the
    // library must outlive the index.
    void Load(Library& library, Searches searches = Searches::Many);
    // One sound more, its vector computed from its bytes.
    void Add(std::int64_t id, const d50::PatchData& patch);

    std::size_t Size() const;
    bool Contains(std::int64_t id) const;
    std::size_t Dimensions() const { return m_dimensions; }

    // The limit nearest sounds to the one with id, nearest first (equal distances by id), the
    // sound itself left out; empty when id is not in the index.
    std::vector<SimilarSound> Nearest(std::int64_t id, std::size_t limit) const;
    // How alike two sounds at distance are, in percent: 100 less the root mean square of their
    // parameters' differences, each as a share of its range. Only identical parameters give
    // 100; a sound at the far end of every range gives 0.
    int Likeness(std::int64_t distance) const;

    // Packs by their numbers, both ends included.
    struct PackRange {
        std::int64_t first = 0;
        std::int64_t last = 0;
    };

private:
    static constexpr PackRange kEveryPack{std::numeric_limits<std::int64_t>::min(),
                                          std::numeric_limits<std::int64_t>::max()};

    // Calls visit(id, vector) for every sound of the index, the library's first.
    template <typename Visit> void ForEach(Visit visit) const;
    // For the library's sounds in the packs of range, read on db; hidden sorted. It ends early
    // once stop is set.
    template <typename Visit>
    static void ForEachPacked(sqlite3* db, const std::vector<std::int64_t>& hidden, PackRange range,
                              Visit visit, const std::atomic<bool>* stop = nullptr);
    template <typename Visit> void ForEachAdded(Visit visit) const;
    // The second connection a search of a large library reads half the packs on (the
    // library's first read connection); null where there is none.
    sqlite3* Reader() const;
    std::vector<std::uint8_t> VectorOf(std::int64_t id) const;

    std::size_t m_dimensions;
    Library* m_library = nullptr;
    std::vector<std::int64_t> m_ids;     // those added
    std::vector<std::uint8_t> m_vectors; // kVectorBytes per sound, in m_ids order

    // The library's sounds as the last search read them, a half a part.
    struct HeldPart {
        std::vector<std::int64_t> ids;
        HeldBytes vectors; // kVectorBytes per sound, in ids order
    };
    // Which state of the library the held parts are: another connection's commits move the
    // data version on, the library connection's own changes its count of changes.
    struct LibraryState {
        std::int64_t dataVersion = 0;
        std::int64_t changes = 0;
        bool operator==(const LibraryState&) const = default;
    };
    LibraryState StateNow() const;
    // Called with each sound of a part, from the part's own thread.
    using PartVisit =
        std::function<void(std::size_t part, std::int64_t id, const std::uint8_t* vector)>;
    // The library's sounds read on its connection, the later half at once on the second one
    // where there are enough of them, each as visit sees it.
    void ScanPacks(const std::vector<std::int64_t>& hidden, const PartVisit& visit) const;
    void ScanHeld(const PartVisit& visit) const;
    struct HeldCopy {
        std::vector<HeldPart> parts;
        LibraryState state;
    };
    // The copy of the library as it is in state, made on a thread and connection of its own
    // while the window shows what the search found, into the parts kept until then.
    void StartFilling(const LibraryState& state, const std::vector<std::int64_t>& hidden) const;
    // Stops reading once stop is set, the parts then not whole.
    static std::vector<HeldPart> FillParts(sqlite3* db, const std::vector<std::int64_t>& hidden,
                                           std::vector<HeldPart> before,
                                           const std::atomic<bool>& stop);
    // The copy being made stopped and waited for; nothing is held after it.
    void StopFilling() const;
    // The copy being made, once made (waiting for it): the next searches scan it.
    void TakeFilled() const;

    mutable std::vector<HeldPart> m_held;
    mutable std::optional<LibraryState> m_heldState;
    bool m_keepReads = true;
    // Reads on the library's second read connection.
    mutable std::future<HeldCopy> m_filling;
    mutable LibraryState m_fillingState;
    mutable std::shared_ptr<std::atomic<bool>> m_stopFilling;
};
