// The packed copy of what Sounds Like This compares: kept up to date by every preview stored,
// made again when something else changed the previews, and never written by a reader that may
// not write.

#include "library/library_adder.h"
#include "library/preview_points.h"
#include "library/sound_previews.h"
#include "library/sounds_like_this.h"
#include "tests/library/library_fixture.h"
#include "tools/collection/collection_layouts.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

namespace {

using PointsByKey = std::map<std::int64_t, preview_points::Point>;

// Pairs keys[i] with points[i] in a map, so two reads compare equal whatever order they gave the
// keys in. A key that comes twice fails the test here, since the map would otherwise drop the
// second copy unseen.
PointsByKey ByKey(const preview_points::Points& read) {
    PointsByKey byKey;
    for (std::size_t i = 0; i < read.keys.size(); ++i) {
        EXPECT_TRUE(byKey.emplace(read.keys[i], read.points[i]).second)
            << "twice: " << read.keys[i];
    }
    return byKey;
}

// Brightness, attack and flags are all that vary between these previews. The other features are
// held equal, so they cannot be what sets two points apart.
StoredPreview Measured(double brightness, double attackMs, std::uint32_t flags = 0) {
    StoredPreview preview;
    preview.audio = {1, 2, 3};
    preview.flags = flags;
    preview.features = {.peak = 0.5,
                        .loudness = -18.0,
                        .brightness = brightness,
                        .attackMs = attackMs,
                        .decayMs = 300.0,
                        .sustain = 0.5,
                        .noisiness = 0.1,
                        .pitch = 72.0};
    return preview;
}

class PreviewPoints : public LibraryTest {
protected:
    // The four sounds must be in the library before a test calls Store or KeyOf, which look them
    // up by name.
    void SetUp() override {
        LibraryTest::SetUp();
        std::vector<d50::PatchData> patches;
        for (const char* name : {"ONE", "TWO", "THREE", "FOUR"}) {
            patches.push_back(NamedPatch(name));
        }
        Write("bank.d50", BankDumpBytes(patches));
        AddToLibrary(Db(), {Files()});
    }
    void Store(const char* name, const StoredPreview& preview) {
        ASSERT_TRUE(SoundPreviews(Db().Connection()).Store(IdOf(name), preview));
    }
    // The result is dereferenced unchecked, so the name must belong to a sound that has a key.
    std::int64_t KeyOf(const char* name) {
        return *SoundPreviews(Db().Connection()).KeyOf(IdOf(name));
    }
    // What the packs would be if made now from the previews' rows.
    PointsByKey FromRows() {
        // With -1 the packs count as not made, so the Read that follows goes to the rows and makes
        // them anew. Check PacksUpToDate and read the kept packs before calling this, or there is
        // nothing left to compare.
        Db().Connection().Execute("UPDATE preview_points_made SET generation = -1");
        return ByKey(preview_points::Read(Db().Connection()));
    }
    bool PacksUpToDate() {
        return Db().Connection().QueryInt("SELECT (SELECT generation FROM preview_points_made) = "
                                          "(SELECT generation FROM preview_generation)") == 1;
    }
};

TEST_F(PreviewPoints, EveryStoredPreviewKeepsThePacksACopyOfThePreviews) {
    Store("ONE", Measured(800, 10));
    Store("TWO", Measured(3000, 200));
    // The first read makes them; the stores after it keep them.
    const PointsByKey first = ByKey(preview_points::Read(Db().Connection()));
    ASSERT_EQ(first.size(), 2u);
    ASSERT_TRUE(PacksUpToDate());

    Store("THREE", Measured(1500, 50));                // a new one
    Store("ONE", Measured(400, 900));                  // measured again
    Store("TWO", Measured(3000, 200, kPreviewSilent)); // silent now: not compared
    Store("FOUR", Measured(100, 5, kPreviewClipped));  // clipped, still compared
    // Asked before the next Read, which would bring stale packs up to date itself and so hide a
    // store that missed them.
    EXPECT_TRUE(PacksUpToDate());
    const PointsByKey kept = ByKey(preview_points::Read(Db().Connection()));
    EXPECT_EQ(kept, FromRows());
    // Two at first, plus THREE and FOUR, less the silent TWO.
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_FALSE(kept.contains(KeyOf("TWO")));
    EXPECT_NE(kept.at(KeyOf("ONE")), first.at(KeyOf("ONE")));
}

TEST_F(PreviewPoints, APreviewStoredBesideOthersOfItsPackLeavesThemAsTheyAre) {
    // More previews than packs, so that packs hold several.
    SqliteConnection& connection = Db().Connection();
    // These rows bypass Store, so the packs hold none of them until the Read below. Brightness is
    // ten times the key, 70 for key 7 and 2630 for key 263, so a point filed under the wrong key
    // can show.
    for (int key = 1; key <= 600; ++key) {
        SqliteStatement(connection.Handle(), "INSERT INTO sound_previews VALUES(?, 0, 5000, "
                                             "-1800, ?, 10, 300, 50, 100, 7200)")
            .Bind(1, key)
            .Bind(2, key * 10)
            .Run();
    }
    ASSERT_EQ(preview_points::Read(connection).keys.size(), 600u);
    // Does by hand the two steps of a store: the row is changed, then the packs are told. The
    // row's change alone would leave the packs behind.
    const auto rewrite = [&](int key, int flags, int brightness) {
        SqliteStatement(connection.Handle(),
                        "UPDATE sound_previews SET flags = ?, brightness = ? WHERE variant_key = ?")
            .Bind(1, flags)
            .Bind(2, brightness)
            .Bind(3, key)
            .Run();
        std::optional<preview_points::Point> point;
        // An empty point takes the key out of the packs. Any flag does so here, which fits because
        // kPreviewSilent is the one flag passed; a clipped preview would need a point.
        if (flags == 0) {
            // These repeat the inserted row's values after 5000, with the new brightness. If they
            // differed from the row, the packs could not equal FromRows.
            point = preview_points::PointOf({-1800, brightness, 10, 300, 50, 100, 7200});
        }
        preview_points::Update(connection, key, point);
    };
    // Keys 7, 263 and 519 lie 256 apart so as to meet in one pack. The second is taken out, which
    // leaves 599 of the 600.
    rewrite(7, 0, 9999);
    rewrite(7 + 256, kPreviewSilent, 1);
    rewrite(7 + 512, 0, 1);
    ASSERT_TRUE(PacksUpToDate());
    const PointsByKey kept = ByKey(preview_points::Read(connection));
    EXPECT_EQ(kept.size(), 599u);
    EXPECT_EQ(kept, FromRows());
}

TEST_F(PreviewPoints, PreviewsChangedBehindThePacksAreReadFromTheRows) {
    Store("ONE", Measured(800, 10));
    Store("TWO", Measured(3000, 200));
    const PointsByKey before = ByKey(preview_points::Read(Db().Connection()));
    // Another program's write, which knows nothing of the packs.
    Db().Connection().Execute("UPDATE sound_previews SET brightness = 50");
    // Nothing called Update, so this Read has to notice the change by itself.
    const PointsByKey after = ByKey(preview_points::Read(Db().Connection()));
    EXPECT_NE(after, before);
    EXPECT_TRUE(PacksUpToDate());
    EXPECT_EQ(after, FromRows());
}

TEST_F(PreviewPoints, ALibraryOpenedReadOnlyIsAnsweredFromItsRowsAndLeftAsItIs) {
    Store("ONE", Measured(800, 10));
    Store("TWO", Measured(3000, 200));
    // Stores alone do not make the packs, and nothing has read them yet, so the reader below finds
    // none to use.
    ASSERT_FALSE(PacksUpToDate());
    const std::string path = Db().Path();
    CloseDb();
    {
        SqliteConnection reader(path, SQLITE_OPEN_READONLY);
        EXPECT_EQ(ByKey(preview_points::Read(reader)).size(), 2u);
        // Still -1, so the read was answered without recording any packs as made.
        EXPECT_EQ(reader.QueryInt("SELECT generation FROM preview_points_made"), -1);
    }
    EXPECT_FALSE(PacksUpToDate());
}

TEST_F(PreviewPoints, AnIndexKeptInMemoryHearsOfAPreviewStoredSinceItsLastAsk) {
    Store("ONE", Measured(800, 10));
    Store("TWO", Measured(3000, 200));
    Store("THREE", Measured(5000, 900));
    // One index serves all three asks; a new one each time would not show that a kept index
    // notices later stores.
    SoundsLikeIndex index;
    ASSERT_EQ(index.Nearest(Db(), IdOf("ONE"), 1).front().id, IdOf("TWO"));
    // Far closer to ONE's 800 and 10 than TWO's 3000 and 200, so it must take first place.
    Store("FOUR", Measured(820, 11));
    ASSERT_EQ(index.Nearest(Db(), IdOf("ONE"), 1).front().id, IdOf("FOUR"));
    Store("FOUR", Measured(820, 11, kPreviewSilent));
    EXPECT_EQ(index.Nearest(Db(), IdOf("ONE"), 1).front().id, IdOf("TWO"));
}

} // namespace
