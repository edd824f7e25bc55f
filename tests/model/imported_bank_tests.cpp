#include "model/imported_bank.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using ::testing::ElementsAre;

namespace {

d50::PatchData Patch(std::uint8_t fill) {
    d50::PatchData patch;
    patch.fill(fill);
    return patch;
}

void PutSlot(d50::Contents& contents, int slot, std::uint8_t fill) {
    std::fill_n(contents.internal.begin() + slot * 448, 448, fill);
    contents.slotWhole[static_cast<std::size_t>(slot)] = true;
}

} // namespace

TEST(ImportBank, InternalPatchesKeepTheirSlotsAndSinglePatchesTakeTheFreeOnes) {
    d50::Contents contents;
    PutSlot(contents, 0, 0x11);
    PutSlot(contents, 1, 0x12);
    contents.incompleteSlots = {2};
    std::fill(contents.internal.begin() + d50::kReverbStart, contents.internal.end(), 0x33);
    contents.reverbComplete = true;
    contents.temporaryPatches = {{Patch(0x21), true}, {Patch(0x22), false}, {Patch(0x23), true}};

    const ImportedBank imported = ImportBank(contents);
    EXPECT_EQ(imported.patches, 4);
    EXPECT_EQ(imported.bank.At(0).data[0], 0x11);
    EXPECT_EQ(imported.bank.At(1).data[447], 0x12);
    EXPECT_EQ(imported.bank.At(2).empty, 1);
    EXPECT_EQ(imported.bank.At(3).data[0], 0x21);
    EXPECT_EQ(imported.bank.At(4).empty, 1); // the damaged single patch keeps its place empty
    EXPECT_EQ(imported.bank.At(5).data[0], 0x23);
    EXPECT_THAT(imported.damagedSlots, ElementsAre(2, 4));
    EXPECT_FALSE(imported.factoryReverb);
    EXPECT_EQ(imported.bank.reverb[0], 0x33);
    EXPECT_EQ(imported.bank.Count(), 64);
    EXPECT_EQ(WholePatches(contents).size(), 4u);
}

TEST(ImportBank, SinglePatchesBeyondSixtyFourAreLeftOverAndTheReverbIsTheFactoryOne) {
    d50::Contents contents;
    for (int i = 0; i < 66; ++i) {
        contents.temporaryPatches.push_back({Patch(static_cast<std::uint8_t>(i + 1)), true});
    }
    const ImportedBank imported = ImportBank(contents);
    EXPECT_EQ(imported.patches, 64);
    EXPECT_EQ(imported.leftOver, 2);
    EXPECT_EQ(imported.bank.At(63).data[0], 64);
    EXPECT_TRUE(imported.factoryReverb);
    PatchBank factory;
    factory.LoadFactory();
    EXPECT_EQ(imported.bank.reverb, factory.reverb);
}
