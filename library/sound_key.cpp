#include "library/sound_key.h"

#include "model/name_code.h"
#include "model/patch_record.h"

#include <algorithm>

namespace {

// FNV-1a: stable across builds and platforms, so a database moves between machines.
std::int64_t Fnv1a(const d50::PatchData& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return static_cast<std::int64_t>(hash);
}

std::string TrimmedName(const d50::PatchData& patch, std::size_t offset, std::size_t length) {
    std::string name = DecodeName(patch.data() + offset, length);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

} // namespace

d50::PatchData UsedBytes(const d50::PatchData& patch) {
    d50::PatchData used{};
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (IsUsedPatchByte(i)) {
            used[i] = patch[i];
        }
    }
    return used;
}

bool SameSound(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    if (a.size() != kPatchSize || b.size() != kPatchSize) {
        return false;
    }
    for (std::size_t i = 0; i < kPatchSize; ++i) {
        if (IsUsedPatchByte(i) && a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

std::int64_t SoundHash(const d50::PatchData& patch) {
    return Fnv1a(UsedBytes(patch));
}

std::int64_t VariantKey(const d50::PatchData& patch) {
    d50::PatchData blanked = UsedBytes(patch);
    std::fill_n(blanked.begin() + kPatchNameOffset, kPatchNameLength, 0);
    std::fill_n(blanked.begin() + kUpperToneNameOffset, kToneNameLength, 0);
    std::fill_n(blanked.begin() + kLowerToneNameOffset, kToneNameLength, 0);
    return Fnv1a(blanked);
}

SoundNames NamesOf(const d50::PatchData& patch) {
    return {TrimmedName(patch, kPatchNameOffset, kPatchNameLength),
            TrimmedName(patch, kUpperToneNameOffset, kToneNameLength),
            TrimmedName(patch, kLowerToneNameOffset, kToneNameLength)};
}
