/*
 * Checks the readable path that a byte index of the patch is turned into, first on chosen places
 * and then over the whole patch for names used twice.
 */
#include "model/param_title.h"

#include "model/param_outline.h"
#include "model/patch_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Indexes are written as block start plus offset, so 256 + 39 is byte 39 of lower partial 2. An
// index without a parameter gives an empty string.
TEST(ReadableParamName, NamesEachPlaceInWordsWithoutTheTreesPath) {
    const struct {
        int index;
        const char* name;
    } cases[] = {
        {13, "Upper Partial 1 > TVF > Cutoff Frequency"},
        {256 + 39, "Lower Partial 2 > TVA > ENV > Time 1"},
        {64 + 7, "Upper Partial 2 > WG > Wave > Wave No."},
        {320 + 30, "Lower Tone > LFO-2 > Rate"},
        {128 + 10, "Upper Tone > Structure No."},
        {128, "Upper Tone > Name"},
        {384, "Patch > Name"},
        {384 + 35, "Patch > Chase > Level"},
        {384 + 30, "Patch > Reverb Type"},
        {60, ""}, // an unused byte
        {-1, ""}, // outside the patch
        {448, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadableParamName(c.index), c.name) << c.index;
    }
}

TEST(ReadableParamName, TellsEveryValueOfThePatchApart) {
    std::set<std::string> names;
    int shown = 0;
    for (int index = 0; index < static_cast<int>(kPatchSize); ++index) {
        // Bytes without a node in the outline are left out of both counts.
        if (ParamNodeId(index) >= 0) {
            ++shown;
            names.insert(ReadableParamName(index));
        }
    }
    // The set drops duplicates, so two values with the same name make it smaller than shown.
    EXPECT_EQ(static_cast<int>(names.size()), shown);
}

} // namespace
