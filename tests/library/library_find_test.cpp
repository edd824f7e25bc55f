// Finding sounds: names search, guessed and user categories, favourites, tags, hidden entries and
// More Like This.

#include "library/category_rules.h"
#include "library/library_adder.h"
#include "library/similarity_index.h"
#include "library/sound_catalogue.h"
#include "library/sound_features.h"
#include "library/sound_lookup.h"
#include "model/param_catalogue.h"
#include "tests/library/library_fixture.h"

namespace {

TEST(CategoryGuess, NamesFindTheirCategoryByWholeWordStarts) {
    struct Case {
        const char* patch;
        const char* upper;
        const char* lower;
        const char* category;
    };
    const Case cases[] = {
        {"Warm Pad", "", "", "pad"},
        {"SPADE", "", "", ""},   // a word must begin with the rule's word
        {"SynBass", "", "", ""}, // ... and "bass" inside a word is no bass
        {"SYN BASS", "", "", "bass"},
        {"STRINGS 2", "", "", "strings"},
        {"E-PIANO", "", "", "keys"},
        {"Wind Bell FX", "", "", "effect"},        // the table's order decides
        {"Fantasia", "GLASS BELL", "PAD", "bell"}, // tone names when the patch name says nothing
        {"Fantasia", "", "Choir", "voice"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GuessCategory(DefaultCategoryRules(), c.patch, c.upper, c.lower), c.category)
            << c.patch << " / " << c.upper << " / " << c.lower;
    }
}

class FindTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Write("bank.d50",
              BankDumpBytes({NamedPatch("Warm Pad", "SOFT", "AIR"),
                             NamedPatch("Brass Section", "HORN", "TRUMPET"),
                             NamedPatch("Mix 1", "X", "Y"), NamedPatch("Fretless", "BASS", "PICK"),
                             NamedPatch("Dark Pad", "NOISE", "PADDY")}));
        AddToLibrary(Db(), {Path("bank.d50")});
    }
};

TEST_F(FindTest, SearchFindsAnyPartOfAnyNameWhateverTheCase) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"pad", {"Warm Pad", "Dark Pad"}}, // patch name and tone name "PADDY"
        {"PAD", {"Warm Pad", "Dark Pad"}},
        {"rumpe", {"Brass Section"}},                                 // inside a tone name
        {"a", {"Warm Pad", "Brass Section", "Fretless", "Dark Pad"}}, // shorter than the index
        {"ss", {"Brass Section", "Fretless"}},
        {"%", {}}, // the name code has no wild card of LIKE's
        {"_", {}},
        {"\"pad", {}}, // nor the quotes and operators of a full-text query
        {"warm OR dark", {}},
        {"pad soft", {}}, // never across two names
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(Db().Search({.text = c.text})), c.names) << c.text;
    }
}

TEST_F(FindTest, FiltersNarrowTheSearchAndHiddenSoundsStayOutUnlessAskedFor) {
    const std::int64_t warm = IdOf("Warm Pad");
    const std::int64_t dark = IdOf("Dark Pad");
    Db().SetFavourite(dark, true);
    Db().AddTag(warm, "live");
    Db().SetHidden(IdOf("Fretless"), true);

    EXPECT_EQ(Names(Db().Search({.category = "PAD"})),
              (std::vector<std::string>{"Warm Pad", "Dark Pad"}));
    EXPECT_EQ(Names(Db().Search({.text = "pad", .favouritesOnly = true})),
              std::vector<std::string>{"Dark Pad"});
    EXPECT_EQ(Names(Db().Search({.tag = "live"})), std::vector<std::string>{"Warm Pad"});
    EXPECT_TRUE(Db().Search({.text = "fretless"}).empty());
    EXPECT_EQ(Names(Db().Search({.text = "fretless", .includeHidden = true})),
              std::vector<std::string>{"Fretless"});
    EXPECT_EQ(Names(Db().Search({.limit = 2, .after = SortKey{{}, IdOf("Warm Pad")}})),
              (std::vector<std::string>{"Brass Section", "Mix 1"}));
}

TEST_F(FindTest, EditedRulesGuessAgainButNeverReplaceTheUsersCategory) {
    const std::int64_t warm = IdOf("Warm Pad");
    Db().SetCategory(warm, "favourite pads");
    std::vector<CategoryRule> rules = Db().CategoryRules();
    EXPECT_EQ(rules, DefaultCategoryRules());
    rules.insert(rules.begin(), {"dark", "ambient"});
    Db().SetCategoryRules(rules);

    EXPECT_EQ(Db().Sound(IdOf("Dark Pad"))->category, "ambient");
    EXPECT_EQ(Db().Sound(warm)->category, "favourite pads");
    EXPECT_EQ(Db().Sound(IdOf("Fretless"))->category, "bass"); // from its upper tone
    CloseDb();
    EXPECT_EQ(Db().CategoryRules(), rules);
}

// Several rows read at once come in the order asked for, each as Sound reads it; an id of no
// sound is left out.
TEST_F(FindTest, SoundsAreReadInTheOrderAskedFor) {
    const std::int64_t warm = IdOf("Warm Pad");
    const std::int64_t fretless = IdOf("Fretless");
    const std::vector<std::int64_t> ids{fretless, 999999, warm};
    const std::vector<SoundRow> rows = Db().Sounds(ids);
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const SoundRow one = *Db().Sound(rows[n].id);
        EXPECT_EQ(rows[n].id, n == 0 ? fretless : warm);
        EXPECT_EQ(rows[n].name, one.name);
        EXPECT_EQ(rows[n].sources, one.sources);
        EXPECT_EQ(rows[n].firstPath, one.firstPath);
        EXPECT_EQ(rows[n].firstSlot, one.firstSlot);
    }
    EXPECT_TRUE(Db().Sounds({}).empty());
}

// A patch is found by its sound, whatever its unused bytes hold; the user's category wins over
// the guessed one and its rating comes along; a sound the library lacks has none.
TEST_F(FindTest, PatchesAreLookedUpByTheirSounds) {
    Db().SetCategory(IdOf("Fretless"), "my basses");
    SoundCatalogue(Db()).SetRating({IdOf("Fretless")}, 5);
    d50::PatchData warm = *Db().SoundBytes(IdOf("Warm Pad"));
    warm[kPatchSize - 1] ^= 0x55; // a tail byte the D50 never reads
    const std::vector<std::optional<KeptSound>> sounds = LookUpSounds(
        Db(), {warm, *Db().SoundBytes(IdOf("Fretless")), NamedPatch("Nowhere", "A", "B")});
    ASSERT_EQ(sounds.size(), 3u);
    ASSERT_TRUE(sounds[0] && sounds[1]);
    EXPECT_EQ(sounds[0]->category, "pad");
    EXPECT_EQ(sounds[0]->rating, 0);
    EXPECT_EQ(sounds[1]->category, "my basses");
    EXPECT_EQ(sounds[1]->rating, 5);
    EXPECT_EQ(sounds[2], std::nullopt);
}

// Two rows of the catalogue with a short and a long range, for steps that weigh differently.
struct RangeRows {
    int narrow = -1;
    int wide = -1;
};

RangeRows FindRangeRows() {
    const ParamCatalogue catalogue;
    RangeRows rows;
    for (int i = 0; i < ParamCatalogue::kRows; ++i) {
        const ParamDescriptor& row = catalogue[i];
        if (row.kind != ParamKind::Number) {
            continue;
        }
        if (rows.narrow < 0 && row.high - row.low == 3) {
            rows.narrow = i;
        }
        if (rows.wide < 0 && row.high - row.low >= 99) {
            rows.wide = i;
        }
    }
    return rows;
}

d50::PatchData Stepped(d50::PatchData patch, int index) {
    --patch[static_cast<std::size_t>(index)];
    return patch;
}

TEST(MoreLikeThis, NearestByRangeScaledParametersWithNamesLeftOut) {
    const RangeRows rows = FindRangeRows();
    ASSERT_GE(rows.narrow, 0);
    ASSERT_GE(rows.wide, 0);
    // Both rows one below the top of their stored range (0..high - low), where a reading of the
    // stored value as the shown one would clamp both steps of a signed row to the same end.
    d50::PatchData base = NamedPatch("BASE");
    const ParamCatalogue catalogue;
    for (const int row : {rows.narrow, rows.wide}) {
        base[static_cast<std::size_t>(row)] =
            static_cast<std::uint8_t>(catalogue[row].high - catalogue[row].low - 1);
    }
    SimilarityIndex index;
    index.Add(1, base);
    index.Add(2, NamedPatch("FAR AWAY"));
    index.Add(3, Stepped(base, rows.narrow)); // one step of four: a big change
    index.Add(4, Stepped(base, rows.wide));   // one step of a hundred: a small one
    index.Add(5, Renamed(base, "SAME BUT NAMED"));

    const std::vector<SimilarSound> nearest = index.Nearest(1, 3);

    ASSERT_EQ(nearest.size(), 3u);
    EXPECT_EQ(nearest[0].id, 5);
    EXPECT_EQ(nearest[0].distance, 0);
    EXPECT_EQ(nearest[1].id, 4);
    EXPECT_EQ(nearest[2].id, 3);
    EXPECT_TRUE(index.Nearest(99, 3).empty());
    EXPECT_EQ(index.Nearest(1, 100).size(), 4u);
}

// Every parameter at either end of its range and in between, so that a difference of a whole
// range (255 after scaling) is squared as the unsigned byte it is, and every byte of the vector
// counts.
TEST(MoreLikeThis, ADistanceIsTheSumOfTheSquaredDifferencesOfTheScaledParameters) {
    const std::vector<ComparedParameter>& parameters = ComparedParameters();
    std::vector<d50::PatchData> patches;
    for (int kind = 0; kind < 5; ++kind) {
        d50::PatchData patch = NamedPatch("SOUND " + std::to_string(kind));
        for (std::size_t n = 0; n < parameters.size(); ++n) {
            const int span = parameters[n].span;
            const int values[] = {0, span, static_cast<int>(n * 37 % (span + 1)),
                                  static_cast<int>((n * 11 + 5) % (span + 1)), span - span / 3};
            patch[static_cast<std::size_t>(parameters[n].offset)] =
                static_cast<std::uint8_t>(values[kind]);
        }
        patches.push_back(patch);
    }
    SimilarityIndex index;
    for (std::size_t i = 0; i < patches.size(); ++i) {
        index.Add(static_cast<std::int64_t>(i), patches[i]);
    }

    for (std::size_t i = 0; i < patches.size(); ++i) {
        const std::vector<std::uint8_t> a = ParameterVector(patches[i]);
        for (const SimilarSound& other : index.Nearest(static_cast<std::int64_t>(i), 10)) {
            const std::vector<std::uint8_t> b =
                ParameterVector(patches[static_cast<std::size_t>(other.id)]);
            std::int64_t expected = 0;
            for (std::size_t at = 0; at < a.size(); ++at) {
                expected += (std::int64_t{a[at]} - b[at]) * (std::int64_t{a[at]} - b[at]);
            }
            EXPECT_EQ(other.distance, expected) << i << " to " << other.id;
        }
    }
    EXPECT_EQ(index.Nearest(0, 10).back().distance,
              static_cast<std::int64_t>(parameters.size()) * 255 * 255);
}

// A sound passed over once its first parameters are as far as the farthest kept is still
// measured whole when it could be nearer; equal distances still go to the earlier id.
TEST(MoreLikeThis, ASoundAsFarInItsFirstParametersAsTheOneKeptIsMeasuredWhole) {
    const ComparedParameter first = ComparedParameters().front();
    const ComparedParameter last = ComparedParameters().back();
    d50::PatchData base = NamedPatch("BASE");
    base[static_cast<std::size_t>(first.offset)] = 0;
    base[static_cast<std::size_t>(last.offset)] = 0;
    d50::PatchData near = base;
    near[static_cast<std::size_t>(first.offset)] = static_cast<std::uint8_t>(first.span);
    d50::PatchData farther = near;
    farther[static_cast<std::size_t>(last.offset)] = static_cast<std::uint8_t>(last.span);
    SimilarityIndex index;
    index.Add(1, base);
    index.Add(5, near);
    index.Add(4, farther);

    ASSERT_EQ(index.Nearest(1, 1).size(), 1u);
    EXPECT_EQ(index.Nearest(1, 1)[0].id, 5);
    const std::vector<SimilarSound> two = index.Nearest(1, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].id, 4);
    EXPECT_EQ(two[1].distance, 2 * two[0].distance);
    index.Add(2, Renamed(near, "NEAR TOO"));
    EXPECT_EQ(index.Nearest(1, 1)[0].id, 2);
}

TEST(MoreLikeThis, LikenessIsAPercentOfTheRangesThatNeverRoundsUpToTheSame) {
    const SimilarityIndex index;
    // Every parameter at the far end of its range.
    const std::int64_t farthest = static_cast<std::int64_t>(index.Dimensions()) * 255 * 255;
    const struct {
        std::int64_t distance;
        int likeness;
    } cases[] = {
        {0, 100},           {1, 99}, // the least difference is not "the same"
        {farthest / 4, 50}, {farthest / 100, 90},
        {farthest, 0},      {farthest * 2, 0}, // damaged data past the ranges
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(index.Likeness(c.distance), c.likeness);
    }
}

} // namespace
