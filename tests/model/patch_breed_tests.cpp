// Breed: children by crossover and mutation, the same for the same seed.

#include "model/name_code.h"
#include "model/param_catalogue.h"
#include "model/patch_breed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

using d50::PatchData;

// Two parents that differ in every byte of every parameter: all lowest values against all
// highest ones.
std::vector<PatchData> OppositeParents() {
    const ParamCatalogue catalogue;
    PatchData low{};
    PatchData high{};
    for (int index = 0; index < ParamCatalogue::kRows; ++index) {
        const ParamDescriptor& row = catalogue[index];
        if (row.kind == ParamKind::Number || row.kind == ParamKind::Note ||
            row.kind == ParamKind::Choice || row.kind == ParamKind::BiasPoint) {
            high[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(row.HighestStored());
        }
    }
    EncodeName("AAAAAAAAAAAAAAAAAA", kPatchNameLength, low.data() + kPatchNameOffset);
    EncodeName("ZZZZZZZZZZZZZZZZZZ", kPatchNameLength, high.data() + kPatchNameOffset);
    for (std::size_t tone : {kUpperToneNameOffset, kLowerToneNameOffset}) {
        EncodeName("AAAAAAAAAA", kToneNameLength, low.data() + tone);
        EncodeName("ZZZZZZZZZZ", kToneNameLength, high.data() + tone);
    }
    low[kUpperPartial1 + 60] = 0x11; // no parameter: always the first parent's
    high[kUpperPartial1 + 60] = 0x22;
    return {low, high};
}

TEST(BreedChildren, TheSameSeedGivesTheSameChildrenAndAnotherSeedOthers) {
    const std::vector<PatchData> parents = OppositeParents();
    BreedOptions options;
    options.amount = 40;
    options.seed = 1234;
    const std::vector<PatchData> first = BreedChildren(parents, options);
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(BreedChildren(parents, options), first);
    options.seed = 1235;
    EXPECT_NE(BreedChildren(parents, options), first);
    EXPECT_EQ(std::set<PatchData>(first.begin(), first.end()).size(), first.size());
}

TEST(BreedChildren, NoChildChangesALockedGroupAndEveryValueStaysInRange) {
    const ParamCatalogue catalogue;
    const std::vector<PatchData> parents = OppositeParents();
    BreedOptions options;
    options.amount = 100;
    options.children = 32;
    for (CrossoverUnit unit : {CrossoverUnit::Groups, CrossoverUnit::Blocks}) {
        options.unit = unit;
        for (const PatchData& child : BreedChildren(parents, options)) {
            for (int index = 0; index < ParamCatalogue::kRows; ++index) {
                const std::size_t at = static_cast<std::size_t>(index);
                if (options.locks.HoldsByte(index) || !GroupOfByte(index)) {
                    ASSERT_EQ(child[at], parents[0][at]) << "byte " << index;
                }
                ASSERT_TRUE(catalogue.Holds(index, child.data())) << "byte " << index;
            }
        }
    }
}

// For each child, which parent each unit's bytes came from; fails when a unit mixes them.
void ExpectUnitsWhole(CrossoverUnit unit) {
    const std::vector<PatchData> parents = OppositeParents();
    BreedOptions options;
    options.amount = 0;
    options.locks = ParamGroupSet{};
    options.unit = unit;
    std::set<int> fromSecond;
    for (const PatchData& child : BreedChildren(parents, options)) {
        std::map<int, int> parentOfUnit;
        for (int index = 0; index < ParamCatalogue::kRows; ++index) {
            const std::optional<ParamGroup> group = GroupOfByte(index);
            if (!group) {
                continue;
            }
            const std::size_t at = static_cast<std::size_t>(index);
            const int parent = child[at] == parents[0][at] ? 0 : 1;
            ASSERT_EQ(child[at], parents[static_cast<std::size_t>(parent)][at]);
            const int key = unit == CrossoverUnit::Groups ? static_cast<int>(*group)
                                                          : index / static_cast<int>(kBlockSize);
            const auto [it, inserted] = parentOfUnit.emplace(key, parent);
            ASSERT_EQ(it->second, parent) << "unit " << key << " mixes parents at " << index;
            if (parent == 1) {
                fromSecond.insert(key);
            }
        }
    }
    // Over 16 children every unit came from the second parent at least once.
    EXPECT_EQ(fromSecond.size(),
              unit == CrossoverUnit::Groups ? std::size_t{kParamGroupCount} : std::size_t{7});
}

TEST(BreedChildren, CrossoverTakesEachGroupWholeFromOneParent) {
    ExpectUnitsWhole(CrossoverUnit::Groups);
}

TEST(BreedChildren, CrossoverOfBlocksTakesEachPartialWhole) {
    ExpectUnitsWhole(CrossoverUnit::Blocks);
}

TEST(BreedChildren, MutationAmountZeroGivesTheParentBack) {
    PatchData parent = OppositeParents()[1];
    parent[kUpperPartial2 + 47] = 112; // out of range: still given back as it is
    BreedOptions options;
    options.amount = 0;
    options.locks = ParamGroupSet{};
    for (const PatchData& child : BreedChildren(std::span(&parent, 1), options)) {
        EXPECT_EQ(child, parent);
    }
    EXPECT_TRUE(BreedChildren({}, options).empty());
}

TEST(BreedChildren, AWilderAmountChangesMoreParameters) {
    const PatchData parent = OppositeParents()[0];
    const auto changedBytes = [&](int amount) {
        BreedOptions options;
        options.amount = amount;
        options.locks = ParamGroupSet{};
        int changed = 0;
        for (const PatchData& child : BreedChildren(std::span(&parent, 1), options)) {
            for (std::size_t at = 0; at < kPatchSize; ++at) {
                changed += child[at] != parent[at];
            }
        }
        return changed;
    };
    const int subtle = changedBytes(5);
    const int wild = changedBytes(90);
    EXPECT_GT(subtle, 0);
    EXPECT_GT(wild, 4 * subtle);
}

} // namespace

// Junk with the top bit in every byte the D50 never reads and in the names: the children are
// valid System Exclusive data, locks or not.
TEST(BreedChildren, NoChildHasAByteWithTheTopBit) {
    std::vector<PatchData> parents = OppositeParents();
    for (PatchData& parent : parents) {
        for (std::size_t at = 0; at < parent.size(); ++at) {
            if (!IsUsedPatchByte(at) || at == kPatchNameOffset) {
                parent[at] = static_cast<std::uint8_t>(parent[at] | 0x80);
            }
        }
    }
    BreedOptions options;
    options.children = 8;
    options.amount = 50;
    for (const bool locked : {false, true}) {
        options.locks.Set(ParamGroup::Names, locked);
        for (const PatchData& child : BreedChildren(parents, options)) {
            EXPECT_TRUE(
                std::none_of(child.begin(), child.end(), [](std::uint8_t v) { return v > 0x7F; }));
            EXPECT_EQ(child[kUpperPartial1 + 60], 0x11);
        }
    }
}
