#include "library/similarity_index.h"

#include "library/library.h"
#include "library/sound_features.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <limits>
#include <memory>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VEXAL_HAS_AVX2_DISTANCE 1
#endif

namespace {

// A run of bytes of both vectors, padding included: a fixed count the compiler vectorizes whole.
// A cache line, so that a vector left after its first run is not read further.
constexpr std::size_t kDistanceRun = 64;
static_assert(kVectorBytes % kDistanceRun == 0);

std::int32_t RunDistance(const std::uint8_t* a, const std::uint8_t* b) {
    std::int32_t sum = 0; // 317 parameters * 255^2 stays far below 2^31
    for (std::size_t i = 0; i < kDistanceRun; ++i) {
        const int difference = int{a[i]} - int{b[i]};
        sum += difference * difference;
    }
    return sum;
}

// The distance of the vectors, or a sum above beyond as soon as one is reached: every run adds
// to the distance, so a vector past the farthest sound kept is passed over after its first runs
// instead of all of them (a scan for the nearest sound then reads a fifth of the bytes).
std::int64_t PortableDistanceUpTo(const std::uint8_t* a, const std::uint8_t* b,
                                  std::int64_t beyond) {
    std::int64_t sum = 0;
    for (std::size_t at = 0; at < kVectorBytes && sum <= beyond; at += kDistanceRun) {
        sum += RunDistance(a + at, b + at);
    }
    return sum;
}

#ifdef VEXAL_HAS_AVX2_DISTANCE
// The same sums, the distances being most of a search's time. The difference is taken in bytes,
// larger less smaller, and only it is widened for the square, where the compiler widens both
// bytes first; the partial sums stay in the vector unit until a run ends.
__attribute__((target("avx2"))) std::int64_t
Avx2DistanceUpTo(const std::uint8_t* a, const std::uint8_t* b, std::int64_t beyond) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i sums = zero;
    std::int64_t sum = 0;
    for (std::size_t at = 0; at < kVectorBytes && sum <= beyond; at += kDistanceRun) {
        for (std::size_t half = 0; half < kDistanceRun; half += 32) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + at + half));
            const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + at + half));
            const __m256i difference =
                _mm256_sub_epi8(_mm256_max_epu8(x, y), _mm256_min_epu8(x, y));
            const __m256i low = _mm256_unpacklo_epi8(difference, zero);
            const __m256i high = _mm256_unpackhi_epi8(difference, zero);
            sums = _mm256_add_epi32(sums, _mm256_madd_epi16(low, low));
            sums = _mm256_add_epi32(sums, _mm256_madd_epi16(high, high));
        }
        __m128i folded =
            _mm_add_epi32(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
        folded = _mm_add_epi32(folded, _mm_shuffle_epi32(folded, 0x4E));
        folded = _mm_add_epi32(folded, _mm_shuffle_epi32(folded, 0xB1));
        sum = _mm_cvtsi128_si32(folded);
    }
    return sum;
}
#endif

std::int64_t DistanceUpTo(const std::uint8_t* a, const std::uint8_t* b, std::int64_t beyond) {
#ifdef VEXAL_HAS_AVX2_DISTANCE
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        return Avx2DistanceUpTo(a, b, beyond);
    }
#endif
    return PortableDistanceUpTo(a, b, beyond);
}

bool Closer(const SimilarSound& a, const SimilarSound& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
}

// A search's kept sounds: the nearest so far, the farthest of them on top, so that a sound
// farther than that is passed over after the first runs of its distance.
class NearestKept {
public:
    NearestKept(std::int64_t id, const std::uint8_t* target, std::size_t limit)
        : m_id(id), m_target(target), m_limit(limit) {
        m_nearest.reserve(limit + 1);
    }

    void Offer(std::int64_t other, const std::uint8_t* vector) {
        if (other == m_id) {
            return;
        }
        const std::int64_t farthest =
            Full() ? m_nearest.front().distance : std::numeric_limits<std::int64_t>::max();
        Keep(SimilarSound{other, DistanceUpTo(vector, m_target, farthest)});
    }

    void Keep(const SimilarSound& sound) {
        if (Full() && !Closer(sound, m_nearest.front())) {
            return;
        }
        m_nearest.push_back(sound);
        std::push_heap(m_nearest.begin(), m_nearest.end(), Closer);
        if (m_nearest.size() > m_limit) {
            std::pop_heap(m_nearest.begin(), m_nearest.end(), Closer);
            m_nearest.pop_back();
        }
    }

    // Nearest first.
    std::vector<SimilarSound> Take() {
        std::sort_heap(m_nearest.begin(), m_nearest.end(), Closer);
        return std::move(m_nearest);
    }

private:
    bool Full() const { return m_nearest.size() == m_limit; }

    std::int64_t m_id;
    const std::uint8_t* m_target;
    std::size_t m_limit;
    std::vector<SimilarSound> m_nearest;
};

// Below this many packs a second thread costs more than the half of the reading it takes.
constexpr std::int64_t kPacksWorthSplitting = 64;

std::vector<std::int64_t> HiddenIds(Library& library) {
    SqliteStatement statement(library.Connection().Handle(),
                              "SELECT id FROM sounds WHERE hidden ORDER BY id");
    std::vector<std::int64_t> ids;
    while (statement.Step()) {
        ids.push_back(statement.Int(0));
    }
    return ids;
}

std::int64_t SqliteStatementInt(sqlite3* db, const char* sql) {
    SqliteStatement statement(db, sql);
    statement.Step();
    return statement.Int(0);
}

SimilarityIndex::PackRange PacksIn(sqlite3* db) {
    SqliteStatement range(
        db, "SELECT IFNULL(MIN(pack), 0), IFNULL(MAX(pack), -1) FROM sound_vector_packs");
    range.Step();
    return {range.Int(0), range.Int(1)};
}

} // namespace

SimilarityIndex::SimilarityIndex() : m_dimensions(ComparedParameters().size()) {}

SimilarityIndex::~SimilarityIndex() {
    StopFilling(); // it reads into the parts this index holds
}

void SimilarityIndex::Load(Library& library, Searches searches) {
    StopFilling();
    m_held.clear();
    m_library = &library;
    m_keepReads = searches == Searches::Many;
    m_held.clear();
    m_heldState.reset();
}

void SimilarityIndex::Add(std::int64_t id, const d50::PatchData& patch) {
    const std::vector<std::uint8_t> vector = ParameterVector(patch);
    m_ids.push_back(id);
    m_vectors.insert(m_vectors.end(), vector.begin(), vector.end());
}

template <typename Visit>
void SimilarityIndex::ForEachPacked(sqlite3* db, const std::vector<std::int64_t>& hidden,
                                    PackRange range, Visit visit, const std::atomic<bool>* stop) {
    SqliteStatement packs(db, "SELECT pack, present, vectors FROM sound_vector_packs WHERE pack "
                              "BETWEEN ?1 AND ?2");
    packs.Bind(1, range.first).Bind(2, range.last);
    while ((stop == nullptr || !stop->load(std::memory_order_relaxed)) && packs.Step()) {
        // Each column read once a pack: every read of one takes the connection's lock.
        const std::int64_t first = packs.Int(0) * kVectorsPerPack;
        const std::int64_t present = packs.Int(1);
        const std::span<const std::uint8_t> vectors = packs.Blob(2);
        if (vectors.size() != kVectorBytes * kVectorsPerPack) {
            continue;
        }
        for (std::int64_t place = 0; place < kVectorsPerPack; ++place) {
            const std::int64_t id = first + place;
            if ((present >> place & 1) != 0 &&
                !std::binary_search(hidden.begin(), hidden.end(), id)) {
                visit(id, vectors.data() + place * static_cast<std::int64_t>(kVectorBytes));
            }
        }
    }
}

template <typename Visit> void SimilarityIndex::ForEach(Visit visit) const {
    if (m_library != nullptr) {
        ForEachPacked(m_library->Connection().Handle(), HiddenIds(*m_library), kEveryPack, visit);
    }
    ForEachAdded(visit);
}

template <typename Visit> void SimilarityIndex::ForEachAdded(Visit visit) const {
    for (std::size_t n = 0; n < m_ids.size(); ++n) {
        visit(m_ids[n], m_vectors.data() + n * kVectorBytes);
    }
}

bool SimilarityIndex::Contains(std::int64_t id) const {
    return !VectorOf(id).empty();
}

std::size_t SimilarityIndex::Size() const {
    std::size_t size = 0;
    ForEach([&](std::int64_t, const std::uint8_t*) { ++size; });
    return size;
}

std::vector<std::uint8_t> SimilarityIndex::VectorOf(std::int64_t id) const {
    const auto added = std::find(m_ids.begin(), m_ids.end(), id);
    if (added != m_ids.end()) {
        const auto at =
            m_vectors.begin() + (added - m_ids.begin()) * static_cast<std::ptrdiff_t>(kVectorBytes);
        return {at, at + static_cast<std::ptrdiff_t>(kVectorBytes)};
    }
    // A negative id (another program's) has no vector: its place would lie before its pack.
    if (m_library == nullptr || id < 0) {
        return {};
    }
    SqliteStatement pack(m_library->Connection().Handle(),
                         "SELECT p.present, p.vectors FROM sound_vector_packs p, sounds s WHERE "
                         "p.pack = ?1 AND s.id = ?2 AND NOT s.hidden");
    pack.Bind(1, id / kVectorsPerPack).Bind(2, id);
    const std::int64_t place = id % kVectorsPerPack;
    if (!pack.Step() || (pack.Int(0) >> place & 1) == 0) {
        return {};
    }
    const std::span<const std::uint8_t> vectors = pack.Blob(1);
    if (vectors.size() != kVectorBytes * kVectorsPerPack) {
        return {};
    }
    const auto at = vectors.begin() + place * static_cast<std::ptrdiff_t>(kVectorBytes);
    return {at, at + static_cast<std::ptrdiff_t>(kVectorBytes)};
}

std::vector<SimilarSound> SimilarityIndex::Nearest(std::int64_t id, std::size_t limit) const {
    const std::vector<std::uint8_t> target = VectorOf(id);
    if (target.empty() || limit == 0) {
        return {};
    }
    NearestKept kept(id, target.data(), limit);
    const auto offer = [&kept](std::int64_t other, const std::uint8_t* vector) {
        kept.Offer(other, vector);
    };
    if (m_library != nullptr) {
        // A list kept a part: the two parts are read or scanned at once, on two threads.
        std::array<NearestKept, 2> partsKept{NearestKept(id, target.data(), limit),
                                             NearestKept(id, target.data(), limit)};
        const PartVisit visit = [&partsKept](std::size_t part, std::int64_t other,
                                             const std::uint8_t* vector) {
            partsKept[part].Offer(other, vector);
        };
        const LibraryState state = StateNow();
        // A copy of a library that changed since is of no use: it stops at once.
        if (m_filling.valid() && m_fillingState != state) {
            StopFilling();
        }
        TakeFilled();
        if (m_heldState == state) {
            ScanHeld(visit);
        } else {
            m_heldState.reset();
            const std::vector<std::int64_t> hidden = HiddenIds(*m_library);
            ScanPacks(hidden, visit);
            if (m_keepReads) {
                StartFilling(state, hidden);
            }
        }
        for (NearestKept& partKept : partsKept) {
            for (const SimilarSound& sound : partKept.Take()) {
                kept.Keep(sound);
            }
        }
    }
    ForEachAdded(offer);
    return kept.Take();
}

SimilarityIndex::LibraryState SimilarityIndex::StateNow() const {
    SqliteConnection& connection = m_library->Connection();
    return {connection.QueryInt("PRAGMA data_version"),
            sqlite3_total_changes64(connection.Handle())};
}

void SimilarityIndex::ScanHeld(const PartVisit& visit) const {
    const auto scan = [&visit, this](std::size_t part) {
        const HeldPart& held = m_held[part];
        for (std::size_t n = 0; n < held.ids.size(); ++n) {
            visit(part, held.ids[n], held.vectors.Data() + n * kVectorBytes);
        }
    };
    // The later part on a second thread while this one scans the first.
    std::future<void> later;
    if (m_held.size() > 1) {
        later = std::async(std::launch::async, scan, 1);
    }
    if (!m_held.empty()) {
        scan(0);
    }
    if (later.valid()) {
        later.get();
    }
}

void SimilarityIndex::ScanPacks(const std::vector<std::int64_t>& hidden,
                                const PartVisit& visit) const {
    sqlite3* db = m_library->Connection().Handle();
    const PackRange every = PacksIn(db);
    const auto read = [&](std::size_t part, sqlite3* on, PackRange range) {
        ForEachPacked(on, hidden, range, [&](std::int64_t id, const std::uint8_t* vector) {
            visit(part, id, vector);
        });
    };
    sqlite3* reader = every.last - every.first + 1 >= kPacksWorthSplitting ? Reader() : nullptr;
    if (reader == nullptr) {
        read(0, db, every);
        return;
    }
    // The later half is read on the second connection while this thread reads the first.
    const std::int64_t middle = every.first + (every.last - every.first) / 2;
    std::future<void> later =
        std::async(std::launch::async, read, 1, reader, PackRange{middle + 1, every.last});
    read(0, db, PackRange{every.first, middle});
    later.get();
}

void SimilarityIndex::StartFilling(const LibraryState& state,
                                   const std::vector<std::int64_t>& hidden) const {
    SqliteConnection* filler = m_library->ReadConnection(1);
    if (filler == nullptr) {
        return;
    }
    m_stopFilling = std::make_shared<std::atomic<bool>>(false);
    m_fillingState = state;
    m_filling = std::async(std::launch::async, [db = filler->Handle(), state, hidden,
                                                before = std::move(m_held),
                                                stop = m_stopFilling]() mutable {
        return HeldCopy{FillParts(db, hidden, std::move(before), *stop), state};
    });
    m_held.clear();
}

void SimilarityIndex::StopFilling() const {
    if (!m_filling.valid()) {
        return;
    }
    m_stopFilling->store(true, std::memory_order_relaxed);
    try {
        // Its parts keep their pages for the next copy.
        m_held = m_filling.get().parts;
    } catch (const std::exception&) {
        m_held.clear();
    }
    m_heldState.reset();
}

void SimilarityIndex::TakeFilled() const {
    if (!m_filling.valid()) {
        return;
    }
    try {
        HeldCopy copy = m_filling.get();
        m_held = std::move(copy.parts);
        m_heldState = copy.state;
        if (m_stopFilling->load(std::memory_order_relaxed)) {
            m_heldState.reset();
        }
    } catch (const std::exception&) {
        // Nothing is kept: the next search reads the library again.
        m_held.clear();
        m_heldState.reset();
    }
}

std::vector<SimilarityIndex::HeldPart>
SimilarityIndex::FillParts(sqlite3* db, const std::vector<std::int64_t>& hidden,
                           std::vector<HeldPart> before, const std::atomic<bool>& stop) {
    const PackRange every = PacksIn(db);
    const bool halves = every.last - every.first + 1 >= kPacksWorthSplitting;
    const std::int64_t middle = every.first + (every.last - every.first) / 2;
    const std::vector<PackRange> ranges =
        halves ? std::vector<PackRange>{{every.first, middle}, {middle + 1, every.last}}
               : std::vector<PackRange>{every};
    // Room for every pack in each part: what a part does not fill is never touched. The parts
    // filled before are filled again where they have room, their pages faulted in already.
    const std::size_t most = static_cast<std::size_t>(SqliteStatementInt(
                                 db, "SELECT COUNT(*) FROM sound_vector_packs")) *
                             static_cast<std::size_t>(kVectorsPerPack);
    before.resize(ranges.size());
    for (std::size_t n = 0; n < ranges.size(); ++n) {
        HeldPart& part = before[n];
        part.ids.clear();
        part.vectors.Clear();
        if (part.vectors.Capacity() < most * kVectorBytes) {
            part.vectors = HeldBytes(most * kVectorBytes);
        }
        part.ids.reserve(most);
        if (stop.load(std::memory_order_relaxed)) {
            break;
        }
        ForEachPacked(
            db, hidden, ranges[n],
            [&part](std::int64_t id, const std::uint8_t* vector) {
                part.ids.push_back(id);
                part.vectors.Append(vector, kVectorBytes);
            },
            &stop);
    }
    return before;
}

sqlite3* SimilarityIndex::Reader() const {
    SqliteConnection* reader = m_library->ReadConnection(0);
    return reader != nullptr ? reader->Handle() : nullptr;
}

int SimilarityIndex::Likeness(std::int64_t distance) const {
    if (distance <= 0 || m_dimensions == 0) {
        return 100;
    }
    const double largest = static_cast<double>(m_dimensions) * 255.0 * 255.0;
    const double share = std::sqrt(std::min(1.0, static_cast<double>(distance) / largest));
    // Rounded down, so that a sound that differs at all never reads as 100 % alike; the small
    // addend keeps a share that lands on a whole percent from dropping below it in binary.
    return std::min(99, static_cast<int>(std::floor(100.0 * (1.0 - share) + 1e-9)));
}
