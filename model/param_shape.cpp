#include "model/param_shape.h"

#include <algorithm>
#include <cstddef>

namespace {

// Choices whose texts read as a scale: the TVF keyfollow fractions (-1 to 2, in order), the
// EQ frequencies and the EQ Q. The WG keyfollow is not one of them: its last two values (s1,
// s2) are curves of their own, not steps past 2.
bool IsOrderedChoice(std::size_t block, std::size_t position) {
    if (block == kPatchCommon) {
        return false;
    }
    if (block == kUpperCommon || block == kLowerCommon) {
        return position == 37 || position == 39 || position == 40;
    }
    return position == 15;
}

// Numbers that count kinds rather than amounts: the structure (1-7), the chorus type (1-8),
// the output mode (1-4) and the program change a patch sends. Structure 4 is no blend of 3
// and 5.
bool IsCategoryNumber(std::size_t block, std::size_t position) {
    if (block == kPatchCommon) {
        return position == 29 || position == 39;
    }
    if (block == kUpperCommon || block == kLowerCommon) {
        return position == 10 || position == 42;
    }
    return false;
}

} // namespace

void ClearTopBits(std::span<std::uint8_t> patch) {
    for (std::uint8_t& byte : patch) {
        byte &= 0x7F;
    }
}

const ParamCatalogue& ShapeCatalogue() {
    static const ParamCatalogue catalogue;
    return catalogue;
}

ValueShape ShapeOfByte(const ParamCatalogue& catalogue, int index) {
    const std::size_t byte = static_cast<std::size_t>(index);
    const std::size_t block = byte / kBlockSize * kBlockSize;
    const std::size_t position = byte % kBlockSize;
    switch (catalogue[index].kind) {
    case ParamKind::None:
        return ValueShape::None;
    case ParamKind::Name:
        return ValueShape::Name;
    case ParamKind::BiasPoint:
        return ValueShape::BiasPoint;
    case ParamKind::Note:
        return ValueShape::Scale;
    case ParamKind::Number:
        return IsCategoryNumber(block, position) ? ValueShape::Step : ValueShape::Scale;
    case ParamKind::Choice:
        return IsOrderedChoice(block, position) ? ValueShape::Scale : ValueShape::Step;
    }
    return ValueShape::None;
}

int ClampStored(const ParamDescriptor& row, int stored) {
    return std::clamp(stored, 0, row.HighestStored());
}
