#include "model/name_code.h"
#include "model/randomizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

TEST(RandomGeneratorTest, StartsFromStateOne) {
    // The classic generator's first draws from state 1.
    RandomGenerator generator;
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}) {
        EXPECT_EQ(generator.Next(), expected);
    }
}

TEST(RandomizerTest, FirstRandomizationAfterStartUp) {
    const ParamCatalogue catalogue;
    RandomGenerator generator;
    d50::PatchData patch;
    patch.fill(0x5A);
    RandomizePatch(catalogue, generator, patch.data());

    EXPECT_EQ(patch[0], 41);
    EXPECT_EQ(patch[1], 67);
    EXPECT_EQ(patch[2], 10);
    EXPECT_EQ(patch[384], 4);
    EXPECT_EQ(patch[128], 3);
    EXPECT_EQ(catalogue.FormatLabel(0, patch.data()), "Coarse [F4]");
    EXPECT_EQ(catalogue.FormatLabel(1, patch.data()), "Fine [17]");
    EXPECT_EQ(catalogue.FormatLabel(2, patch.data()), "Keyfollow [7/8]");
    EXPECT_EQ(DecodeName(patch.data() + 384, 18), "D                 ");
    EXPECT_EQ(DecodeName(patch.data() + 128, 10), "C         ");
}

TEST(RandomizerTest, UndescribedBytesBecomeZero) {
    struct Range {
        int first, last;
    };
    const Range zeroed[] = {
        {54, 63},   {118, 127}, {129, 137}, {176, 191}, {246, 255},
        {310, 319}, {321, 329}, {368, 383}, {385, 401}, {424, 447},
    };
    const ParamCatalogue catalogue;
    RandomGenerator generator;
    for (int run = 0; run < 3; ++run) {
        d50::PatchData patch;
        patch.fill(0x7F);
        RandomizePatch(catalogue, generator, patch.data());
        for (const Range& r : zeroed) {
            for (int i = r.first; i <= r.last; ++i) {
                EXPECT_EQ(patch[static_cast<std::size_t>(i)], 0) << "byte " << i;
            }
        }
    }
}

TEST(RandomizerTest, EachRandomizationDraws317Numbers) {
    const ParamCatalogue catalogue;
    RandomGenerator randomized;
    d50::PatchData patch{};
    RandomizePatch(catalogue, randomized, patch.data());

    RandomGenerator counted;
    for (int i = 0; i < 317; ++i) {
        counted.Next();
    }
    EXPECT_EQ(randomized.Next(), counted.Next());
}

TEST(RandomizerTest, DrawnValuesStayBelowTheTopOfEachRange) {
    const ParamCatalogue catalogue;
    RandomGenerator generator;
    std::array<int, kPatchSize> highest{};
    for (int run = 0; run < 3000; ++run) {
        d50::PatchData patch{};
        RandomizePatch(catalogue, generator, patch.data());
        for (int i = 0; i < ParamCatalogue::kRows; ++i) {
            const std::size_t at = static_cast<std::size_t>(i);
            highest[at] = std::max(highest[at], int{patch[at]});
        }
    }
    // Literal tops: the highest value of each range never comes, the one below it does.
    struct Case {
        int index;
        int highestStored;
        const char* what;
    };
    const Case cases[] = {
        {1, 99, "Fine reaches 49, never 50"},
        {13, 99, "Cutoff Frequency reaches 99, never 100"},
        {0, 71, "Coarse reaches B6, never C7"},
        {16, 126, "Bias Point/Dir reaches B6>, never C7>"},
        {403, 59, "Split Point reaches B6, never C7"},
        {138, 5, "Structure No. reaches 6, never 7"},
        {38, 11, "TVA Bias Level reaches -1, never 0"},
        {7, 99, "Wave No.: every wave"},
        {414, 31, "Reverb Type: every reverb"},
        {128, 9, "tone name: codes 0..9"},
        {384, 17, "patch name: codes 0..17"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(highest[static_cast<std::size_t>(c.index)], c.highestStored) << c.what;
    }
    for (int i = 0; i < ParamCatalogue::kRows; ++i) {
        const ParamDescriptor& row = catalogue[i];
        if (row.kind != ParamKind::None) {
            EXPECT_EQ(highest[static_cast<std::size_t>(i)], row.high - row.low - 1) << i;
        }
    }
}

} // namespace
