#pragma once
// The D50's memory as every layer counts it. A patch is 448 bytes: seven blocks of 64 (upper
// partials 1 and 2, upper common, lower partials 1 and 2, lower common, patch common), the same
// in the temporary area at 00-00-00, in each slot of the internal memory and in a patch file.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kPatchSize = 448;

namespace d50 {

using PatchData = std::array<std::uint8_t, kPatchSize>;

} // namespace d50
