#include "library/similarity_index.h"

#include "library/library.h"
#include "model/param_catalogue.h"

#include <algorithm>
#include <cmath>

SimilarityIndex::SimilarityIndex() {
    const ParamCatalogue catalogue;
    for (int index = 0; index < ParamCatalogue::kRows; ++index) {
        const ParamDescriptor& row = catalogue[index];
        if (row.kind == ParamKind::None || row.kind == ParamKind::Name || row.high <= row.low)
            continue;
        m_indices.push_back(index);
        m_spans.push_back(row.high - row.low);
    }
}

std::vector<std::uint8_t> SimilarityIndex::Pack(const d50::PatchData& patch) const {
    std::vector<std::uint8_t> packed(m_indices.size());
    for (std::size_t i = 0; i < m_indices.size(); ++i) {
        // Stored values run from 0 (the catalogue's low end) to high - low; damaged data
        // above counts as the top.
        const int value = std::min<int>(patch[static_cast<std::size_t>(m_indices[i])], m_spans[i]);
        packed[i] = static_cast<std::uint8_t>(value * 255 / m_spans[i]);
    }
    return packed;
}

void SimilarityIndex::Add(std::int64_t id, const d50::PatchData& patch) {
    const std::vector<std::uint8_t> packed = Pack(patch);
    m_ids.push_back(id);
    m_vectors.insert(m_vectors.end(), packed.begin(), packed.end());
}

void SimilarityIndex::Load(Library& library) {
    SqliteStatement statement(library.Connection().Handle(),
                              "SELECT id, data FROM sounds WHERE NOT hidden ORDER BY id");
    d50::PatchData patch{};
    while (statement.Step()) {
        const std::span<const std::uint8_t> bytes = statement.Blob(1);
        if (bytes.size() != patch.size())
            continue;
        std::copy(bytes.begin(), bytes.end(), patch.begin());
        Add(statement.Int(0), patch);
    }
}

std::vector<SimilarSound> SimilarityIndex::Nearest(std::int64_t id, std::size_t limit) const {
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    if (found == m_ids.end())
        return {};
    const std::size_t dims = Dimensions();
    const std::uint8_t* target = m_vectors.data() + (found - m_ids.begin()) * dims;
    std::vector<SimilarSound> all;
    all.reserve(m_ids.size());
    for (std::size_t n = 0; n < m_ids.size(); ++n) {
        if (m_ids[n] == id)
            continue;
        const std::uint8_t* vector = m_vectors.data() + n * dims;
        std::int32_t sum = 0; // 317 parameters * 255^2 stays far below 2^31
        for (std::size_t i = 0; i < dims; ++i) {
            const int difference = int{vector[i]} - int{target[i]};
            sum += difference * difference;
        }
        all.push_back({m_ids[n], sum});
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
    if (distance <= 0 || m_indices.empty())
        return 100;
    const double largest = static_cast<double>(m_indices.size()) * 255.0 * 255.0;
    const double share = std::sqrt(std::min(1.0, static_cast<double>(distance) / largest));
    // Rounded down, so that a sound that differs at all never reads as 100 % alike; the small
    // addend keeps a share that lands on a whole percent from dropping below it in binary.
    return std::min(99, static_cast<int>(std::floor(100.0 * (1.0 - share) + 1e-9)));
}
