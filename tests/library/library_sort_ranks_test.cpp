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

// Each change brings the order held in memory, and the one stored for whoever reads next, up to
// the sounds as they are, just as building it again would; a stored order that can be brought up
// to date is not stored again, and a sound added has the order built anew.
TEST_F(SortRanksTest, AFewChangesBringTheOrdersUpToDateAsBuildingThemAgainWould) {
    Write("more.d50", BankDumpBytes({NamedPatch("ARCO", "w", "d"), NamedPatch("cello", "v", "e"),
                                     NamedPatch("Drum", "u", "f")}));
    AddToLibrary(Db(), {Files()});
    const SortColumn columns[] = {SortColumn::Name, SortColumn::Category};
    SortRanks held;
    for (const SortColumn column : columns) {
        ASSERT_NE(held.Of(Db().Connection(), column), nullptr);
    }
    held.StoreBuilt(Db().Connection());
    const auto storedGenerations = [&] {
        return Db().Connection().QueryInt("SELECT MAX(generation) FROM sort_ranks");
    };
    const std::int64_t firstStored = storedGenerations();
    // Each sound's rank by a plain query of the sounds as they are, ids 0 to 7.
    const auto expected = [&](SortColumn column) {
        SqliteStatement ordered(Db().Connection().Handle(),
                                column == SortColumn::Name
                                    ? "SELECT id FROM sounds ORDER BY name COLLATE NOCASE, id"
                                    : "SELECT id FROM sounds ORDER BY category, id");
        Ranks ranks(8, kAbsent);
        for (std::int32_t rank = 0; ordered.Step(); ++rank) {
            ranks.at(static_cast<std::size_t>(ordered.Int(0))) = rank;
        }
        return ranks;
    };
    const auto ranksOf = [](const SortRanks::Order* order) {
        Ranks ranks;
        for (std::int64_t id = 0; id < 8; ++id) {
            ranks.push_back(order == nullptr ? -2 : order->RankOf(id));
        }
        return ranks;
    };
    const struct {
        const char* change;
        bool added;
    } changes[] = {
        {"UPDATE sounds SET name = 'AAA' WHERE id = 3", false},
        {"UPDATE sounds SET name = 'zither', category = 'pad' WHERE id = 1", false},
        {"UPDATE sounds SET category = 'Bass' WHERE id IN (2, 5)", false},
        {"UPDATE sounds SET name = name WHERE id = 4", false},
        {"DELETE FROM sounds WHERE id = 6", false},
        {"DELETE FROM sounds WHERE id = 2; UPDATE sounds SET name = 'Bell' WHERE id = 5", false},
        {"INSERT INTO sounds(id, hash, variant_key, data, name, upper_tone, lower_tone) "
         "VALUES(7, 1, 1, x'00', 'BELL', 'a', 'b')",
         true},
    };
    Library other(DbPath());
    for (const auto& c : changes) {
        Db().Connection().Execute(c.change);
        SortRanks fresh;
        for (const SortColumn column : columns) {
            EXPECT_EQ(ranksOf(held.Of(Db().Connection(), column)), expected(column)) << c.change;
            EXPECT_EQ(ranksOf(fresh.Of(other.Connection(), column)), expected(column)) << c.change;
        }
        held.StoreBuilt(Db().Connection());
        EXPECT_EQ(storedGenerations() != firstStored, c.added) << c.change;
    }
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
    // Not whole numbers; a rank past the sounds; the first rank past them; one below "absent".
    for (const char* bytes :
         {"x'010203'", "x'FFFFFFFF0100000000000000FF000000'", "x'FFFFFFFF010000000000000004000000'",
          "x'FFFFFFFF01000000FEFFFFFF02000000'"}) {
        Db().Connection().Execute(std::string("UPDATE sort_ranks SET ranks = ") + bytes);

        SortRanks read;
        EXPECT_EQ(read.AtHand(Db().Connection(), SortColumn::Name), nullptr) << bytes;
        const SortRanks::Order* order = read.Of(Db().Connection(), SortColumn::Name);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->ranks, (Ranks{kAbsent, 1, 0, 2}));
    }
}

// The densest ids that still rank: four ids a sound and 65536 more. One id beyond, and the
// order is sorted without ranks.
TEST_F(SortRanksTest, IdsAreRankedUpToTheirBoundOfSparseness) {
    const struct {
        std::int64_t id;
        bool ranked;
    } cases[] = {{4 * 3 + 65536 - 1, true}, {4 * 3 + 65536, false}};
    std::int64_t id = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Db().Connection().Execute("UPDATE sounds SET id = " + std::to_string(c.id) +
                                  " WHERE id = " + std::to_string(id) +
                                  "; UPDATE name_index SET rowid = " + std::to_string(c.id) +
                                  " WHERE rowid = " + std::to_string(id));
        id = c.id;
        SortRanks ranks;
        const SortRanks::Order* order = ranks.Of(Db().Connection(), SortColumn::Name);
        ASSERT_EQ(order != nullptr, c.ranked);
        if (order != nullptr) {
            EXPECT_EQ(order->RankOf(c.id), 2);
        }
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
