#include "model/param_catalogue.h"
#include "model/tone_structure.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr PartialKind S = PartialKind::Synth;
constexpr PartialKind P = PartialKind::Pcm;

TEST(ToneStructureTest, TheSevenStructuresAndTheirBlocks) {
    struct Row {
        int number;
        ToneStructure layout;
        const char* name;
    };
    const Row rows[] = {
        {1, {S, S, false}, "S+S"},
        {2, {S, S, true}, "S+S Ring"},
        {3, {P, S, false}, "P+S"},
        {4, {P, S, true}, "P+S Ring"},
        {5, {S, P, true}, "S+P Ring"},
        {6, {P, P, false}, "P+P"},
        {7, {P, P, true}, "P+P Ring"},
        // Damaged bytes draw as the first structure rather than nothing.
        {0, {S, S, false}, "S+S"},
        {8, {S, S, false}, "S+S"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(tone_structure::Layout(row.number), row.layout) << row.number;
        EXPECT_EQ(tone_structure::Name(row.number), row.name) << row.number;
    }
}

TEST(ToneStructureTest, BytesAreTheCataloguesStructureAndMuteRows) {
    const ParamCatalogue catalogue;
    for (int tone = 0; tone < 2; ++tone) {
        EXPECT_STREQ(catalogue[tone_structure::StructureIndex(tone)].name, "Structure No.");
        EXPECT_STREQ(catalogue[tone_structure::MuteIndex(tone)].name, "Mute");
    }
    EXPECT_EQ(tone_structure::StructureIndex(0), 138);
    EXPECT_EQ(tone_structure::MuteIndex(1), 366);
    EXPECT_EQ(tone_structure::NumberOfStored(0), 1);
    EXPECT_EQ(tone_structure::NumberOfStored(6), 7);
    EXPECT_EQ(tone_structure::NumberOfStored(7), 1);
}

TEST(ToneStructureTest, MuteBitsMatchTheChoiceTexts) {
    // The catalogue names each stored value by the partial that is silent.
    const ParamCatalogue catalogue;
    const char* const* texts = catalogue[tone_structure::MuteIndex(0)].choices;
    struct Row {
        int stored;
        bool first;
        bool second;
        const char* text;
    };
    const Row rows[] = {{0, false, false, "All"},
                        {1, true, false, "Partial 2"},
                        {2, false, true, "Partial 1"},
                        {3, true, true, "None"}};
    for (const Row& row : rows) {
        EXPECT_EQ(tone_structure::Sounds(row.stored, 0), row.first) << row.stored;
        EXPECT_EQ(tone_structure::Sounds(row.stored, 1), row.second) << row.stored;
        EXPECT_STREQ(texts[row.stored], row.text);
    }
}

TEST(ToneStructureTest, ToggleFlipsOnePartialAndSoloSoundsOneAlone) {
    const std::array<std::array<int, 3>, 7> rows{{
        // stored, partial, toggled
        {3, 0, 2},
        {3, 1, 1},
        {0, 0, 1},
        {1, 0, 0},
        {2, 1, 0},
        {1, 1, 3},
        {0x7F, 0, 2}, // damaged: both counted as sounding
    }};
    for (const auto& [stored, partial, toggled] : rows) {
        EXPECT_EQ(tone_structure::Toggled(stored, partial), toggled) << stored << ' ' << partial;
    }
    EXPECT_EQ(tone_structure::Solo(0), 1);
    EXPECT_EQ(tone_structure::Solo(1), 2);
}

} // namespace
