#pragma once

#include "model/param_catalogue.h"

#include <cstdint>

// The classic linear congruential generator, written out so that the n-th randomized patch of a
// run is the same on every platform: state = state * 214013 + 2531011, draw = (state >> 16) &
// 0x7FFF.
class RandomGenerator {
public:
    RandomGenerator() = default;
    // A generator that starts from seed rather than 1, for draws a user repeats by their seed.
    explicit RandomGenerator(std::uint32_t seed) : m_state(seed) {}

    int Next();

private:
    std::uint32_t m_state = 1;
};

// The one generator of the process; never seeded. UI thread only.
RandomGenerator& ProcessRandomGenerator();

// Fills the 448 bytes of patch with values drawn within each row's range, in byte order.
void RandomizePatch(const ParamCatalogue& catalogue, RandomGenerator& generator,
                    std::uint8_t* patch);
