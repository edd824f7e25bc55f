#pragma once
// What is kept of each sound beside its bytes so that More Like This and Show Variants read
// only what they need: the vector of its parameters (names left out), each scaled from its
// catalogue range to 0..255 so that a step of a 0..3 choice counts as much as a sweep of a
// 0..100 level; and its variant bands, hashes of four interleaved quarters of those parameters.
// Two sounds that differ in at most kVariantBands - 1 parameters agree on at least one whole
// band, so near-duplicates are found by equal keys instead of by comparing every pair.

#include "codec/d50_reader.h"

#include <array>
#include <cstdint>
#include <vector>

// A vector's bytes, the parameters padded with zeros (which add nothing to a distance) to whole
// lanes of any vector unit, so that the distance loop has no remainder.
inline constexpr std::size_t kVectorBytes = 320;
// The vectors kept in one row of the library (see the schema).
inline constexpr std::int64_t kVectorsPerPack = 12;

inline constexpr int kVariantBands = 4;
// Sounds that differ in at most this many parameters are variants of each other.
inline constexpr int kVariantParameters = kVariantBands - 1;

struct ComparedParameter {
    int offset; // the byte, which is also the catalogue's row
    int span;   // high - low
};

// The parameters compared, in byte order: every catalogue row with a range, names aside.
const std::vector<ComparedParameter>& ComparedParameters();

// kVectorBytes bytes.
std::vector<std::uint8_t> ParameterVector(const d50::PatchData& patch);
std::array<std::int64_t, kVariantBands> VariantBands(const d50::PatchData& patch);
