#pragma once
// What identifies a sound in the library: its 448 bytes. A sound is looked up by a hash of them
// (the bytes themselves are compared on a hit), and sounds that differ only in their three names
// (patch name and both tone names) share a variant key, the hash of the bytes with the names
// blanked.

#include "codec/d50_reader.h"

#include <cstdint>
#include <string>

std::int64_t SoundHash(const d50::PatchData& patch);
std::int64_t VariantKey(const d50::PatchData& patch);

struct SoundNames {
    std::string patch; // without trailing blanks
    std::string upperTone;
    std::string lowerTone;
};

SoundNames NamesOf(const d50::PatchData& patch);
