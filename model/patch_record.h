#pragma once

#include "codec/d50_memory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kBlockSize = 64;

// Block starts within a patch, in the D50's own order.
inline constexpr std::size_t kUpperPartial1 = 0;
inline constexpr std::size_t kUpperPartial2 = 64;
inline constexpr std::size_t kUpperCommon = 128;
inline constexpr std::size_t kLowerPartial1 = 192;
inline constexpr std::size_t kLowerPartial2 = 256;
inline constexpr std::size_t kLowerCommon = 320;
inline constexpr std::size_t kPatchCommon = 384;

inline constexpr std::size_t kPatchNameOffset = 384;
inline constexpr std::size_t kPatchNameLength = 18;
inline constexpr std::size_t kUpperToneNameOffset = 128;
inline constexpr std::size_t kLowerToneNameOffset = 320;
inline constexpr std::size_t kToneNameLength = 10;

// The D50 reads only the first bytes of each 64-byte block; the tails are never looked at, and
// published banks carry junk (and converters' marker bytes) in them.
inline constexpr std::size_t kPartialUsedLength = 54;
inline constexpr std::size_t kToneCommonUsedLength = 48;
inline constexpr std::size_t kPatchCommonUsedLength = 40;

// Whether the instrument reads byte index (0..447) of a patch.
bool IsUsedPatchByte(std::size_t index);

// One D50 patch exactly as the instrument stores it.
class PatchRecord {
public:
    d50::PatchData data{};
    // 1 when the slot holds no patch. Recomputed from data on every Load, so it can never
    // disagree with bytes that arrived; copied along when a whole record is copied.
    int empty = 1;

    void Clear();
    void Load(const std::uint8_t* bytes); // kPatchSize bytes

    std::string PatchName() const;     // 18 characters, untrimmed
    std::string UpperToneName() const; // 10 characters, untrimmed
    std::string LowerToneName() const; // 10 characters, untrimmed
};

// A patch is empty when its bytes, read as signed 8-bit numbers, sum to 0.
bool IsEmptyPatch(const std::uint8_t* bytes);
