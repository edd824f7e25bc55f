#include "library/sound_features.h"

#include "model/param_catalogue.h"

#include <algorithm>
#include <stdexcept>

const std::vector<ComparedParameter>& ComparedParameters() {
    static const std::vector<ComparedParameter> parameters = [] {
        const ParamCatalogue catalogue;
        std::vector<ComparedParameter> list;
        for (int index = 0; index < ParamCatalogue::kRows; ++index) {
            const ParamDescriptor& row = catalogue[index];
            if (row.kind == ParamKind::None || row.kind == ParamKind::Name || row.high <= row.low) {
                continue;
            }
            list.push_back({index, row.high - row.low});
        }
        if (list.size() > kVectorBytes) {
            throw std::logic_error("the parameter vector outgrew its bytes");
        }
        return list;
    }();
    return parameters;
}

std::vector<std::uint8_t> ParameterVector(const d50::PatchData& patch) {
    const std::vector<ComparedParameter>& parameters = ComparedParameters();
    std::vector<std::uint8_t> vector(kVectorBytes);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // Stored values run from 0 (the catalogue's low end) to high - low; damaged data
        // above counts as the top.
        const int value = std::min<int>(patch[static_cast<std::size_t>(parameters[i].offset)],
                                        parameters[i].span);
        vector[i] = static_cast<std::uint8_t>(value * 255 / parameters[i].span);
    }
    return vector;
}

std::array<std::int64_t, kVariantBands> VariantBands(const d50::PatchData& patch) {
    const std::vector<ComparedParameter>& parameters = ComparedParameters();
    // FNV-1a, as the sound's own keys: stable across builds, so a library moves between
    // machines. The raw bytes, not the scaled vector: two damaged values must not meet.
    std::array<std::uint64_t, kVariantBands> hashes;
    hashes.fill(0xcbf29ce484222325ull);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        std::uint64_t& hash = hashes[i % kVariantBands];
        hash ^= patch[static_cast<std::size_t>(parameters[i].offset)];
        hash *= 0x100000001b3ull;
    }
    std::array<std::int64_t, kVariantBands> bands{};
    for (int band = 0; band < kVariantBands; ++band) {
        bands[static_cast<std::size_t>(band)] =
            static_cast<std::int64_t>(hashes[static_cast<std::size_t>(band)]);
    }
    return bands;
}
