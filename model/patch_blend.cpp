#include "model/patch_blend.h"

#include "model/param_shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

std::uint8_t Byte(int stored) {
    return static_cast<std::uint8_t>(stored);
}

// a + (b - a) * amount on the row's scale, rounded, halves away from a.
int Between(int a, int b, double amount) {
    const double offset = (b - a) * amount;
    return a + static_cast<int>(std::lround(offset));
}

// Calls apply(index, row, shape) for each parameter of an unlocked group.
template <typename Apply> void ForEachUnlocked(ParamGroupSet locks, Apply apply) {
    const ParamCatalogue& catalogue = ShapeCatalogue();
    for (int index = 0; index < ParamCatalogue::kRows; ++index) {
        const ValueShape shape = ShapeOfByte(catalogue, index);
        if (shape == ValueShape::None || locks.HoldsByte(index)) {
            continue;
        }
        apply(index, catalogue[index], shape);
    }
}

} // namespace

d50::PatchData BlendPatches(const d50::PatchData& a, const d50::PatchData& b, double amount,
                            ParamGroupSet locks) {
    d50::PatchData result = a;
    ClearTopBits(result);
    if (amount <= 0.0) {
        return result;
    }
    amount = std::min(amount, 1.0);
    const bool takeB = amount >= 0.5;
    ForEachUnlocked(locks, [&](int index, const ParamDescriptor& row, ValueShape shape) {
        const std::size_t at = static_cast<std::size_t>(index);
        const int storedA = ClampStored(row, StoredValue(a[at]));
        const int storedB = ClampStored(row, StoredValue(b[at]));
        switch (shape) {
        case ValueShape::Scale:
            result[at] = Byte(ClampStored(row, Between(storedA, storedB, amount)));
            break;
        case ValueShape::Step:
            result[at] = Byte(takeB ? storedB : storedA);
            break;
        case ValueShape::BiasPoint: {
            const int direction = (takeB ? storedB : storedA) / kBiasHalf;
            const int note = Between(storedA % kBiasHalf, storedB % kBiasHalf, amount);
            result[at] = Byte(direction * kBiasHalf + std::clamp(note, 0, kBiasHalf - 1));
            break;
        }
        case ValueShape::Name:
            // Name codes are taken as they are (the tree shows any byte of a name), but for
            // the top bit no System Exclusive data byte has.
            std::memcpy(result.data() + at, (takeB ? b : a).data() + at,
                        static_cast<std::size_t>(row.high));
            ClearTopBits(std::span(result).subspan(at, static_cast<std::size_t>(row.high)));
            break;
        case ValueShape::None:
            break;
        }
    });
    return result;
}

namespace {

// from moved step of the way toward (or away from) to, at least one value when they differ.
int Nudged(int from, int to, double step, NudgeDirection direction) {
    if (from == to) {
        return from;
    }
    const int sign = to > from ? 1 : -1;
    const int distance = std::max(1, static_cast<int>(std::lround(std::abs(to - from) * step)));
    const int moved = std::min(distance, std::abs(to - from));
    return direction == NudgeDirection::Toward ? from + sign * moved : from - sign * distance;
}

} // namespace

d50::PatchData NudgePatch(const d50::PatchData& a, const d50::PatchData& other, double step,
                          NudgeDirection direction, ParamGroupSet locks) {
    d50::PatchData result = a;
    ClearTopBits(result);
    if (step <= 0.0) {
        return result;
    }
    ForEachUnlocked(locks, [&](int index, const ParamDescriptor& row, ValueShape shape) {
        const std::size_t at = static_cast<std::size_t>(index);
        const int from = ClampStored(row, StoredValue(a[at]));
        const int to = ClampStored(row, StoredValue(other[at]));
        if (shape == ValueShape::Scale) {
            result[at] = Byte(ClampStored(row, Nudged(from, to, step, direction)));
        } else if (shape == ValueShape::Step) {
            result[at] = Byte(from);
        } else if (shape == ValueShape::BiasPoint) {
            const int note = Nudged(from % kBiasHalf, to % kBiasHalf, step, direction);
            result[at] = Byte(from / kBiasHalf * kBiasHalf + std::clamp(note, 0, kBiasHalf - 1));
        }
    });
    return result;
}
