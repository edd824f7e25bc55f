#pragma once
// What identifies a sound in the library: the bytes of its 448 that the D50 reads. Two patches
// that differ only in the unused tails of their blocks are one sound. A sound is looked up by a
// hash of its used bytes (the used bytes themselves are compared on a hit), and sounds that
// differ only in their three names (patch name and both tone names) share a variant key, the
// hash of the used bytes with the names blanked.

#include "codec/d50_reader.h"

#include <cstdint>
#include <span>
#include <string>

// patch with every byte the instrument ignores set to 0.
d50::PatchData UsedBytes(const d50::PatchData& patch);
bool SameSound(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

std::int64_t SoundHash(const d50::PatchData& patch);
std::int64_t VariantKey(const d50::PatchData& patch);

struct SoundNames {
    std::string patch; // without trailing blanks
    std::string upperTone;
    std::string lowerTone;
};

SoundNames NamesOf(const d50::PatchData& patch);
