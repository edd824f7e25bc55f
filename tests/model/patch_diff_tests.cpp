// What differs between two patches: only what the patch tree shows, in its paths and wording.

#include "model/name_code.h"
#include "model/patch_diff.h"
#include "model/patch_record.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

d50::PatchData NamedPatch(const char* patchName, const char* upperName, const char* lowerName) {
    d50::PatchData patch{};
    EncodeName(patchName, kPatchNameLength, patch.data() + kPatchNameOffset);
    EncodeName(upperName, kToneNameLength, patch.data() + kUpperToneNameOffset);
    EncodeName(lowerName, kToneNameLength, patch.data() + kLowerToneNameOffset);
    return patch;
}

struct Row {
    std::string path;
    std::string a;
    std::string b;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.path << ": " << row.a << " -> " << row.b;
}

std::vector<Row> Rows(const std::vector<ParamDifference>& differences) {
    std::vector<Row> rows;
    for (const ParamDifference& difference : differences) {
        rows.push_back({difference.path, difference.valueA, difference.valueB});
    }
    return rows;
}

struct DiffCase {
    const char* what;
    std::function<void(d50::PatchData&)> changeB;
    std::vector<Row> expected;
    bool onlyNames;
};

TEST(PatchDiff, ListsWhatDiffersInTheTreesWording) {
    const std::vector<DiffCase> cases = {
        {"identical", [](d50::PatchData&) {}, {}, false},
        // The unused tails of the 64-byte blocks carry junk in published banks.
        {"bytes the D50 ignores",
         [](d50::PatchData& b) {
             b[kUpperPartial1 + 60] = 0x55;
             b[kUpperCommon + 50] = 0x7F;
             b[kPatchCommon + 45] = 0x01;
         },
         {},
         false},
        {"names only",
         [](d50::PatchData& b) {
             EncodeName("Fast Rotor", kPatchNameLength, b.data() + kPatchNameOffset);
             EncodeName("Organ", kToneNameLength, b.data() + kLowerToneNameOffset);
         },
         {{"/P/L/Common/Name", "Bass", "Organ"}, {"/P/Common/Name", "Slow Rotor", "Fast Rotor"}},
         true},
        {"one parameter",
         [](d50::PatchData& b) { b[kUpperPartial1 + 13] = 50; },
         {{"/P/U/Partial 1/TVF/Cutoff Frequency", "0", "50"}},
         false},
        {"a name and a parameter",
         [](d50::PatchData& b) {
             b[kPatchCommon + 18] = 1;
             EncodeName("Pad", kToneNameLength, b.data() + kUpperToneNameOffset);
         },
         {{"/P/U/Common/Name", "Rotor", "Pad"}, {"/P/Common/Key Mode", "Whole", "Dual"}},
         false},
        // Published banks hold values outside the ranges; they read as the tree shows them.
        {"values out of range",
         [](d50::PatchData& b) {
             b[kUpperPartial2 + 47] = 112;
             b[kLowerPartial2 + 7] = 0xFF;
         },
         {{"/P/U/Partial 2/TVA/ENV/Sustain Level", "0", "112?"},
          {"/P/L/Partial 2/WG/Wave/Wave No.", "Marimba", "-1?"}},
         false},
    };
    for (const DiffCase& row : cases) {
        SCOPED_TRACE(row.what);
        const d50::PatchData a = NamedPatch("Slow Rotor", "Rotor", "Bass");
        d50::PatchData b = a;
        row.changeB(b);
        const std::vector<ParamDifference> differences = DiffPatches(a.data(), b.data());
        EXPECT_EQ(Rows(differences), row.expected);
        EXPECT_EQ(OnlyNamesDiffer(differences), row.onlyNames);
    }
}

TEST(PatchDiff, AWholePartialIsEveryOneOfItsParameters) {
    const d50::PatchData a = NamedPatch("Slow Rotor", "Rotor", "Bass");
    d50::PatchData b = a;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        b[kLowerPartial1 + i] = 1;
    }
    const std::vector<ParamDifference> differences = DiffPatches(a.data(), b.data());
    ASSERT_EQ(differences.size(), 54u);
    for (const ParamDifference& difference : differences) {
        EXPECT_EQ(difference.path.rfind("/P/L/Partial 1/", 0), 0u) << difference.path;
        EXPECT_FALSE(difference.isName);
    }
    EXPECT_EQ(Rows(differences).front(), (Row{"/P/L/Partial 1/WG/Pitch/Coarse", "C1", "C#1"}));
    EXPECT_EQ(differences.front().name, "Coarse");
    EXPECT_EQ(Rows(differences).back(),
              (Row{"/P/L/Partial 1/TVA/Mod/After touch Range", "-7", "-6"}));
    EXPECT_FALSE(OnlyNamesDiffer(differences));
}

} // namespace
