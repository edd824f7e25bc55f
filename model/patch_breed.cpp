#include "model/patch_breed.h"

#include "model/param_shape.h"

#include <algorithm>
#include <cstring>

namespace {

// A draw of 0..count-1.
int Draw(RandomGenerator& generator, int count) {
    return generator.Next() % count;
}

// A value moved by up to amount percent of a range of highest + 1 values, within it.
int Moved(RandomGenerator& generator, int stored, int highest, int amount) {
    const int reach = std::max(1, (highest * amount + 99) / 100);
    return std::clamp(stored + Draw(generator, 2 * reach + 1) - reach, 0, highest);
}

// Which unit of crossover byte index belongs to: its group, or its 64-byte block.
int UnitOfByte(int index, ParamGroup group, CrossoverUnit unit) {
    return unit == CrossoverUnit::Groups ? static_cast<int>(group)
                                         : index / static_cast<int>(kBlockSize);
}

constexpr int kBlockUnits = static_cast<int>(kPatchSize / kBlockSize);
constexpr int kMostUnits = std::max(kParamGroupCount, kBlockUnits);

d50::PatchData Crossover(std::span<const d50::PatchData> parents, const BreedOptions& options,
                         RandomGenerator& generator) {
    d50::PatchData child = parents.front();
    if (parents.size() < 2) {
        return child;
    }
    // One draw a unit, in the unit's order, whether locked or not: the children of a seed stay
    // the same whatever the locks.
    std::array<int, kMostUnits> parentOfUnit{};
    const int units = options.unit == CrossoverUnit::Groups ? kParamGroupCount : kBlockUnits;
    for (int unit = 0; unit < units; ++unit) {
        parentOfUnit[static_cast<std::size_t>(unit)] =
            Draw(generator, static_cast<int>(parents.size()));
    }
    for (int index = 0; index < ParamCatalogue::kRows; ++index) {
        const std::optional<ParamGroup> group = GroupOfByte(index);
        if (!group || options.locks.Has(*group)) {
            continue;
        }
        const int parent =
            parentOfUnit[static_cast<std::size_t>(UnitOfByte(index, *group, options.unit))];
        child[static_cast<std::size_t>(index)] =
            parents[static_cast<std::size_t>(parent)][static_cast<std::size_t>(index)];
    }
    return child;
}

} // namespace

void MutatePatch(d50::PatchData& patch, int amount, ParamGroupSet locks,
                 RandomGenerator& generator) {
    amount = std::clamp(amount, 0, kMaxBreedAmount);
    if (amount == 0) {
        return;
    }
    const ParamCatalogue& catalogue = ShapeCatalogue();
    for (int index = 0; index < ParamCatalogue::kRows; ++index) {
        const ValueShape shape = ShapeOfByte(catalogue, index);
        if (shape == ValueShape::None || shape == ValueShape::Name || locks.HoldsByte(index)) {
            continue;
        }
        const ParamDescriptor& row = catalogue[index];
        std::uint8_t& byte = patch[static_cast<std::size_t>(index)];
        const int stored = ClampStored(row, StoredValue(byte));
        const int chance = Draw(generator, 2 * kMaxBreedAmount);
        int result = stored;
        switch (shape) {
        case ValueShape::Scale:
            if (chance < 2 * amount) {
                result = Moved(generator, stored, row.HighestStored(), amount);
            }
            break;
        case ValueShape::Step:
            if (chance < amount) {
                result = Draw(generator, row.HighestStored() + 1);
            }
            break;
        case ValueShape::BiasPoint: {
            int direction = stored / kBiasHalf;
            int note = stored % kBiasHalf;
            if (chance < amount) {
                direction = Draw(generator, 2);
            }
            if (chance < 2 * amount) {
                note = Moved(generator, note, kBiasHalf - 1, amount);
            }
            result = direction * kBiasHalf + note;
            break;
        }
        case ValueShape::Name:
        case ValueShape::None:
            break;
        }
        byte = static_cast<std::uint8_t>(result);
    }
}

std::vector<d50::PatchData> BreedChildren(std::span<const d50::PatchData> parents,
                                          const BreedOptions& options) {
    std::vector<d50::PatchData> children;
    if (parents.empty()) {
        return children;
    }
    parents = parents.first(std::min<std::size_t>(parents.size(), kMaxBreedParents));
    RandomGenerator generator(options.seed);
    for (int i = 0; i < options.children; ++i) {
        children.push_back(Crossover(parents, options, generator));
        MutatePatch(children.back(), options.amount, options.locks, generator);
        ClearTopBits(children.back());
    }
    return children;
}
