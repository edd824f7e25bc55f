// What the musician says of the sounds: edits of several sounds at once, the category list's
// add, rename, merge and remove, the lists and their order, and marks that keep a sound whose
// files are gone.

#include "library/library_adder.h"
#include "library/sound_catalogue.h"
#include "library/sound_lists.h"
#include "tests/library/library_fixture.h"

#include <filesystem>

namespace {

class CatalogueTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Write("a.d50", BankDumpBytes({NamedPatch("SOFT PAD"), NamedPatch("HARD BRASS"),
                                      NamedPatch("CHOIR AAH"), NamedPatch("BELL TREE")}));
        AddToLibrary(Db(), {Files()});
        pad = IdOf("SOFT PAD");
        brass = IdOf("HARD BRASS");
        choir = IdOf("CHOIR AAH");
        bell = IdOf("BELL TREE");
    }

    SoundRow Row(std::int64_t id) { return *Db().Sound(id); }

    std::int64_t pad = 0, brass = 0, choir = 0, bell = 0;
};

TEST_F(CatalogueTest, EditsOfSeveralSoundsReachEachAndOnlyThem) {
    SoundCatalogue catalogue(Db());
    catalogue.SetRating({pad, choir}, 4);
    catalogue.AddTag({pad, choir, 9999}, "  Warm ");
    catalogue.AddTag({pad}, "warm"); // the same tag in another case
    catalogue.AddTag({pad}, "film");
    catalogue.SetNote({pad, brass}, "for the second verse");
    catalogue.SetCategory({pad, bell}, "Atmosphere");

    EXPECT_EQ(Row(pad).rating, 4);
    EXPECT_EQ(Row(choir).rating, 4);
    EXPECT_EQ(Row(brass).rating, 0);
    EXPECT_EQ(Row(pad).tags, "Warm, film");
    EXPECT_EQ(Row(choir).tags, "Warm");
    EXPECT_EQ(Row(bell).tags, "");
    EXPECT_EQ(Row(brass).note, "for the second verse");
    EXPECT_EQ(Row(choir).note, "");
    EXPECT_EQ(Row(bell).category, "Atmosphere");
    EXPECT_TRUE(Row(bell).categoryByUser);
    EXPECT_FALSE(Row(choir).categoryByUser);

    catalogue.RemoveTag({pad, choir}, "WARM");
    EXPECT_EQ(Row(pad).tags, "film");
    EXPECT_EQ(Row(choir).tags, "");
    catalogue.SetNote({pad}, "");
    EXPECT_EQ(Row(pad).note, "");
    EXPECT_EQ(Db().Search({.text = "verse"}).size(), 1U) << "the note's words stay searchable";
    EXPECT_EQ(Names(Db().Search({.text = "verse"})), (std::vector<std::string>{"HARD BRASS"}));
    catalogue.SetCategory({bell}, "");
    EXPECT_FALSE(Row(bell).categoryByUser);
    EXPECT_NE(Row(bell).category, "Atmosphere");

    EXPECT_THROW(catalogue.SetRating({pad}, 6), LibraryError);
    EXPECT_THROW(catalogue.SetRating({pad}, -1), LibraryError);
    EXPECT_THROW(catalogue.AddTag({pad}, "   "), LibraryError);
    EXPECT_EQ(Row(pad).rating, 4) << "a refused edit changes nothing";
}

TEST_F(CatalogueTest, MarksTakenBeforeAnEditPutEverythingBack) {
    SoundCatalogue catalogue(Db());
    catalogue.SetRating({pad}, 2);
    catalogue.AddTag({pad}, "keep");
    catalogue.SetNote({pad}, "original");
    const std::vector<SoundMarks> before = catalogue.MarksOf({pad, brass});
    catalogue.SetRating({pad, brass}, 5);
    catalogue.AddTag({pad, brass}, "new");
    catalogue.RemoveTag({pad}, "keep");
    catalogue.SetNote({pad, brass}, "changed");
    catalogue.SetCategory({pad, brass}, "Mine");
    catalogue.Restore(before);
    EXPECT_EQ(catalogue.MarksOf({pad, brass}), before);
    EXPECT_TRUE(Db().Search({.text = "changed"}).empty()) << "the old note's words are gone";
    EXPECT_EQ(Names(Db().Search({.text = "original"})), (std::vector<std::string>{"SOFT PAD"}));
}

TEST_F(CatalogueTest, TheCategoryListAddsRenamesMergesAndRemoves) {
    SoundCatalogue catalogue(Db());
    catalogue.AddCategory("Textures");
    catalogue.SetCategory({pad, choir}, "Vox");
    catalogue.SetCategory({bell}, "Chimes");
    const auto has = [&](const std::string& name) {
        const std::vector<std::string> all = catalogue.Categories();
        return std::find(all.begin(), all.end(), name) != all.end();
    };
    EXPECT_TRUE(has("Textures"));
    EXPECT_TRUE(has("Vox"));

    catalogue.RenameCategory("vox", "Voices");
    EXPECT_EQ(Row(pad).category, "Voices");
    EXPECT_EQ(Row(choir).category, "Voices");
    EXPECT_FALSE(has("Vox"));

    // Into one the list has already, in any case: the two are one, in its spelling.
    catalogue.RenameCategory("Chimes", "voices");
    EXPECT_EQ(Row(bell).category, "Voices");
    EXPECT_FALSE(has("Chimes"));

    catalogue.RemoveCategory("Voices");
    EXPECT_FALSE(has("Voices"));
    for (const std::int64_t id : {pad, choir, bell}) {
        EXPECT_FALSE(Row(id).categoryByUser) << id;
    }
    EXPECT_THROW(catalogue.RenameCategory("Textures", " "), LibraryError);
}

TEST_F(CatalogueTest, ListsKeepTheirOrderAndEachSoundOnce) {
    SoundLists lists(Db());
    const std::int64_t gig = lists.Create(" Gig ", {bell, pad, bell, 9999});
    EXPECT_EQ(lists.SoundIds(gig), (std::vector<std::int64_t>{bell, pad}));
    lists.Append(gig, {choir, pad});
    EXPECT_EQ(lists.SoundIds(gig), (std::vector<std::int64_t>{bell, pad, choir}));
    lists.SetOrder(gig, {choir, bell, pad});
    EXPECT_EQ(Names(lists.Rows(gig)),
              (std::vector<std::string>{"CHOIR AAH", "BELL TREE", "SOFT PAD"}));
    const std::int64_t song = lists.Create("Song", {pad});
    lists.RemoveSounds(gig, {bell});
    EXPECT_EQ(lists.SoundIds(gig), (std::vector<std::int64_t>{choir, pad}));
    EXPECT_EQ(lists.SoundIds(song), (std::vector<std::int64_t>{pad}));

    EXPECT_THROW(lists.Create("GIG"), LibraryError);
    EXPECT_THROW(lists.Rename(song, "gig"), LibraryError);
    EXPECT_THROW(lists.Create(""), LibraryError);
    lists.Rename(song, "Encore");
    ASSERT_TRUE(lists.Named("encore"));
    EXPECT_EQ(lists.Named("encore")->sounds, 1);
    lists.Remove(gig);
    EXPECT_FALSE(lists.Named("Gig"));
    EXPECT_EQ(lists.All().size(), 1U);
}

// A sound the musician rated, noted or listed stays when its file goes; one they said nothing
// of goes, and takes its entries with it.
TEST_F(CatalogueTest, ASoundTheMusicianMarkedStaysWhenItsFileGoes) {
    SoundCatalogue(Db()).SetRating({pad}, 3);
    SoundCatalogue(Db()).SetNote({brass}, "keep me");
    SoundLists(Db()).Create("Set", {choir});
    std::filesystem::remove(Path("a.d50"));
    Write("a.d50", BankDumpBytes({NamedPatch("OTHER")}));
    AddToLibrary(Db(), {Files()});
    EXPECT_TRUE(Db().Sound(pad));
    EXPECT_TRUE(Db().Sound(brass));
    EXPECT_TRUE(Db().Sound(choir));
    EXPECT_FALSE(Db().Sound(bell));
}

} // namespace
