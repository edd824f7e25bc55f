// Pages of a search in the order of any column, either way: each page starts after the last row
// of the one before, and the pages together are the whole result in order, ties included.

#include "library/library_adder.h"
#include "library/search_filter.h"
#include "library/sound_catalogue.h"
#include "library/sound_lists.h"
#include "library/sound_search.h"
#include "model/patch_record.h"
#include "tests/library/library_fixture.h"
#include "tools/collection/synthetic_collection.h"

namespace {

// As the Library window asks.
constexpr int LibraryPageSize = 256;

struct Order {
    SortColumn column;
    const char* sql; // the whole result's order, as a plain query of the sounds gives it
};

const Order kOrders[] = {
    {SortColumn::Added, "id"},
    {SortColumn::Name, "name COLLATE NOCASE, id"},
    {SortColumn::UpperTone, "upper_tone COLLATE NOCASE, id"},
    {SortColumn::LowerTone, "lower_tone COLLATE NOCASE, id"},
    {SortColumn::Category, "category, id"},
    {SortColumn::Rating, "rating, id"},
};

class PagingTest : public LibraryTest {
protected:
    // The ids of every sound whose condition holds, in order, from one plain query.
    std::vector<std::int64_t> Whole(const Order& order, bool descending, const char* where,
                                    bool includeHidden = false) {
        const std::string select = std::string("SELECT id FROM sounds WHERE ") +
                                   (includeHidden ? "" : "NOT hidden AND ") + where;
        std::string sql = select + " ORDER BY " + order.sql;
        if (descending) {
            // Every term of the order reversed, the id's too.
            std::string reversed;
            std::size_t from = 0;
            const std::string terms = order.sql;
            while (from <= terms.size()) {
                const std::size_t comma = std::min(terms.find(',', from), terms.size());
                if (!reversed.empty()) {
                    reversed += ',';
                }
                reversed += terms.substr(from, comma - from) + " DESC";
                from = comma + 1;
            }
            sql = select + " ORDER BY " + reversed;
        }
        SqliteStatement statement(Db().Connection().Handle(), sql);
        std::vector<std::int64_t> ids;
        while (statement.Step()) {
            ids.push_back(statement.Int(0));
        }
        return ids;
    }

    // Every page of query, page by page, as the window fetches them.
    std::vector<std::int64_t> Paged(SearchQuery query, int pageSize, const SearchBounds& bounds) {
        query.limit = pageSize;
        std::vector<std::int64_t> ids;
        for (;;) {
            const std::vector<SoundRow> page =
                SearchSounds(Db().Connection(), m_ranks, query, bounds);
            for (const SoundRow& row : page) {
                ids.push_back(row.id);
            }
            if (static_cast<int>(page.size()) < pageSize) {
                return ids;
            }
            query.after = SortKeyOf(page.back(), query.sort);
        }
    }

    void ExpectPagesMakeTheWhole(const std::string& text, const char* where, int pageSize,
                                 const SearchBounds& bounds = {}) {
        for (const Order& order : kOrders) {
            for (const bool descending : {false, true}) {
                const SearchQuery query{
                    .text = text, .sort = order.column, .descending = descending};
                const std::vector<std::int64_t> whole = Whole(order, descending, where);
                EXPECT_EQ(Paged(query, pageSize, bounds), whole)
                    << "\"" << text << "\" by " << order.sql << (descending ? " desc" : "");
                EXPECT_FALSE(whole.empty());
            }
        }
    }

    // Every page of query in every order equals its matches (as the order the sounds were added
    // in finds them) sorted by a plain query.
    void ExpectPagesInEveryOrder(const SearchQuery& base, int pageSize,
                                 const SearchBounds& bounds) {
        SearchQuery added = base;
        added.limit = 1 << 20;
        std::string ids;
        for (const SoundRow& row : SearchSounds(Db().Connection(), m_ranks, added)) {
            if (!ids.empty()) {
                ids += ',';
            }
            ids += std::to_string(row.id);
        }
        ASSERT_FALSE(ids.empty());
        const std::string where = "id IN (" + ids + ")";
        for (const Order& order : kOrders) {
            for (const bool descending : {false, true}) {
                SearchQuery query = base;
                query.sort = order.column;
                query.descending = descending;
                EXPECT_EQ(Paged(query, pageSize, bounds),
                          Whole(order, descending, where.c_str(), base.includeHidden))
                    << "\"" << base.text << "\" by " << order.sql << (descending ? " desc" : "");
            }
        }
    }

    SortRanks m_ranks;
};

// Few sounds, many of them alike in every column but the id, so that ties cross the pages.
TEST_F(PagingTest, PagesOfAFewSoundsWithTiesAreTheWholeOrderedResult) {
    const char* names[] = {"Pad", "PAD", "bell", "Bell", "Organ"};
    std::vector<d50::PatchData> bank;
    for (int i = 0; i < 40; ++i) {
        bank.push_back(NamedPatch(names[i % 5], i % 3 == 0 ? "SOFT" : "soft", i % 2 ? "AIR" : ""));
    }
    Write("ties.d50", BankDumpBytes(bank));
    AddToLibrary(Db(), {Files()});
    Db().SetHidden(Db().Search({.text = "organ"}).front().id, true);

    ExpectPagesMakeTheWhole("", "1", 3);
    ExpectPagesMakeTheWhole("e",
                            "(name LIKE '%e%' OR upper_tone LIKE '%e%' OR lower_tone "
                            "LIKE '%e%')",
                            4);
}

// A common word whose sounds all sort late by name: the walk along the index stops before them,
// and the page comes from every match sorted; the other way round, the walk finds them first.
TEST_F(PagingTest, PagesOfACommonWordThatSortsLateAreTheWholeOrderedResult) {
    std::vector<d50::PatchData> bank;
    for (int i = 0; i < 24; ++i) {
        bank.push_back(NamedPatch("ARCO " + std::to_string(i), "STRINGS", "PAD"));
    }
    for (int i = 0; i < 16; ++i) {
        bank.push_back(
            NamedPatch("GLASS BELL " + std::to_string(i % 6), i % 2 ? "BELL" : "CHIME", "AIR"));
    }
    Write("late.d50", BankDumpBytes(bank));
    AddToLibrary(Db(), {Files()});
    Db().SetHidden(Db().Search({.text = "GLASS BELL 3"}).front().id, true);

    ExpectPagesMakeTheWhole("bell",
                            "(name LIKE '%bell%' OR upper_tone LIKE '%bell%' OR lower_tone "
                            "LIKE '%bell%')",
                            3, {.collected = 4, .walked = 6});
}

// A category asked for in any case, alone, with a short text or with a word, whether few sounds
// have it (found from its index) or many (tested in each sound's row): every way, the pages and
// the count are those of the category compared without regard to case.
TEST_F(PagingTest, PagesOfACategoryInAnyCaseAreTheWholeOrderedResult) {
    std::vector<d50::PatchData> bank;
    for (int i = 0; i < 42; ++i) {
        bank.push_back(NamedPatch(std::string(i % 3 ? "WARM " : "BELL ").append(std::to_string(i)),
                                  "AIR", "PAD"));
    }
    Write("kinds.d50", BankDumpBytes(bank));
    AddToLibrary(Db(), {Files()});
    const char* categories[] = {"pad", "Pad", "PAD", "pads", "PaDs", "bell", ""};
    std::vector<std::int64_t> ids;
    for (const SoundRow& row : Db().Search({.limit = 100})) {
        ids.push_back(row.id);
    }
    ASSERT_EQ(ids.size(), 42U);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Db().SetCategory(ids[i], categories[i % 7]);
    }
    Db().SetHidden(ids[7], true);

    const struct {
        const char* search;
        const char* where;
    } cases[] = {
        {"category:pad", "category = 'pad' COLLATE NOCASE"},
        {"category:PADS", "category = 'pads' COLLATE NOCASE"},
        {"e category:Pad", "category = 'pad' COLLATE NOCASE AND name LIKE '%e%'"},
        {"ll category:pads", "category = 'pads' COLLATE NOCASE AND name LIKE '%ll%'"},
        {"bell category:pad", "category = 'pad' COLLATE NOCASE AND name LIKE '%bell%'"},
        {"air category:PAD", "category = 'pad' COLLATE NOCASE"},
        {"category:bell", "category = 'bell'"},
    };
    const SearchBounds bounds[] = {
        {}, {.collected = 4, .walked = 6}, {.collected = 4, .walked = 6, .fewCategory = 0}};
    for (const auto& c : cases) {
        const ParsedSearch parsed = ParseSearch(c.search);
        const SearchQuery base{.text = parsed.words, .filters = parsed.filters};
        EXPECT_EQ(CountSounds(Db().Connection(), m_ranks, base),
                  static_cast<std::int64_t>(Whole(kOrders[0], false, c.where).size()))
            << c.search;
        for (const SearchBounds& bound : bounds) {
            for (const Order& order : kOrders) {
                for (const bool descending : {false, true}) {
                    SearchQuery query = base;
                    query.sort = order.column;
                    query.descending = descending;
                    const std::vector<std::int64_t> whole = Whole(order, descending, c.where);
                    EXPECT_FALSE(whole.empty()) << c.search;
                    EXPECT_EQ(Paged(query, 3, bound), whole)
                        << c.search << " by " << order.sql << (descending ? " desc" : "")
                        << " among " << bound.fewCategory;
                }
            }
        }
    }
    for (const char* none : {"category:pa", "category:padss", "e category:organ"}) {
        const ParsedSearch parsed = ParseSearch(none);
        const SearchQuery query{.text = parsed.words, .filters = parsed.filters};
        EXPECT_TRUE(SearchSounds(Db().Connection(), m_ranks, query).empty()) << none;
        EXPECT_EQ(CountSounds(Db().Connection(), m_ranks, query), 0) << none;
    }
}

// What the musician said of the sounds, asked alone, together, with a word of the names or of a
// note, and whether the sounds a filter takes are collected first (few) or each sound is tested
// (many): every way the pages in every order and the count are those of a plain query.
TEST_F(PagingTest, PagesOfTagsRatingsNotesAndListsAreTheWholeOrderedResult) {
    std::vector<d50::PatchData> bank;
    for (int i = 0; i < 48; ++i) {
        bank.push_back(NamedPatch(std::string(i % 3 ? "WARM " : "BELL ").append(std::to_string(i)),
                                  "AIR", "PAD"));
    }
    Write("kinds.d50", BankDumpBytes(bank));
    AddToLibrary(Db(), {Files()});
    std::vector<std::int64_t> ids;
    for (const SoundRow& row : Db().Search({.limit = 100})) {
        ids.push_back(row.id);
    }
    ASSERT_EQ(ids.size(), 48U);
    SoundCatalogue catalogue(Db());
    SoundLists lists(Db());
    const std::int64_t gig = lists.Create("Gig");
    std::vector<std::int64_t> inGig;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::vector<std::int64_t> one{ids[i]};
        catalogue.SetRating(one, static_cast<int>(i % 6));
        if (i % 2 == 0) {
            catalogue.AddTag(one, i % 4 == 0 ? "Choir" : "choir");
        }
        if (i % 5 == 0) {
            catalogue.AddTag(one, "film");
        }
        if (i % 7 == 0) {
            catalogue.SetNote(one, "for the FILM score, take " + std::to_string(i));
        }
        if (i % 3 == 1) {
            inGig.push_back(ids[i]);
        }
    }
    // The list's own order is not the search's: a search by it sorts as asked.
    std::reverse(inGig.begin(), inGig.end());
    lists.Append(gig, inGig);
    Db().SetHidden(ids[4], true);
    const std::string inList =
        "id IN (SELECT sound_id FROM list_entries WHERE list_id = " + std::to_string(gig) + ")";
    const std::string noted = "id IN (SELECT sound_id FROM sound_notes WHERE note LIKE ";
    const std::string tagged = "id IN (SELECT sound_id FROM tags WHERE tag = ";

    const struct {
        std::string search;
        std::string where;
    } cases[] = {
        {"tag:choir", tagged + "'choir' COLLATE NOCASE)"},
        {"tag:FILM tag:choir",
         tagged + "'film' COLLATE NOCASE) AND " + tagged + "'choir' COLLATE NOCASE)"},
        {"rating:>=4", "rating >= 4"},
        {"rating:5", "rating = 5"},
        {"rating:<2", "rating < 2"},
        {"rating:>0 tag:choir", "rating > 0 AND " + tagged + "'choir' COLLATE NOCASE)"},
        {"note:film", noted + "'%film%')"},
        {"note:\"the film\"", noted + "'%the film%')"},
        {"list:gig", inList},
        {"list:GIG rating:<=3", inList + " AND rating <= 3"},
        {"warm list:gig", inList + " AND name LIKE '%warm%'"},
        {"score", noted + "'%score%')"},
        {"ll 2", "name LIKE '%ll 2%'"},
        {"score rating:>=0", noted + "'%score%')"},
        {"ta", noted + "'%ta%')"},
    };
    const SearchBounds bounds[] = {
        {}, {.collected = 4, .walked = 6}, {.collected = 4, .walked = 6, .catalogued = 4}};
    for (const auto& c : cases) {
        const ParsedSearch parsed = ParseSearch(c.search);
        ASSERT_EQ(parsed.problem, "") << c.search;
        const SearchQuery base{.text = parsed.words, .filters = parsed.filters};
        const std::vector<std::int64_t> whole = Whole(kOrders[0], false, c.where.c_str());
        EXPECT_FALSE(whole.empty()) << c.search;
        EXPECT_EQ(CountSounds(Db().Connection(), m_ranks, base),
                  static_cast<std::int64_t>(whole.size()))
            << c.search;
        for (const SearchBounds& bound : bounds) {
            for (const Order& order : kOrders) {
                for (const bool descending : {false, true}) {
                    SearchQuery query = base;
                    query.sort = order.column;
                    query.descending = descending;
                    EXPECT_EQ(Paged(query, 3, bound), Whole(order, descending, c.where.c_str()))
                        << c.search << " by " << order.sql << (descending ? " desc" : "")
                        << " collecting " << bound.collected << " and " << bound.catalogued;
                }
            }
        }
    }
    for (const char* none : {"tag:organ", "list:other", "note:zzz", "rating:5 rating:<5"}) {
        const ParsedSearch parsed = ParseSearch(none);
        const SearchQuery query{.text = parsed.words, .filters = parsed.filters};
        EXPECT_TRUE(SearchSounds(Db().Connection(), m_ranks, query).empty()) << none;
        EXPECT_EQ(CountSounds(Db().Connection(), m_ranks, query), 0) << none;
    }
}

// More matches than a sorted search collects: the pages walk the column's index instead.
TEST_F(PagingTest, PagesOfALargeResultAreTheWholeOrderedResult) {
    CollectionSettings settings;
    settings.banks = 70;
    settings.singles = 0;
    settings.streams = 0;
    settings.renamedCopies = 0;
    settings.damagedFiles = 0;
    settings.duplicateShare = 0;
    WriteCollection(Path("collection"), settings);
    AddToLibrary(Db(), {Files()});
    ASSERT_GT(Db().Stats().unique, 4000);

    ExpectPagesMakeTheWhole("", "1", LibraryPageSize);
    ExpectPagesMakeTheWhole("a",
                            "(name LIKE '%a%' OR upper_tone LIKE '%a%' OR lower_tone "
                            "LIKE '%a%')",
                            LibraryPageSize);
}

// A common word among sounds that sort late in every column, so that the walk along each index
// gives up and the page is picked by the sort ranks, through each way of finding the matches.
class RankedPagingTest : public PagingTest {
protected:
    void SetUp() override {
        PagingTest::SetUp();
        std::vector<d50::PatchData> bank;
        for (int i = 0; i < 24; ++i) {
            bank.push_back(NamedPatch("ARCO " + std::to_string(i), "STRINGS", "PAD"));
        }
        for (int i = 0; i < 24; ++i) {
            d50::PatchData bell =
                NamedPatch("GLASS BELL " + std::to_string(i % 7), i % 2 ? "BELL" : "CHIME", "AIR");
            if (i % 3 == 0) {
                bell[kUpperCommon + 10] = 4; // structure 5
                bell[kLowerCommon + 10] = 4;
            }
            bank.push_back(bell);
        }
        Write("late.d50", BankDumpBytes(bank));
        AddToLibrary(Db(), {Files()});
        Db().SetHidden(FirstNamed("GLASS BELL 3"), true);
        for (const char* name : {"GLASS BELL 1", "GLASS BELL 2", "ARCO 5"}) {
            Db().SetFavourite(FirstNamed(name), true);
        }
    }

    // Names repeat, for ties.
    std::int64_t FirstNamed(const std::string& name) {
        return Db().Connection().QueryInt("SELECT MIN(id) FROM sounds WHERE name = '" + name + "'");
    }

    static constexpr SearchBounds kRanked{.collected = 4, .walked = 6};
};

TEST_F(RankedPagingTest, PagesPickedByTheSortRanksAreTheWholeOrderedResult) {
    const struct {
        const char* search;
        bool favouritesOnly = false;
        bool includeHidden = false;
    } cases[] = {
        {"bell"},                       // the names' index
        {"el"},                         // the blocks of names holding two letters
        {"structure:5"},                // a trait's index
        {"bell structure:5"},           // the names' index with a trait to test
        {"bell", true},                 // a mark only the sound's row holds
        {"bell", false, true},          // hidden sounds too
        {"chime category:bell", false}, // a filter only the sound's row holds
    };
    for (const auto& c : cases) {
        const ParsedSearch parsed = ParseSearch(c.search);
        ExpectPagesInEveryOrder({.text = parsed.words,
                                 .filters = parsed.filters,
                                 .favouritesOnly = c.favouritesOnly,
                                 .includeHidden = c.includeHidden},
                                3, kRanked);
    }
    EXPECT_EQ(Db().Connection().QueryInt("SELECT COUNT(*) FROM sort_ranks"), 5);
}

// Whoever changes the sounds, through whichever connection, the ranks kept from before are not
// used for the sounds as they are now.
TEST_F(RankedPagingTest, PagesAfterTheSoundsChangedFollowTheChange) {
    const SearchQuery bell{.text = "bell"};
    ExpectPagesInEveryOrder(bell, 3, kRanked);
    const std::string glass0 = std::to_string(FirstNamed("GLASS BELL 0"));
    const std::string glass4 = std::to_string(FirstNamed("GLASS BELL 4"));
    const struct {
        const char* change;
        std::string sql;
    } changes[] = {
        {"renamed", "UPDATE sounds SET name = 'AAA BELL', upper_tone = 'ZZ' WHERE id = " + glass0},
        {"category", "UPDATE sounds SET category = 'Zither' WHERE id = " + glass4},
        {"gone", "DELETE FROM sounds WHERE id = " + glass4},
    };
    for (const auto& c : changes) {
        SqliteConnection other(DbPath(), SQLITE_OPEN_READWRITE);
        other.Execute(c.sql);
        SCOPED_TRACE(c.change);
        ExpectPagesInEveryOrder(bell, 3, kRanked);
    }
    Write("more.p50", PatchDumpBytes(NamedPatch("A BELL", "A", "A")));
    AddToLibrary(Db(), {Files()});
    SCOPED_TRACE("added");
    ExpectPagesInEveryOrder(bell, 3, kRanked);
}

// The row a page ended with sorts elsewhere now: the next page still starts after its old key.
TEST_F(RankedPagingTest, APageAfterARowThatMovedStartsAfterWhereItWas) {
    // A walk of one sound never fills a page.
    constexpr SearchBounds kRanked{.collected = 4, .walked = 1};
    SearchQuery query{.text = "bell", .sort = SortColumn::Name, .limit = 3};
    const std::vector<SoundRow> first = SearchSounds(Db().Connection(), m_ranks, query, kRanked);
    ASSERT_EQ(first.size(), 3u);
    query.after = SortKeyOf(first.back(), SortColumn::Name);
    Db().Connection().Execute("UPDATE sounds SET name = 'ZZ BELL' WHERE id = " +
                              std::to_string(first.back().id));

    std::vector<std::int64_t> next;
    for (const SoundRow& row : SearchSounds(Db().Connection(), m_ranks, query, kRanked)) {
        next.push_back(row.id);
    }

    SqliteStatement plain(Db().Connection().Handle(),
                          "SELECT id FROM sounds WHERE NOT hidden AND name LIKE '%bell%' AND "
                          "(name > ?1 COLLATE NOCASE OR (name = ?1 COLLATE NOCASE AND id > ?2)) "
                          "ORDER BY name COLLATE NOCASE, id LIMIT 3");
    plain.Bind(1, query.after->text).Bind(2, query.after->id);
    std::vector<std::int64_t> expected;
    while (plain.Step()) {
        expected.push_back(plain.Int(0));
    }
    EXPECT_EQ(next, expected);
    EXPECT_EQ(expected.size(), 3u);
}

} // namespace
