// The sort ranks kept in the library: built from the column's index, stored for the sounds'
// generation and used by any connection until a change of the sounds, kept in memory alone where
// they may not be stored, and built again when what is stored cannot be ranks.

#include "library/library_adder.h"
#include "library/sort_ranks.h"
#include "library/sound_search.h"
#include "tests/library/library_fixture.h"

namespace {

using Ranks = std::vector<std::int32_t>;
constexpr std::int32_t kAbsent = SortRanks::kAbsent;

class SortRanksTest : public LibraryTest {
protected:
    // Sounds 1, 2, 3 in the order added.
    void SetUp() override {
        LibraryTest::SetUp();
        Write("three.d50",
              BankDumpBytes({NamedPatch("bell", "Z", "b"), NamedPatch("ARCO", "y", "a"),
                             NamedPatch("Bell", "X", "c")}));
        AddToLibrary(Db(), {Files()});
    }

    std::int64_t Stored() { return Db().Connection().QueryInt("SELECT COUNT(*) FROM sort_ranks"); }
};

TEST_F(SortRanksTest, EachColumnRanksItsSoundsWhateverTheirCaseTiesByIdAndNoneForAnAbsentId) {
    const struct {
        SortColumn column;
        Ranks ranks;
    } cases[] = {
        {SortColumn::Name, {kAbsent, 1, 0, 2}},
        {SortColumn::UpperTone, {kAbsent, 2, 1, 0}},
        {SortColumn::LowerTone, {kAbsent, 1, 0, 2}},
    };
    SortRanks ranks;
    for (const auto& c : cases) {
        const SortRanks::Order* order = ranks.Of(Db().Connection(), c.column);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->ranks, c.ranks) << static_cast<int>(c.column);
        EXPECT_EQ(order->sounds, 3);
    }
}

TEST_F(SortRanksTest, StoredRanksServeAnotherConnectionUntilTheSoundsChange) {
    SortRanks built;
    ASSERT_NE(built.Of(Db().Connection(), SortColumn::Name), nullptr);
    built.StoreBuilt(Db().Connection());
    EXPECT_EQ(Stored(), 1);

    Library other(DbPath());
    SortRanks read;
    const SortRanks::Order* order = read.AtHand(other.Connection(), SortColumn::Name);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->ranks, (Ranks{kAbsent, 1, 0, 2}));
    EXPECT_EQ(read.AtHand(other.Connection(), SortColumn::Category), nullptr);

    Db().Connection().Execute("UPDATE sounds SET name = 'AAA' WHERE id = 3");
    EXPECT_EQ(read.AtHand(other.Connection(), SortColumn::Name), nullptr);
    order = read.Of(other.Connection(), SortColumn::Name);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->ranks, (Ranks{kAbsent, 2, 1, 0}));
}

// After a change the order from before stays to guess by, but is neither at hand nor stored: a
// page is only ever picked by the order of the sounds as they are.
TEST_F(SortRanksTest, AfterAChangeTheLastOrderStaysToGuessByAndIsNeverStored) {
    SortRanks ranks;
    ASSERT_NE(ranks.Of(Db().Connection(), SortColumn::Name), nullptr);
    Db().Connection().Execute("UPDATE sounds SET name = 'AAA' WHERE id = 3");

    EXPECT_EQ(ranks.AtHand(Db().Connection(), SortColumn::Name), nullptr);
    const SortRanks::Order* last = ranks.AtHandOrLast(Db().Connection(), SortColumn::Name);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->ranks, (Ranks{kAbsent, 1, 0, 2}));
    ranks.StoreBuilt(Db().Connection());
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(ranks.AtHandOrLast(Db().Connection(), SortColumn::UpperTone), nullptr);

    ASSERT_NE(ranks.Of(Db().Connection(), SortColumn::Name), nullptr);
    EXPECT_EQ(ranks.AtHandOrLast(Db().Connection(), SortColumn::Name)->ranks,
              (Ranks{kAbsent, 2, 1, 0}));
}

// The orders a search stored are built again by the add itself, in whichever way sounds come
// in; one never asked for is left to the first search that needs it.
TEST_F(SortRanksTest, AnAddStoresAgainTheOrdersStoredBefore) {
    SortRanks built;
    ASSERT_NE(built.Of(Db().Connection(), SortColumn::Name), nullptr);
    built.StoreBuilt(Db().Connection());

    Write("more.p50", PatchDumpBytes(NamedPatch("AAA", "A", "A")));
    AddToLibrary(Db(), {Files()});
    SortRanks read;
    const SortRanks::Order* order = read.AtHand(Db().Connection(), SortColumn::Name);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->ranks, (Ranks{kAbsent, 2, 1, 3, 0}));
    EXPECT_EQ(read.AtHand(Db().Connection(), SortColumn::UpperTone), nullptr);

    AddNewSourcePatches(Db(), "D50 patch", {NamedPatch("ZZZ", "A", "A")}, PatchPlace::Slots);
    order = read.AtHand(Db().Connection(), SortColumn::Name);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->ranks, (Ranks{kAbsent, 2, 1, 3, 0, 4}));
    EXPECT_EQ(Stored(), 1);
}

// A search never waits for another program's batch to store what it built, and a connection
// that may not write keeps its ranks to itself.
TEST_F(SortRanksTest, RanksThatMayNotBeStoredNowAreKeptInMemoryAndStoredLater) {
    Library reader(DbPath());
    SortRanks ranks;
    {
        SqliteTransaction writing(Db().Connection());
        ASSERT_NE(ranks.Of(reader.Connection(), SortColumn::Name), nullptr);
        ranks.StoreBuilt(reader.Connection());
    }
    EXPECT_EQ(Stored(), 0);
    SqliteConnection readOnly(DbPath(), SQLITE_OPEN_READONLY);
    SortRanks mine;
    ASSERT_NE(mine.Of(readOnly, SortColumn::UpperTone), nullptr);
    mine.StoreBuilt(readOnly);
    EXPECT_EQ(Stored(), 0);

    ranks.StoreBuilt(reader.Connection());
    EXPECT_EQ(Stored(), 1);
}

TEST_F(SortRanksTest, StoredBytesThatCannotBeRanksAreBuiltAgain) {
    SortRanks built;
    built.Of(Db().Connection(), SortColumn::Name);
    built.StoreBuilt(Db().Connection());
    // Not whole numbers; a rank past the sounds; one below "absent".
    for (const char* bytes : {"x'010203'", "x'FFFFFFFF0100000000000000FF000000'",
                              "x'FFFFFFFF01000000FEFFFFFF02000000'"}) {
        Db().Connection().Execute(std::string("UPDATE sort_ranks SET ranks = ") + bytes);

        SortRanks read;
        EXPECT_EQ(read.AtHand(Db().Connection(), SortColumn::Name), nullptr) << bytes;
        const SortRanks::Order* order = read.Of(Db().Connection(), SortColumn::Name);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->ranks, (Ranks{kAbsent, 1, 0, 2}));
    }
}

// Ids far apart would make an array by id mostly holes: the search sorts every match instead.
TEST_F(SortRanksTest, SoundsWithIdsTooSparseToRankAreStillSortedRight) {
    Db().Connection().Execute("UPDATE sounds SET id = 1000000000 WHERE id = 3; UPDATE name_index "
                              "SET rowid = 1000000000 WHERE rowid = 3");
    SortRanks ranks;
    EXPECT_EQ(ranks.Of(Db().Connection(), SortColumn::Name), nullptr);

    const SearchQuery query{.text = "bell", .sort = SortColumn::Name, .descending = true};
    EXPECT_EQ(Names(SearchSounds(Db().Connection(), ranks, query, {.collected = 1, .walked = 1})),
              (std::vector<std::string>{"Bell", "bell"}));
}

} // namespace
