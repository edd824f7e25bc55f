#include "model/randomizer.h"

int RandomGenerator::Next() {
    // Unsigned arithmetic wraps modulo 2^32 exactly as the generator requires.
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
}

RandomGenerator& ProcessRandomGenerator() {
    static RandomGenerator generator;
    return generator;
}

void RandomizePatch(const ParamCatalogue& catalogue, RandomGenerator& generator,
                    std::uint8_t* patch) {
    for (int i = 0; i < ParamCatalogue::kRows; ++i) {
        const ParamDescriptor& row = catalogue[i];
        if (row.kind == ParamKind::None) {
            // No draw here, so the n-th randomized patch of a run stays the same whatever
            // bytes the catalogue leaves undescribed.
            patch[i] = 0;
            continue;
        }
        // high - low values in all, not high - low + 1: the top value of each range (Fine 50,
        // Coarse C7, Bias Point C7>) never comes up, and the sequence of patches depends on it.
        patch[i] = static_cast<std::uint8_t>(generator.Next() % (row.high - row.low));
    }
}
