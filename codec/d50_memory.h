#pragma once
// The D50's memory as every layer counts it. A patch is 448 bytes: seven blocks of 64 (upper
// partials 1 and 2, upper common, lower partials 1 and 2, lower common, patch common), the same
// in the temporary area at 00-00-00, in each slot of the internal memory and in a patch file.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kPatchSize = 448;
// The internal memory's patches, slots 0..63 (the D50's banks and numbers 11..88).
inline constexpr int kBankSlots = 64;
// After the patches, from 03-60-00: the 16 user reverb types 17-32, 376 bytes each.
inline constexpr std::size_t kReverbOffset = kPatchSize * kBankSlots; // 28672
inline constexpr std::size_t kReverbSize = 6016;

namespace d50 {

using PatchData = std::array<std::uint8_t, kPatchSize>;

} // namespace d50
