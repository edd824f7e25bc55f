// Searching by what a sound is: filters written key:value in the search text, alone and with
// words of the names, against a small library whose answers are known; texts that are not
// understood give their sentence.

#include "library/library_adder.h"
#include "library/search_filter.h"
#include "model/patch_record.h"
#include "tests/library/library_fixture.h"

namespace {

// Numbers as the user writes them: structure 1..7, waves 1..100, reverb 1..32; the key mode
// as stored (0 Whole, 1 Dual, 2 Split).
struct Shape {
    const char* name;
    const char* upper;
    int upperStructure;
    int lowerStructure;
    std::array<int, 4> waves; // upper partials 1 and 2, lower partials 1 and 2
    int keyMode;
    int reverb;
};

d50::PatchData Shaped(const Shape& shape) {
    d50::PatchData patch = NamedPatch(shape.name, shape.upper, "LOWER");
    patch[kUpperCommon + 10] = static_cast<std::uint8_t>(shape.upperStructure - 1);
    patch[kLowerCommon + 10] = static_cast<std::uint8_t>(shape.lowerStructure - 1);
    const std::size_t partials[] = {kUpperPartial1, kUpperPartial2, kLowerPartial1, kLowerPartial2};
    for (std::size_t i = 0; i < 4; ++i) {
        patch[partials[i] + 7] = static_cast<std::uint8_t>(shape.waves[i] - 1);
    }
    patch[kPatchCommon + 18] = static_cast<std::uint8_t>(shape.keyMode);
    patch[kPatchCommon + 30] = static_cast<std::uint8_t>(shape.reverb - 1);
    return patch;
}

class FilterTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // Structure 5 plays only the second partial as PCM, 3 only the first, 1 none: the
        // waves of the other partials must not count.
        Write("first.d50",
              BankDumpBytes({Shaped({"Alpha", "SLOW ROTOR", 5, 1, {40, 23, 9, 9}, 2, 1}),
                             Shaped({"Bravo", "GLASS", 6, 3, {16, 23, 1, 77}, 0, 3})}));
        Write("second.d50",
              BankDumpBytes({Shaped({"Charlie", "SLOWLY", 1, 1, {23, 23, 16, 16}, 1, 3}),
                             Shaped({"Delta Pad", "AIR", 7, 7, {50, 50, 50, 50}, 2, 32})}));
        AddToLibrary(Db(), {Files()});
    }

    std::vector<std::string> Find(const std::string& text) {
        const ParsedSearch parsed = ParseSearch(text);
        EXPECT_EQ(parsed.problem, "") << text;
        return Names(Db().Search({.text = parsed.words, .filters = parsed.filters}));
    }
};

TEST_F(FilterTest, FiltersFindWhatASoundIsAndCombineWithWordsOfTheNames) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"structure:5", {"Alpha"}},
        {"structure:1", {"Alpha", "Charlie"}}, // either tone
        {"structure:3", {"Bravo"}},
        {"wave:23", {"Alpha", "Bravo"}}, // Charlie has it on synthesized partials only
        {"wave:16", {"Bravo"}},
        {"wave:lowpiano", {"Bravo"}},
        {"wave:\"Low Piano\"", {"Bravo"}},
        {"wave:1", {"Bravo"}},
        {"wave:9", {}},
        {"keymode:split", {"Alpha", "Delta Pad"}},
        {"KEYMODE:Dual", {"Charlie"}},
        {"reverb:3", {"Bravo", "Charlie"}},
        {"reverb:largehall", {"Bravo", "Charlie"}},
        {"reverb:32", {"Delta Pad"}},
        {"category:pad", {"Delta Pad"}},
        {"category:PAD", {"Delta Pad"}},
        {"source:second", {"Charlie", "Delta Pad"}},
        {"source:first.d50", {"Alpha", "Bravo"}},
        {"upper:slow", {"Alpha", "Charlie"}}, // the start of the tone's name
        {"upper:\"slow rotor\"", {"Alpha"}},
        {"upper:rotor", {}},
        {"upper:%", {}},
        {"lower:low", {"Alpha", "Bravo", "Charlie", "Delta Pad"}},
        {"structure:1 keymode:dual", {"Charlie"}},
        {"wave:23 alp", {"Alpha"}},
        {"x structure:7 pad", {}}, // the words are one text, as without filters
        {"structure:7 pad", {"Delta Pad"}},
        {"structure:1 reverb:32", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(c.text), c.names) << c.text;
    }
}

// A name several reverbs share finds all of them, and the names this program showed before they
// were put right still find what they found, so a saved search keeps working.
TEST_F(LibraryTest, SharedAndFormerChoiceNamesFindEveryChoiceOfThatName) {
    Write("echoes.d50", BankDumpBytes({Shaped({"Alpha", "BELLS", 6, 6, {13, 1, 1, 1}, 0, 28}),
                                       Shaped({"Bravo", "SLAP", 6, 6, {1, 1, 1, 1}, 0, 29}),
                                       Shaped({"Charlie", "STRINGS", 6, 6, {61, 1, 1, 1}, 0, 30}),
                                       Shaped({"Delta", "GATE", 6, 6, {1, 1, 1, 1}, 0, 15})}));
    AddToLibrary(Db(), {Files()});
    const auto find = [&](const std::string& text) {
        const ParsedSearch parsed = ParseSearch(text);
        EXPECT_EQ(parsed.problem, "") << text;
        return Names(Db().Search({.text = parsed.words, .filters = parsed.filters}));
    };
    const struct {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"reverb:\"Slap Back\"", {"Alpha", "Bravo", "Charlie"}},
        {"reverb:slapback bra", {"Bravo"}},
        {"reverb:slapback reverb:29", {"Bravo"}},
        {"reverb:slapback reverb:15", {}},
        {"reverb:slapback upper:str", {"Charlie"}},
        {"reverb:\"Short Gate (200ms)\"", {"Delta"}},
        {"reverb:shortgate", {"Delta"}}, // as it was named before
        {"wave:bells", {"Alpha"}},
        {"wave:\"Bell's\"", {"Alpha"}},
        {"wave:\"Violin (Loop)\"", {"Charlie"}},
        {"wave:\"Violine (Loop)\"", {"Charlie"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find(c.text), c.names) << c.text;
    }
}

TEST_F(FilterTest, TheCategoryChoiceAndFavouritesOnlyStillNarrowAFilteredSearch) {
    Db().SetFavourite(IdOf("Bravo"), true);
    const ParsedSearch parsed = ParseSearch("reverb:3");
    EXPECT_EQ(Names(Db().Search({.filters = parsed.filters, .favouritesOnly = true})),
              std::vector<std::string>{"Bravo"});
    EXPECT_TRUE(Db().Search({.category = "pad", .filters = parsed.filters}).empty());
}

// A search text may name any number of filters: each value binds to its own place in the
// statement, however many texts come before the numbers.
TEST_F(FilterTest, ASearchOfMoreThanAHundredValuesBindsEachToItsOwnPlace) {
    std::string sources;
    for (int i = 0; i < 120; ++i) {
        sources += " source:.d50";
    }
    const struct {
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {sources + " structure:5", {"Alpha"}},
        {sources + " source:second keymode:split", {"Delta Pad"}},
        {sources + " upper:slow reverb:3", {"Charlie"}},
        {sources + " " + sources + " structure:3 keymode:whole", {"Bravo"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Find(c.text), c.names) << ParseSearch(c.text).filters.size() << " filters";
    }
}

// The count of a search is of every sound it finds, whatever its page: hidden sounds only when
// asked for, and each filter, tag and mark as the search has it.
TEST_F(FilterTest, ASearchCountsEverySoundItFinds) {
    Db().SetHidden(IdOf("Charlie"), true);
    Db().SetFavourite(IdOf("Bravo"), true);
    Db().AddTag(IdOf("Alpha"), "live");
    const struct {
        const char* text;
        SearchQuery query;
        std::int64_t count;
    } cases[] = {
        {"every sound", {}, 3},
        {"hidden too", {.includeHidden = true}, 4},
        {"one page", {.limit = 1}, 3},
        {"a", {.text = "a"}, 3},
        {"lph", {.text = "lph"}, 1},
        {"structure:1", {.filters = ParseSearch("structure:1").filters}, 1},
        {"structure:1 hidden too",
         {.filters = ParseSearch("structure:1").filters, .includeHidden = true},
         2},
        {"tag", {.tag = "live"}, 1},
        {"favourites", {.favouritesOnly = true}, 1},
        {"category", {.category = "pad"}, 1},
        {"no name has it", {.text = "a%"}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Db().Count(c.query), c.count) << c.text;
    }
}

TEST(SearchText, TextsNotUnderstoodSayWhatTheFilterTakes) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"strcture:5",
         "Unknown filter \"strcture\": use structure, wave, keymode, category, source, upper, "
         "lower, reverb, tag, rating, note, list, bright, attack, decay, sustain, noise, loud, "
         "pitch"},
        {"pad :5", "Unknown filter \"\": use structure, wave, keymode, category, source, upper, "
                   "lower, reverb, tag, rating, note, list, bright, attack, decay, sustain, noise, "
                   "loud, pitch"},
        {"structure:8", "structure takes 1 to 7"},
        {"structure:0", "structure takes 1 to 7"},
        {"rating:6", "rating takes 0 to 5, alone or after = >= <= > or <, as in rating:>=4"},
        {"rating:=>4", "rating takes 0 to 5, alone or after = >= <= > or <, as in rating:>=4"},
        {"rating:", "rating takes 0 to 5, alone or after = >= <= > or <, as in rating:>=4"},
        {"tag:", "tag needs a value, as in tag:choir"},
        {"list:", "list needs a value, as in list:gig"},
        {"structure:", "structure takes 1 to 7"},
        {"structure:5x", "structure takes 1 to 7"},
        {"wave:101", "wave takes 1 to 100 or a name such as \"Low Piano\""},
        {"wave:bagpipe", "wave takes 1 to 100 or a name such as \"Low Piano\""},
        {"reverb:0", "reverb takes 1 to 32 or a name such as \"Small Hall\""},
        {"keymode:triple", "keymode takes whole, dual, split, separate, whole-s, dual-s, "
                           "split-us, split-ls or separate-s"},
        {"category:", "category needs a value, as in category:pad"},
        {"upper:", "upper needs a value, as in upper:SLOW"},
        {"structure:9 wave:0", "structure takes 1 to 7"}, // the first problem is told
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseSearch(c.text).problem, c.problem) << c.text;
    }
}

TEST(SearchText, WordsKeepOneBlankBetweenThemAndFiltersComeOut) {
    const ParsedSearch parsed = ParseSearch("  slow   structure:5 rotor \"a  b\" ");
    EXPECT_EQ(parsed.words, "slow rotor a  b");
    const std::vector<SearchFilter> structure5{{FilterKey::Trait, TraitKind::Structure, 5, {}, {}}};
    EXPECT_EQ(parsed.filters, structure5);
    EXPECT_EQ(parsed.problem, "");
}

} // namespace
