#include "library/similarity_index.h"

#include "library/library.h"
#include "library/sound_features.h"

#include <algorithm>
#include <cmath>

SimilarityIndex::SimilarityIndex()
    : m_dimensions(ComparedParameters().size()),
      m_stride((m_dimensions + kLanes - 1) / kLanes * kLanes) {}

void SimilarityIndex::Append(std::int64_t id, std::span<const std::uint8_t> vector) {
    // Ids stay in order, so a sound is found by a binary search; they arrive in order but for
    // a hidden sound asked about afterwards.
    const auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    const std::size_t position = static_cast<std::size_t>(at - m_ids.begin());
    m_ids.insert(at, id);
    // Zeros in both vectors add nothing to a distance.
    std::vector<std::uint8_t> padded(vector.begin(), vector.end());
    padded.resize(m_stride);
    m_vectors.insert(m_vectors.begin() + static_cast<std::ptrdiff_t>(position * m_stride),
                     padded.begin(), padded.end());
}

void SimilarityIndex::Add(std::int64_t id, const d50::PatchData& patch) {
    const std::vector<std::uint8_t> vector = ParameterVector(patch);
    Append(id, vector);
}

void SimilarityIndex::Load(Library& library) {
    // The vectors kept beside the sounds: a few hundred bytes a sound instead of its 448 and
    // the work of packing them.
    SqliteStatement statement(library.Connection().Handle(),
                              "SELECT id, vector FROM sound_features WHERE id NOT IN (SELECT id "
                              "FROM sounds WHERE hidden) ORDER BY id");
    while (statement.Step()) {
        const std::span<const std::uint8_t> vector = statement.Blob(1);
        if (vector.size() == m_dimensions)
            Append(statement.Int(0), vector);
    }
}

namespace {

// Every lane of the stride, so that the compiler vectorizes the loop without a remainder.
std::int32_t Distance(const std::uint8_t* a, const std::uint8_t* b, std::size_t stride) {
    std::int32_t sum = 0; // 317 parameters * 255^2 stays far below 2^31
    for (std::size_t i = 0; i < stride; ++i) {
        const int difference = int{a[i]} - int{b[i]};
        sum += difference * difference;
    }
    return sum;
}

} // namespace

std::vector<SimilarSound> SimilarityIndex::Nearest(std::int64_t id, std::size_t limit) const {
    const auto found = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (found == m_ids.end() || *found != id)
        return {};
    const std::uint8_t* target = m_vectors.data() + (found - m_ids.begin()) * m_stride;
    std::vector<SimilarSound> all;
    all.reserve(m_ids.size());
    for (std::size_t n = 0; n < m_ids.size(); ++n) {
        if (m_ids[n] != id)
            all.push_back({m_ids[n], Distance(m_vectors.data() + n * m_stride, target, m_stride)});
    }
    const auto closer = [](const SimilarSound& a, const SimilarSound& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
    };
    const std::size_t count = std::min(limit, all.size());
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count), all.end(),
                      closer);
    all.resize(count);
    return all;
}

int SimilarityIndex::Likeness(std::int64_t distance) const {
    if (distance <= 0 || m_dimensions == 0)
        return 100;
    const double largest = static_cast<double>(m_dimensions) * 255.0 * 255.0;
    const double share = std::sqrt(std::min(1.0, static_cast<double>(distance) / largest));
    // Rounded down, so that a sound that differs at all never reads as 100 % alike; the small
    // addend keeps a share that lands on a whole percent from dropping below it in binary.
    return std::min(99, static_cast<int>(std::floor(100.0 * (1.0 - share) + 1e-9)));
}
