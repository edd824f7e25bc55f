#include "model/imported_bank.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using ::testing::ElementsAre;

namespace {

d50::PatchData FilledPatch(std::uint8_t fill) {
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
    std::fill(contents.internal.begin() + kReverbOffset, contents.internal.end(), 0x33);
    contents.reverbComplete = true;
    // Three single patches, the second not whole.
    contents.wholeTemporaryPatches = {{0, FilledPatch(0x21)}, {2, FilledPatch(0x23)}};
    contents.temporaryPatchCount = 3;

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
}

TEST(ImportBank, SinglePatchesBeyondSixtyFourAreLeftOverAndTheReverbIsTheFactoryOne) {
    d50::Contents contents;
    for (int i = 0; i < 66; ++i) {
        contents.wholeTemporaryPatches.push_back(
            {static_cast<std::size_t>(i), FilledPatch(static_cast<std::uint8_t>(i + 1))});
    }
    contents.temporaryPatchCount = 66;
    const ImportedBank imported = ImportBank(contents);
    EXPECT_EQ(imported.patches, 64);
    EXPECT_EQ(imported.leftOver, 2);
    EXPECT_EQ(imported.bank.At(63).data[0], 64);
    EXPECT_TRUE(imported.factoryReverb);
    PatchBank factory;
    factory.LoadFactory();
    EXPECT_EQ(imported.bank.reverb, factory.reverb);
}

// Several files into one bank, as the command line's import does: a later file's patches keep
// their own slots where they are free, its damaged slot stays empty, and those whose slot an
// earlier file took go to the free slots after.
TEST(PlaceContents, ALaterFileKeepsItsFreeSlotsAndMovesTheRestToTheFreeOnes) {
    PatchBank bank;
    bank.InitEmpty();
    TakenSlots taken{};
    d50::Contents singles;
    singles.wholeTemporaryPatches = {{0, FilledPatch(0x21)}, {1, FilledPatch(0x22)}};
    singles.temporaryPatchCount = 2;
    const PlacedContents first = PlaceContents(singles, bank, taken);
    EXPECT_EQ(first.patches, 2);

    d50::Contents dump;
    for (int slot : {0, 1, 2, 4}) {
        PutSlot(dump, slot, static_cast<std::uint8_t>(0x10 + slot));
    }
    dump.incompleteSlots = {3};
    dump.wholeTemporaryPatches = {{1, FilledPatch(0x31)}};
    dump.temporaryPatchCount = 2; // the first did not arrive whole
    const PlacedContents second = PlaceContents(dump, bank, taken);
    EXPECT_EQ(second.patches, 5);
    EXPECT_EQ(second.leftOver, 0);
    EXPECT_THAT(second.damagedSlots, ElementsAre(3, 7));
    const std::uint8_t expected[] = {0x21, 0x22, 0x12, 0x00, 0x14, 0x10, 0x11, 0x00, 0x31};
    for (int slot = 0; slot < 9; ++slot) {
        SCOPED_TRACE(slot);
        if (expected[slot] == 0) {
            EXPECT_EQ(bank.At(slot).empty, 1);
        } else {
            EXPECT_EQ(bank.At(slot).data[0], expected[slot]);
        }
    }
    EXPECT_EQ(std::count(taken.begin(), taken.end(), true), 9);
}

// A file that dumps the memory twice: the first dump's patches keep their slots, the second's
// fill what the first left free and take the free slots after, and the rest are left over.
TEST(ImportBank, ALaterDumpOfTheMemoryFillsTheFreeSlotsAndTheRestIsLeftOver) {
    d50::Contents contents;
    for (int slot = 0; slot < 10; ++slot) {
        PutSlot(contents, slot, static_cast<std::uint8_t>(0x10 + slot));
    }
    contents.incompleteSlots = {10};
    contents.internalDumps = 2;
    contents.laterDumps = {{36048, {{0, FilledPatch(0x40)}, {10, FilledPatch(0x4A)}}},
                           {72096, {{20, FilledPatch(0x54)}}}};
    const ImportedBank imported = ImportBank(contents);
    EXPECT_EQ(imported.patches, 13);
    EXPECT_EQ(imported.memoryDumps, 2);
    EXPECT_EQ(imported.bank.At(0).data[0], 0x10);
    EXPECT_EQ(imported.bank.At(10).data[0], 0x4A); // whole in the later dump
    EXPECT_EQ(imported.bank.At(11).data[0], 0x40); // its slot was the first dump's
    EXPECT_EQ(imported.bank.At(20).data[0], 0x54);
    EXPECT_TRUE(imported.damagedSlots.empty());

    d50::Contents full;
    for (int slot = 0; slot < 64; ++slot) {
        PutSlot(full, slot, 0x11);
    }
    full.internalDumps = 2;
    full.laterDumps = {{36048, {}}};
    for (int slot = 0; slot < 64; ++slot) {
        full.laterDumps[0].wholePatches.push_back({slot, FilledPatch(0x22)});
    }
    const ImportedBank both = ImportBank(full);
    EXPECT_EQ(both.patches, 64);
    EXPECT_EQ(both.leftOver, 64);
    EXPECT_EQ(both.bank.At(63).data[0], 0x11);
}
