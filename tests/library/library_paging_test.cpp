// Pages of a search in the order of any column, either way: each page starts after the last row
// of the one before, and the pages together are the whole result in order, ties included.

#include "library/library_adder.h"
#include "library/search_filter.h"
#include "library/sound_search.h"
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
};

class PagingTest : public LibraryTest {
protected:
    // The ids of every sound whose condition holds, in order, from one plain query.
    std::vector<std::int64_t> Whole(const Order& order, bool descending, const char* where) {
        std::string sql = std::string("SELECT id FROM sounds WHERE NOT hidden AND ") + where +
                          " ORDER BY " + order.sql;
        if (descending) {
            // Every term of the order reversed, the id's too.
            std::string reversed;
            std::size_t from = 0;
            const std::string terms = order.sql;
            while (from <= terms.size()) {
                const std::size_t comma = std::min(terms.find(',', from), terms.size());
                reversed +=
                    (reversed.empty() ? "" : ",") + terms.substr(from, comma - from) + " DESC";
                from = comma + 1;
            }
            sql = std::string("SELECT id FROM sounds WHERE NOT hidden AND ") + where +
                  " ORDER BY " + reversed;
        }
        SqliteStatement statement(Db().Connection().Handle(), sql);
        std::vector<std::int64_t> ids;
        while (statement.Step())
            ids.push_back(statement.Int(0));
        return ids;
    }

    // Every page of query, page by page, as the window fetches them.
    std::vector<std::int64_t> Paged(SearchQuery query, int pageSize, const SearchBounds& bounds) {
        query.limit = pageSize;
        std::vector<std::int64_t> ids;
        for (;;) {
            const std::vector<SoundRow> page =
                SearchSounds(Db().Connection(), m_ranks, query, bounds);
            for (const SoundRow& row : page)
                ids.push_back(row.id);
            if (static_cast<int>(page.size()) < pageSize)
                return ids;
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

    SortRanks m_ranks;
};

// Few sounds, many of them alike in every column but the id, so that ties cross the pages.
TEST_F(PagingTest, PagesOfAFewSoundsWithTiesAreTheWholeOrderedResult) {
    const char* names[] = {"Pad", "PAD", "bell", "Bell", "Organ"};
    std::vector<d50::PatchData> bank;
    for (int i = 0; i < 40; ++i)
        bank.push_back(NamedPatch(names[i % 5], i % 3 == 0 ? "SOFT" : "soft", i % 2 ? "AIR" : ""));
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
    for (int i = 0; i < 24; ++i)
        bank.push_back(NamedPatch("ARCO " + std::to_string(i), "STRINGS", "PAD"));
    for (int i = 0; i < 16; ++i)
        bank.push_back(
            NamedPatch("GLASS BELL " + std::to_string(i % 6), i % 2 ? "BELL" : "CHIME", "AIR"));
    Write("late.d50", BankDumpBytes(bank));
    AddToLibrary(Db(), {Files()});
    Db().SetHidden(Db().Search({.text = "GLASS BELL 3"}).front().id, true);

    ExpectPagesMakeTheWhole("bell",
                            "(name LIKE '%bell%' OR upper_tone LIKE '%bell%' OR lower_tone "
                            "LIKE '%bell%')",
                            3, {.collected = 4, .walked = 6});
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

} // namespace
