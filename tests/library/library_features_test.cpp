// What the library keeps beside each sound for More Like This and short searches: written as
// sounds are added and, for a library of the version before, when it is opened.

#include "library/library_adder.h"
#include "library/library_schema.h"
#include "library/similarity_index.h"
#include "tests/library/library_fixture.h"
#include "tools/collection/synthetic_collection.h"

#include <sqlite3.h>

namespace {

// The index as it was built before the vectors were kept: each sound's bytes packed anew.
SimilarityIndex ComputedIndex(Library& library) {
    SimilarityIndex index;
    SqliteStatement ids(library.Connection().Handle(),
                        "SELECT id FROM sounds WHERE NOT hidden ORDER BY id");
    while (ids.Step()) {
        index.Add(ids.Int(0), *library.SoundBytes(ids.Int(0)));
    }
    return index;
}

void ExpectSameNearest(const SimilarityIndex& stored, const SimilarityIndex& computed,
                       const std::vector<std::int64_t>& ids) {
    ASSERT_EQ(stored.Size(), computed.Size());
    for (const std::int64_t id : ids) {
        const std::vector<SimilarSound> a = stored.Nearest(id, 20);
        const std::vector<SimilarSound> b = computed.Nearest(id, 20);
        ASSERT_EQ(a.size(), b.size()) << id;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].id, b[i].id) << id << " #" << i;
            EXPECT_EQ(a[i].distance, b[i].distance) << id << " #" << i;
        }
    }
}

std::vector<std::int64_t> AllIds(Library& library) {
    std::vector<std::int64_t> ids;
    SqliteStatement statement(library.Connection().Handle(), "SELECT id FROM sounds ORDER BY id");
    while (statement.Step()) {
        ids.push_back(statement.Int(0));
    }
    return ids;
}

TEST_F(LibraryTest, MoreLikeThisFromTheKeptVectorsIsTheComputedOne) {
    CollectionSettings settings;
    settings.banks = 6;
    settings.renamedCopies = 8;
    WriteCollection(Path("collection"), settings);
    AddToLibrary(Db(), {Files()});
    const std::vector<std::int64_t> ids = AllIds(Db());
    ASSERT_GT(ids.size(), 300u);
    Db().SetHidden(ids[3], true); // hidden sounds stay out of both
    Db().SetHidden(ids[7], true);

    SimilarityIndex stored;
    stored.Load(Db());

    EXPECT_EQ(stored.Size(), ids.size() - 2);
    ExpectSameNearest(stored, ComputedIndex(Db()),
                      std::vector<std::int64_t>(ids.begin(), ids.begin() + 40));
}

// A library large enough to be read in two halves at once finds what one reading finds, the
// nearest of both halves merged in order, hidden sounds left out of either half.
TEST_F(LibraryTest, MoreLikeThisReadInTwoHalvesIsTheComputedOne) {
    CollectionSettings settings;
    settings.banks = 24;
    settings.renamedCopies = 0;
    WriteCollection(Path("collection"), settings);
    AddToLibrary(Db(), {Files()});
    const std::vector<std::int64_t> ids = AllIds(Db());
    ASSERT_GT(ids.size(), 64u * 12u); // more packs than a search reads on one connection
    const std::int64_t early = ids[5];
    const std::int64_t late = ids[ids.size() - 9];
    Db().SetHidden(ids[2], true);
    Db().SetHidden(ids[ids.size() - 3], true);

    SimilarityIndex stored;
    stored.Load(Db());
    const SimilarityIndex computed = ComputedIndex(Db());
    ExpectSameNearest(stored, computed, {early, late, ids[ids.size() / 2]});
    // Again from the copy the first searches kept, and from an index that keeps none.
    ExpectSameNearest(stored, computed, {early, late});
    SimilarityIndex once;
    once.Load(Db(), SimilarityIndex::Searches::One);
    ExpectSameNearest(once, computed, {early, late});
    // More than either half holds: every sound but the one asked about, in one order.
    for (const std::int64_t id : {early, late}) {
        const std::vector<SimilarSound> all = stored.Nearest(id, ids.size());
        const std::vector<SimilarSound> expected = computed.Nearest(id, ids.size());
        ASSERT_EQ(all.size(), ids.size() - 3);
        ASSERT_EQ(all.size(), expected.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].id, expected[i].id) << id << " #" << i;
        }
    }
}

// A search scans what the search before read only while the library is as it was then: a sound
// hidden here, or one another program added, counts at once.
TEST_F(LibraryTest, MoreLikeThisSeesEachChangeSinceTheSearchBefore) {
    Write("bank.d50", BankDumpBytes({NamedPatch("ONE", "A", "B"), NamedPatch("TWO", "C", "D"),
                                     NamedPatch("THREE", "E", "F")}));
    AddToLibrary(Db(), {Files()});
    const std::int64_t one = IdOf("ONE");
    SimilarityIndex stored;
    stored.Load(Db());
    ASSERT_EQ(stored.Nearest(one, 5).size(), 2u);

    const std::int64_t two = IdOf("TWO");
    Db().SetHidden(two, true);
    std::vector<SimilarSound> near = stored.Nearest(one, 5);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_NE(near[0].id, two);

    {
        Library other(DbPath());
        Write("more.p50", PatchDumpBytes(NamedPatch("FOUR", "G", "H")));
        AddToLibrary(other, {Path("more.p50")});
    }
    near = stored.Nearest(one, 5);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_TRUE(near[0].id == IdOf("FOUR") || near[1].id == IdOf("FOUR"));
    ExpectSameNearest(stored, ComputedIndex(Db()), {one, IdOf("FOUR")});
}

// A library of the version before kept no vectors and no name grams: opening it writes them,
// and sounds added afterwards get theirs as they come.
TEST_F(LibraryTest, ALibraryOfTheVersionBeforeGainsVectorsAndShortSearches) {
    Write("bank.d50",
          BankDumpBytes({NamedPatch("Brass Section", "HORN", "TRUMPET"),
                         NamedPatch("Mix 1", "X", "Y"), NamedPatch("Fretless", "BASS", "PICK")}));
    AddToLibrary(Db(), {Files()});
    CloseDb();
    SqliteConnection(DbPath(), SQLITE_OPEN_READWRITE).Execute(SchemaBackTo(3));

    EXPECT_EQ(Names(Db().Search({.text = "ss"})),
              (std::vector<std::string>{"Brass Section", "Fretless"}));
    EXPECT_EQ(Names(Db().Search({.text = "x"})), std::vector<std::string>{"Mix 1"});
    EXPECT_EQ(Db().Connection().QueryInt("PRAGMA user_version"), kLibrarySchemaVersion);
    Write("more.p50", PatchDumpBytes(NamedPatch("Glass", "G", "H")));
    AddToLibrary(Db(), {Files()});
    EXPECT_EQ(Names(Db().Search({.text = "ss"})),
              (std::vector<std::string>{"Brass Section", "Fretless", "Glass"}));
    SimilarityIndex stored;
    stored.Load(Db());
    ExpectSameNearest(stored, ComputedIndex(Db()), AllIds(Db()));
}

// Another program's library whose ids are all negative, from before the vectors were kept:
// opening it passes those sounds over, and a sound added takes an id after zero with a vector of
// its own.
TEST_F(LibraryTest, ALibraryOfNegativeIdsOpensAndTakesNewSoundsAfterZero) {
    Write("old.d50", BankDumpBytes({NamedPatch("OLD ONE"), NamedPatch("OLD TWO")}));
    AddToLibrary(Db(), {Files()});
    CloseDb();
    SqliteConnection(DbPath(), SQLITE_OPEN_READWRITE).Execute(SchemaBackTo(3) + R"sql(
UPDATE sounds SET id = id - 10;
UPDATE sources SET sound_id = sound_id - 10;
UPDATE sound_traits SET sound_id = sound_id - 10;
DELETE FROM name_index;
INSERT INTO name_index(rowid, names) SELECT id, name FROM sounds;
)sql");

    EXPECT_EQ(IdOf("OLD TWO"), -8);
    Write("new.p50", PatchDumpBytes(NamedPatch("NEW ONE")));
    AddToLibrary(Db(), {Files()});
    EXPECT_EQ(IdOf("NEW ONE"), 1);
    SimilarityIndex stored;
    stored.Load(Db());
    EXPECT_EQ(stored.Size(), 1u);
    EXPECT_TRUE(stored.Contains(1));
    // Ids -11 to -1 would share the first pack with ids 0 to 11 when divided towards zero.
    EXPECT_FALSE(stored.Contains(-8));
    EXPECT_TRUE(stored.Nearest(-8, 5).empty());
    EXPECT_EQ(stored.Nearest(1, 5).size(), 0u);
}

} // namespace
