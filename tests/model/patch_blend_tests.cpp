// Morph (blend) and Nudge: what each parameter becomes between two patches.

#include "model/name_code.h"
#include "model/param_catalogue.h"
#include "model/patch_bank.h"
#include "model/patch_blend.h"
#include "model/randomizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using d50::PatchData;

constexpr int kCutoff = 13;                         // U partial 1, 0..100
constexpr int kFine = 1;                            // U partial 1, stored 0..100
constexpr int kTvfBias = 16;                        // U partial 1 bias point
constexpr int kUpperStructure = kUpperCommon + 10;  // a number with no "between"
constexpr int kUpperChorusType = kUpperCommon + 42; // likewise
constexpr int kLowEqFrequency = kUpperCommon + 37;  // a choice on a scale
constexpr int kReverbType = kPatchCommon + 30;      // a choice
constexpr int kTotalVolume = kPatchCommon + 32;
constexpr int kUnusedByte = kUpperPartial1 + 60;

PatchData PatchA() {
    PatchData a{};
    EncodeName("Alpha", kPatchNameLength, a.data() + kPatchNameOffset);
    a[kCutoff] = 10;
    a[kFine] = 0;
    a[kTvfBias] = 10; // <B1
    a[kUpperStructure] = 0;
    a[kUpperChorusType] = 0;
    a[kLowEqFrequency] = 2;
    a[kReverbType] = 0;
    a[kTotalVolume] = 100;
    a[kUnusedByte] = 0x55;
    return a;
}

PatchData PatchB() {
    PatchData b{};
    EncodeName("Beta", kPatchNameLength, b.data() + kPatchNameOffset);
    b[kCutoff] = 15;
    b[kFine] = 100;
    b[kTvfBias] = 64 + 30; // above the point
    b[kUpperStructure] = 6;
    b[kUpperChorusType] = 7;
    b[kLowEqFrequency] = 12;
    b[kReverbType] = 5;
    b[kTotalVolume] = 0;
    b[kUnusedByte] = 0x11;
    return b;
}

ParamGroupSet Only(std::initializer_list<ParamGroup> groups) {
    ParamGroupSet set;
    for (ParamGroup group : groups) {
        set.Set(group, true);
    }
    return set;
}

TEST(BlendPatches, FollowsTheRuleOfEachKindOfValue) {
    struct Case {
        const char* what;
        int byte;
        double amount;
        int expected;
    };
    const Case cases[] = {
        {"number, a quarter", kCutoff, 0.25, 11}, // 11.25
        {"number, half: halves go toward b", kCutoff, 0.5, 13},
        {"number from the top down, half", kTotalVolume, 0.5, 50},
        {"number, 30 %", kTotalVolume, 0.3, 70},
        {"signed number, 30 %", kFine, 0.3, 30},
        {"ordered choice, half", kLowEqFrequency, 0.5, 7},
        {"choice just below the middle", kReverbType, 0.49, 0},
        {"choice at the middle", kReverbType, 0.5, 5},
        {"structure below the middle", kUpperStructure, 0.49, 0},
        {"structure at the middle", kUpperStructure, 0.5, 6},
        {"chorus type at the middle", kUpperChorusType, 0.5, 7},
        // The direction is a's until the middle, the note moves on its own scale.
        {"bias point, a quarter", kTvfBias, 0.25, 15},
        {"bias point, half", kTvfBias, 0.5, 64 + 20},
        {"byte of no parameter, full", kUnusedByte, 1.0, 0x55},
    };
    const ParamGroupSet none;
    for (const Case& c : cases) {
        const PatchData result = BlendPatches(PatchA(), PatchB(), c.amount, none);
        EXPECT_EQ(result[static_cast<std::size_t>(c.byte)], c.expected) << c.what;
    }
    EXPECT_EQ(DecodeName(BlendPatches(PatchA(), PatchB(), 0.49, none).data() + kPatchNameOffset, 5),
              "Alpha");
    EXPECT_EQ(DecodeName(BlendPatches(PatchA(), PatchB(), 0.5, none).data() + kPatchNameOffset, 5),
              "Beta ");
}

TEST(BlendPatches, EndsAreAByteForByteAndBInEveryUnlockedGroup) {
    PatchData a = PatchA();
    a[kUpperPartial2 + 47] = 112; // out of range, as published banks have it
    a[kPatchCommon + 50] = 0x7F;
    const PatchData b = PatchB();
    const ParamGroupSet locks = ParamGroupSet::DefaultLocks();
    EXPECT_EQ(BlendPatches(a, b, 0.0, locks), a);
    EXPECT_EQ(BlendPatches(a, b, 0.0, ParamGroupSet{}), a);

    const PatchData full = BlendPatches(a, b, 1.0, locks);
    for (int index = 0; index < ParamCatalogue::kRows; ++index) {
        const std::size_t at = static_cast<std::size_t>(index);
        const std::optional<ParamGroup> group = GroupOfByte(index);
        const std::uint8_t expected = group && !locks.Has(*group) ? b[at] : a[at];
        EXPECT_EQ(full[at], expected) << "byte " << index;
    }
}

TEST(BlendPatches, LeavesALockedGroupAloneAtEveryAmount) {
    const ParamGroupSet locks = Only({ParamGroup::Filter, ParamGroup::Reverb, ParamGroup::Names});
    const PatchData a = PatchA();
    const PatchData b = PatchB();
    for (int percent = 0; percent <= 100; ++percent) {
        const PatchData result = BlendPatches(a, b, percent / 100.0, locks);
        for (int index = 0; index < ParamCatalogue::kRows; ++index) {
            if (locks.HoldsByte(index)) {
                ASSERT_EQ(result[static_cast<std::size_t>(index)],
                          a[static_cast<std::size_t>(index)])
                    << percent << "% byte " << index;
            }
        }
        EXPECT_EQ(result[kTotalVolume], 100 - percent); // unlocked: it moves
    }
}

void ExpectAllInRange(const PatchData& patch, const char* what) {
    static const ParamCatalogue catalogue;
    for (int index = 0; index < ParamCatalogue::kRows; ++index) {
        ASSERT_TRUE(catalogue.Holds(index, patch.data()))
            << what << ": byte " << index << " = " << int(patch[static_cast<std::size_t>(index)]);
    }
}

std::vector<PatchData> FactoryPatches() {
    PatchBank bank;
    bank.LoadFactory();
    std::vector<PatchData> patches;
    for (int slot = 0; slot < 64; ++slot) {
        PatchData patch;
        std::copy(bank.At(slot).data.begin(), bank.At(slot).data.end(), patch.begin());
        patches.push_back(patch);
    }
    return patches;
}

TEST(BlendPatches, KeepsEveryByteInRangeForRandomAndFactoryParents) {
    const ParamCatalogue catalogue;
    RandomGenerator generator;
    std::vector<PatchData> parents = FactoryPatches();
    for (int i = 0; i < 16; ++i) {
        PatchData patch;
        RandomizePatch(catalogue, generator, patch.data());
        parents.push_back(patch);
    }
    const ParamGroupSet none;
    for (std::size_t i = 0; i < parents.size(); ++i) {
        const PatchData& a = parents[i];
        const PatchData& b = parents[(i * 7 + 3) % parents.size()];
        for (double amount : {0.01, 0.33, 0.5, 0.77, 1.0}) {
            ExpectAllInRange(BlendPatches(a, b, amount, none), "blend");
            ExpectAllInRange(NudgePatch(a, b, 0.1, NudgeDirection::Toward, none), "toward");
            ExpectAllInRange(NudgePatch(a, b, amount, NudgeDirection::Away, none), "away");
        }
    }
}

TEST(NudgePatch, MovesAStepTowardOrAwayWithinTheRange) {
    struct Case {
        const char* what;
        int byte;
        NudgeDirection direction;
        int expected;
    };
    const Case cases[] = {
        {"toward, a tenth of 90 down", kTotalVolume, NudgeDirection::Toward, 91},
        {"toward, less than one still moves one", kCutoff, NudgeDirection::Toward, 11},
        {"away, at least one", kCutoff, NudgeDirection::Away, 9},
        {"away, stops at the top", kTotalVolume, NudgeDirection::Away, 100},
        {"a choice does not move", kReverbType, NudgeDirection::Toward, 0},
        {"bias point: the note moves, not the direction", kTvfBias, NudgeDirection::Toward, 12},
    };
    const ParamGroupSet none;
    for (const Case& c : cases) {
        PatchData a = PatchA();
        a[kTotalVolume] = 100;
        PatchData b = PatchB();
        b[kTotalVolume] = 10;
        const PatchData result = NudgePatch(a, b, 0.1, c.direction, none);
        EXPECT_EQ(result[static_cast<std::size_t>(c.byte)], c.expected) << c.what;
    }
}

TEST(NudgePatch, RepeatedTowardArrivesAndLocksHold) {
    const ParamGroupSet locks = Only({ParamGroup::Filter});
    PatchData patch = PatchA();
    const PatchData b = PatchB();
    for (int i = 0; i < 60; ++i) {
        patch = NudgePatch(patch, b, 0.1, NudgeDirection::Toward, locks);
    }
    EXPECT_EQ(patch[kTotalVolume], b[kTotalVolume]);
    EXPECT_EQ(patch[kFine], b[kFine]);
    EXPECT_EQ(patch[kCutoff], PatchA()[kCutoff]);
    EXPECT_EQ(patch[kTvfBias], PatchA()[kTvfBias]);
    EXPECT_EQ(NudgePatch(PatchA(), b, 0.0, NudgeDirection::Away, ParamGroupSet{}), PatchA());
}

} // namespace

// Junk with the top bit in a name and in a byte of no parameter, as a file can hold them: a
// blend or nudge at any amount, locked or not, writes no byte a System Exclusive message cannot
// carry, and keeps the low seven bits of what it takes over.
TEST(BlendPatches, WritesNoByteWithTheTopBitWhateverTheParentsHold) {
    PatchData a = PatchA();
    PatchData b = PatchB();
    a[kUnusedByte] = 0xD5;
    a[kPatchNameOffset] = 0x81;
    b[kPatchNameOffset] = 0x92;
    b[kCutoff] = 0xF0;
    const auto noTopBit = [](const PatchData& patch) {
        return std::none_of(patch.begin(), patch.end(), [](std::uint8_t v) { return v > 0x7F; });
    };
    for (const ParamGroupSet locks :
         {ParamGroupSet{}, Only({ParamGroup::Names, ParamGroup::Filter})}) {
        for (const double amount : {0.0, 0.4, 1.0}) {
            SCOPED_TRACE(amount);
            const PatchData blended = BlendPatches(a, b, amount, locks);
            EXPECT_TRUE(noTopBit(blended));
            EXPECT_EQ(blended[kUnusedByte], 0x55);
            const PatchData nudged = NudgePatch(a, b, amount, NudgeDirection::Toward, locks);
            EXPECT_TRUE(noTopBit(nudged));
        }
    }
    EXPECT_EQ(BlendPatches(a, b, 1.0, {})[kPatchNameOffset], 0x12);
}
