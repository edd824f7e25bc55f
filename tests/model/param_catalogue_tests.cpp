#include "model/name_code.h"
#include "model/param_catalogue.h"
#include "tests/support/build_tree_path.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* KindText(ParamKind kind) {
    switch (kind) {
    case ParamKind::None:
        return "None";
    case ParamKind::Number:
        return "Number";
    case ParamKind::Note:
        return "Note";
    case ParamKind::Choice:
        return "Choice";
    case ParamKind::BiasPoint:
        return "BiasPoint";
    case ParamKind::Name:
        return "Name";
    }
    return "?";
}

const char* const kBlockNames[] = {"upper partial 1", "upper partial 2", "upper common",
                                   "lower partial 1", "lower partial 2", "lower common",
                                   "patch common"};

// One row in the golden file's form. Choice lists are written for `high` entries, then the end
// mark is checked, so a list shorter than its range shows up here instead of as a crash.
std::string RowText(const ParamCatalogue& catalogue, int index) {
    const ParamDescriptor& row = catalogue[index];
    std::ostringstream out;
    out << index << " | " << kBlockNames[index / 64] << " +" << index % 64 << " | "
        << KindText(row.kind) << " | " << row.low << " | " << row.high << " | ";
    if (row.name == nullptr) {
        out << "-";
    } else {
        out << '"' << row.name << '"';
    }
    out << " |";
    if (row.choices != nullptr) {
        for (int i = 0; i < row.high; ++i) {
            if (kChoiceEndMark == row.choices[i]) {
                out << " <end mark after " << i << " choices>";
                break;
            }
            out << (i == 0 ? " " : ", ") << '"' << row.choices[i] << '"';
        }
        if (kChoiceEndMark != row.choices[row.high]) {
            out << " <no end mark>";
        }
    }
    return out.str();
}

std::vector<std::string> GoldenRows() {
    std::ifstream file(InBuildTree(VEXAL_MODEL_TEST_DATA "/catalogue.golden"));
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line[0] != '#') {
            rows.push_back(line);
        }
    }
    return rows;
}

TEST(ParamCatalogueTest, EveryRowMatchesTheReviewedTable) {
    const std::vector<std::string> golden = GoldenRows();
    ASSERT_EQ(golden.size(), 448u) << "catalogue.golden is missing or incomplete";
    const ParamCatalogue catalogue;
    for (int i = 0; i < ParamCatalogue::kRows; ++i) {
        EXPECT_EQ(RowText(catalogue, i), golden[static_cast<std::size_t>(i)]);
    }
}

TEST(ParamCatalogueTest, ShapeOfTheCatalogue) {
    const ParamCatalogue catalogue;
    int described = 0;
    for (int i = 0; i < ParamCatalogue::kRows; ++i) {
        const ParamDescriptor& row = catalogue[i];
        if (row.kind != ParamKind::None) {
            ++described;
        }
        EXPECT_EQ(row.item, nullptr);
        EXPECT_EQ(row.choices != nullptr, row.kind == ParamKind::Choice) << i;
        EXPECT_EQ(row.name != nullptr, row.kind != ParamKind::None) << i;
        if (row.kind == ParamKind::Choice) {
            EXPECT_EQ(row.ChoiceCount(), row.high) << i;
            EXPECT_EQ(row.low, 0) << i;
        } else {
            EXPECT_EQ(row.ChoiceCount(), 0) << i;
        }
        if (row.kind == ParamKind::None) {
            EXPECT_EQ(row.low, 0) << i;
            EXPECT_EQ(row.high, 0) << i;
        }
    }
    EXPECT_EQ(described, 317);
    for (int i : {54, 129, 176, 385, 424}) {
        EXPECT_EQ(catalogue[i].kind, ParamKind::None) << i;
    }

    struct Case {
        int index;
        ParamKind kind;
        int low, high;
        const char* name;
    };
    const Case cases[] = {
        {0, ParamKind::Note, 24, 96, "Coarse"},   {64, ParamKind::Note, 24, 96, "Coarse"},
        {192, ParamKind::Note, 24, 96, "Coarse"}, {256, ParamKind::Note, 24, 96, "Coarse"},
        {128, ParamKind::Name, 0, 10, "Name"},    {320, ParamKind::Name, 0, 10, "Name"},
        {384, ParamKind::Name, 0, 18, "Name"},    {402, ParamKind::Choice, 0, 9, "Key Mode"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catalogue[c.index].kind, c.kind) << c.index;
        EXPECT_EQ(catalogue[c.index].low, c.low) << c.index;
        EXPECT_EQ(catalogue[c.index].high, c.high) << c.index;
        EXPECT_STREQ(catalogue[c.index].name, c.name) << c.index;
    }
    EXPECT_EQ(catalogue[156].ChoiceCount(), 3); // Sync of the first LFO: Off, On, Key
    EXPECT_STREQ(catalogue[156].choices[2], "Key");
    EXPECT_EQ(catalogue[160].ChoiceCount(), 2);
    EXPECT_EQ(catalogue[164].ChoiceCount(), 2);
}

TEST(ParamCatalogueTest, ItemHandlesBelongToEachCopy) {
    ParamCatalogue first;
    const ParamCatalogue second;
    int leaf = 0;
    first[13].item = &leaf;
    EXPECT_EQ(first[13].item, &leaf);
    EXPECT_EQ(second[13].item, nullptr);
    EXPECT_EQ(first[13].name, second[13].name); // texts are shared, not copied
}

struct LabelCase {
    int index;
    std::uint8_t stored;
    const char* label;
};

// Each case on a patch of zeros but its own byte.
void ExpectLabels(std::span<const LabelCase> cases) {
    const ParamCatalogue catalogue;
    for (const LabelCase& c : cases) {
        d50::PatchData patch{};
        patch[static_cast<std::size_t>(c.index)] = c.stored;
        EXPECT_EQ(catalogue.FormatLabel(c.index, patch.data()), c.label)
            << c.index << ' ' << +c.stored;
    }
}

TEST(ParamCatalogueTest, FormatLabelShowsEachKind) {
    const LabelCase cases[] = {
        {13, 50, "Cutoff Frequency [50]"},
        {1, 47, "Fine [-3]"},
        {1, 0, "Fine [-50]"},
        {1, 50, "Fine [0]"},
        {1, 100, "Fine [50]"},
        {0, 36, "Coarse [C4]"},
        {0, 0, "Coarse [C1]"},
        {0, 72, "Coarse [C7]"},
        {64 + 0, 37, "Coarse [C#4]"},
        {403, 0, "Split Point [C2]"},
        {402, 1, "Key Mode [Dual]"},
        {402, 8, "Key Mode [Separate-S]"},
        {138, 0, "Structure No. [1]"},
        {38, 12, "Bias Level [0]"},
        {38, 0, "Bias Level [-12]"},
        {16, 0, "Bias Point/Dir [<A1]"},
        {16, 63, "Bias Point/Dir [<C7]"},
        {16, 64, "Bias Point/Dir [A1>]"},
        {16, 127, "Bias Point/Dir [C7>]"},
        {37, 3, "Bias Point/Dir [<C2]"},
        {7, 0, "Wave No. [Marimba]"},
        {7, 76, "Wave No. [Loop01]"},
        {7, 99, "Wave No. [Loop24]"},
        {414, 27, "Reverb Type [Slap Back]"},
        {414, 28, "Reverb Type [Slap Back]"},
        {414, 29, "Reverb Type [Slap Back]"},
        {414, 31, "Reverb Type [Space]"},
        {153, 0, "Wave Form [Triangle]"},
        {421, 0, "Transmit Channel [Basic Channel]"},
        {2, 16, "Keyfollow [s2]"},
    };
    ExpectLabels(cases);
}

TEST(ParamCatalogueTest, NameLabelsAreTrimmedOnTheRight) {
    const ParamCatalogue catalogue;
    d50::PatchData patch{};
    EXPECT_EQ(catalogue.FormatLabel(384, patch.data()), "Name []");
    EXPECT_EQ(catalogue.FormatLabel(128, patch.data()), "Name []");

    EncodeName("  Brass-1", 10, patch.data() + 128);
    EncodeName("Warm Strings Pad X", 18, patch.data() + 384);
    patch[402] = 1; // the byte after the patch name is not part of it
    patch[330] = 5; // nor the byte after the lower tone name
    EncodeName("Hello!", 10, patch.data() + 320);
    EXPECT_EQ(catalogue.FormatLabel(128, patch.data()), "Name [  Brass-1]");
    EXPECT_EQ(catalogue.FormatLabel(384, patch.data()), "Name [Warm Strings Pad X]");
    EXPECT_EQ(catalogue.FormatLabel(320, patch.data()), "Name [Hello]");
}

TEST(ParamCatalogueTest, MuteIsNamedByThePartialThatIsSilent) {
    // Stored 1 sounds partial 1 alone, so partial 2 is the muted one; stored 2 the reverse.
    const LabelCase cases[] = {
        {174, 0, "Mute [All]"},  {174, 1, "Mute [Partial 2]"}, {174, 2, "Mute [Partial 1]"},
        {174, 3, "Mute [None]"}, {366, 1, "Mute [Partial 2]"}, {366, 2, "Mute [Partial 1]"},
        {174, 4, "Mute [4?]"},
    };
    ExpectLabels(cases);
}

TEST(ParamCatalogueTest, OutOfRangeValuesShowTheRawStoredNumberForEveryKind) {
    const LabelCase cases[] = {
        // Numbers, plain and offset: the stored byte, not the shown value, with the mark.
        {47, 112, "Sustain Level [112?]"}, // TVA sustain level, as a published bank holds it
        {47, 100, "Sustain Level [100]"},
        {1, 101, "Fine [101?]"},
        {1, 127, "Fine [127?]"},
        {1, 0xFF, "Fine [-1?]"},
        {138, 7, "Structure No. [7?]"},
        {149, 101, "End Level [101?]"}, // tone common TVA end level, -50..50
        // Notes and key names.
        {0, 73, "Coarse [73?]"},
        {0, 127, "Coarse [127?]"},
        {0, 0xE8, "Coarse [-24?]"},
        {0, 0x80, "Coarse [-128?]"},
        {403, 61, "Split Point [61?]"},
        {403, 60, "Split Point [C7]"},
        // Choices, switches among them.
        {10, 10, "LFO Select [10?]"}, // PW LFO select, as a published bank holds it
        {7, 100, "Wave No. [100?]"},
        {7, 127, "Wave No. [127?]"},
        {7, 0x80, "Wave No. [-128?]"},
        {7, 0xFF, "Wave No. [-1?]"},
        {156, 3, "Sync [3?]"},
        {160, 2, "Sync [2?]"},
        {31, 2, "End Level [2?]"},
        {414, 32, "Reverb Type [32?]"},
        // Bias points span the whole 7-bit range; only a byte of 0x80 or more is outside it.
        {16, 0x80, "Bias Point/Dir [-128?]"},
        {16, 0xFF, "Bias Point/Dir [-1?]"},
        {54, 9, " - NOT IMPLEMENTED"}, // a byte no parameter describes
    };
    ExpectLabels(cases);
}

TEST(ParamCatalogueTest, HoldsTellsTheStoredRangeOfEachKind) {
    struct HoldsCase {
        int index;
        std::uint8_t stored;
        bool holds;
    };
    const HoldsCase cases[] = {
        {47, 100, true},   {47, 101, false},  {1, 100, true}, {1, 101, false},
        {0, 72, true},     {0, 73, false},    {7, 99, true},  {7, 100, false},
        {16, 127, true},   {16, 0x80, false}, {174, 3, true}, {174, 4, false},
        {384, 0x7F, true}, {54, 0x7F, true},  {47, 0, true},  {47, 0xFF, false},
    };
    const ParamCatalogue catalogue;
    for (const HoldsCase& c : cases) {
        d50::PatchData patch{};
        patch[static_cast<std::size_t>(c.index)] = c.stored;
        EXPECT_EQ(catalogue.Holds(c.index, patch.data()), c.holds) << c.index << ' ' << +c.stored;
    }
}

TEST(ParamCatalogueTest, EveryByteValueInEveryRowGivesALabel) {
    // Under AddressSanitizer this also proves that no value reads past a choice list.
    const ParamCatalogue catalogue;
    d50::PatchData patch{};
    for (int value = 0; value < 256; ++value) {
        patch.fill(static_cast<std::uint8_t>(value));
        for (int i = 0; i < ParamCatalogue::kRows; ++i) {
            const ParamDescriptor& row = catalogue[i];
            const std::string label = catalogue.FormatLabel(i, patch.data());
            const std::string name = row.name != nullptr ? row.name : "";
            ASSERT_EQ(label.compare(0, name.size(), name), 0) << i << ' ' << value;
            if (row.kind == ParamKind::None) {
                continue;
            }
            ASSERT_EQ(label.back(), ']') << i << ' ' << value;
            const std::string shown = label.substr(name.size() + 2, label.size() - name.size() - 3);
            const int stored = static_cast<std::int8_t>(value);
            if (!row.Holds(stored)) {
                EXPECT_EQ(shown, std::to_string(stored) + "?") << i << ' ' << value;
            } else if (row.kind == ParamKind::Choice) {
                EXPECT_EQ(shown, row.choices[stored]) << i << ' ' << value;
            } else if (row.kind != ParamKind::Name) {
                EXPECT_EQ(shown.find('?'), std::string::npos) << i << ' ' << value;
            }
        }
    }
}

} // namespace
