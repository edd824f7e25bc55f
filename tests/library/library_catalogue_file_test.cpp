// The catalogue file: exported from one library and imported into another that holds the same
// sounds (added in another order), everything the musician said comes back; a file that is not
// a catalogue changes nothing.

#include "library/catalogue_file.h"
#include "library/library_adder.h"
#include "library/sound_catalogue.h"
#include "library/sound_lists.h"
#include "tests/library/library_fixture.h"

#include <gmock/gmock.h>

#include <fstream>
#include <map>

namespace {

class CatalogueFileTest : public LibraryTest {
protected:
    std::string Other() const {
        return m_dir.filePath(QStringLiteral("other/library.sqlite")).toStdString();
    }
    std::string File(const char* name) const {
        return m_dir.filePath(QString::fromLatin1(name)).toStdString();
    }

    // Each sound's marks by name, and each list as its sounds' names.
    static std::map<std::string, SoundMarks> MarksByName(Library& library) {
        std::map<std::string, SoundMarks> marks;
        std::vector<std::int64_t> ids;
        for (const SoundRow& row : library.Search({.limit = 1000})) {
            ids.push_back(row.id);
        }
        for (SoundMarks mark : SoundCatalogue(library).MarksOf(ids)) {
            const std::string name = library.Sound(mark.id)->name;
            mark.id = 0;
            marks[name] = mark;
        }
        return marks;
    }
    static std::map<std::string, std::vector<std::string>> ListsByName(Library& library) {
        std::map<std::string, std::vector<std::string>> lists;
        SoundLists all(library);
        for (const SoundList& list : all.All()) {
            for (const SoundRow& row : all.Rows(list.id)) {
                lists[list.name].push_back(row.name);
            }
        }
        return lists;
    }
};

TEST_F(CatalogueFileTest, ExportThenImportIntoANewLibraryRestoresEverything) {
    const std::vector<d50::PatchData> patches = {NamedPatch("ALPHA"), NamedPatch("BRAVO"),
                                                 NamedPatch("CHARLIE"), NamedPatch("DELTA")};
    Write("a.d50", BankDumpBytes(patches));
    AddToLibrary(Db(), {Files()});
    SoundCatalogue catalogue(Db());
    catalogue.SetRating({IdOf("ALPHA"), IdOf("CHARLIE")}, 5);
    catalogue.SetRating({IdOf("BRAVO")}, 2);
    catalogue.AddTag({IdOf("ALPHA"), IdOf("DELTA")}, "choir");
    catalogue.AddTag({IdOf("ALPHA")}, "Film \"cue\"");
    catalogue.SetNote({IdOf("BRAVO")}, "line one\nline two, with ünïcode");
    catalogue.SetCategory({IdOf("DELTA")}, "Voices");
    catalogue.AddCategory("Unused");
    SoundLists lists(Db());
    lists.Create("Gig", {IdOf("DELTA"), IdOf("ALPHA"), IdOf("CHARLIE")});
    lists.Create("Empty");
    ExportCatalogue(Db(), File("catalogue.json"));

    // The same sounds in another order, so their ids differ.
    std::vector<d50::PatchData> reversed(patches.rbegin(), patches.rend());
    Library other(Other());
    AddBankPatches(other, "reversed", reversed);
    ASSERT_NE(IdOf("ALPHA"), other.Search({.text = "ALPHA"}).front().id);
    const CatalogueImport imported = ImportCatalogue(other, File("catalogue.json"));
    EXPECT_EQ(imported.sounds, 4);
    EXPECT_EQ(imported.missing, 0);
    EXPECT_EQ(imported.lists, 2);
    EXPECT_EQ(MarksByName(other), MarksByName(Db()));
    EXPECT_EQ(ListsByName(other), ListsByName(Db()));
    EXPECT_EQ(SoundCatalogue(other).Categories(), SoundCatalogue(Db()).Categories());
    EXPECT_EQ(Names(other.Search({.text = "two"})), (std::vector<std::string>{"BRAVO"}));

    // Again: nothing doubles.
    ImportCatalogue(other, File("catalogue.json"));
    EXPECT_EQ(MarksByName(other), MarksByName(Db()));
    EXPECT_EQ(ListsByName(other), ListsByName(Db()));
}

TEST_F(CatalogueFileTest, SoundsTheLibraryLacksAreCountedAndPassedOver) {
    Write("a.d50", BankDumpBytes({NamedPatch("KEPT"), NamedPatch("ONLY HERE")}));
    AddToLibrary(Db(), {Files()});
    SoundCatalogue(Db()).SetRating({IdOf("KEPT"), IdOf("ONLY HERE")}, 3);
    SoundLists(Db()).Create("Set", {IdOf("ONLY HERE"), IdOf("KEPT")});
    ExportCatalogue(Db(), File("catalogue.json"));
    const d50::PatchData kept = *Db().SoundBytes(IdOf("KEPT"));

    Library other(Other());
    AddBankPatches(other, "one", {kept});
    const CatalogueImport imported = ImportCatalogue(other, File("catalogue.json"));
    EXPECT_EQ(imported.sounds, 1);
    EXPECT_EQ(imported.missing, 1);
    EXPECT_EQ(other.Search({}).front().rating, 3);
    EXPECT_EQ(ListsByName(other),
              (std::map<std::string, std::vector<std::string>>{{"Set", {"KEPT"}}}));
}

TEST_F(CatalogueFileTest, AFileThatIsNotACatalogueChangesNothing) {
    Write("a.d50", BankDumpBytes({NamedPatch("ONE")}));
    AddToLibrary(Db(), {Files()});
    SoundCatalogue(Db()).SetRating({IdOf("ONE")}, 3);
    ExportCatalogue(Db(), File("good.json"));
    std::ifstream in(File("good.json"));
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Library other(Other());
    AddBankPatches(other, "one", {*Db().SoundBytes(IdOf("ONE"))});
    SoundLists(other).Create("Mine");

    std::string badRating = good;
    badRating.replace(badRating.find("\"rating\": 3"), 11, "\"rating\": 9");
    std::string badKey = good;
    badKey.replace(badKey.find("\"key\": \"") + 8, 2, "zz");
    const struct {
        std::string text;
        const char* why;
    } files[] = {
        {good.substr(0, good.size() / 2), "its JSON breaks off or is wrong at byte"},
        {"{\"format\": \"other\"}", "it does not say \"format\": \"vexal-catalogue\""},
        {"{\"format\": \"vexal-catalogue\", \"version\": 2}", "a newer version of Vexal wrote it"},
        {badRating, "a rating is 0 to 5"},
        {badKey, "is not 16 hexadecimal digits"},
    };
    for (const auto& f : files) {
        std::ofstream(File("bad.json"), std::ios::trunc) << f.text;
        try {
            ImportCatalogue(other, File("bad.json"));
            ADD_FAILURE() << f.why;
        } catch (const LibraryError& error) {
            EXPECT_THAT(std::string(error.what()), ::testing::HasSubstr(f.why));
        }
        EXPECT_EQ(other.Search({}).front().rating, 0) << f.why;
        EXPECT_EQ(SoundLists(other).All().size(), 1U) << f.why;
    }
    EXPECT_THROW(ImportCatalogue(other, File("missing.json")), LibraryError);
    EXPECT_THROW(ExportCatalogue(Db(), File("no/such/folder/out.json")), LibraryError);
}

} // namespace
