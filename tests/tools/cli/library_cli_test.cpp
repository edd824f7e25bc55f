// vexal-cli library run as a program on a small collection written by the generator's layouts.

#include "library/library.h"
#include "library/sound_previews.h"
#include "model/patch_record.h"
#include "tests/support/build_tree_path.h"
#include "tools/collection/collection_layouts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Both the default exitCode and the value for a crash are -1, which matches none of the codes 0 to
// 3 the tests expect, so a run that never ended cannot pass for a refusal.
struct LibraryRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The generator is static, so each call goes on with its sequence instead of starting over. UPPER
// and LOWER are the tone names that come back as the third and fourth columns of a search row.
d50::PatchData Patch(const std::string& name) {
    static RandomGenerator generator;
    return RandomNamedPatch(generator, name, "UPPER", "LOWER");
}

// GoogleTest builds a new fixture object for each test, so each test has its own folder and starts
// with no database. Sound IDs therefore start at 1 in every test.
class LibraryCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        // The patch files get a folder of their own, so that adding "files" does not also run over
        // db.sqlite and the other files the tests write beside it.
        QDir(m_home.path()).mkpath(QStringLiteral("files"));
    }

    std::string Path(const std::string& name) const {
        return m_home.filePath(QString::fromStdString(name)).toStdString();
    }

    // Returns the full path, which is also how the add report and the search rows print it. The
    // stream closes when the method returns, so the file is complete before a later Library() call
    // reads it. The folder "files" must exist already, as a stream creates no folders.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(Path("files/" + name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return Path("files/" + name);
    }

    // vexal-cli library --db db.sqlite ARGUMENTS, in the temporary folder.
    LibraryRun Library(const QStringList& arguments) const {
        // The rest of the environment is kept so that the program can run as usual. The two XDG
        // folders are moved into the temporary folder, so that the settings and data of whoever
        // runs the tests play no part.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath("data"));
        QProcess process;
        process.setProcessEnvironment(environment);
        // Relative names in the arguments, db.sqlite among them, are resolved here, while Path()
        // gives the test the full name of the same file.
        process.setWorkingDirectory(m_home.path());
        // The arguments go to the program as a list, without a shell. An empty text, a single
        // blank or "pad source:b.p50" each arrives as one argument.
        process.start(QString::fromStdString(InBuildTree(VEXAL_CLI_PATH)),
                      QStringList{"library", "--db", "db.sqlite"} + arguments);
        LibraryRun result;
        // False after 30 seconds, and also when the program could not be started. The result then
        // keeps -1 and empty texts.
        if (!process.waitForFinished(30000)) {
            return result;
        }
        // QProcess gives a meaningful exit code only after a normal exit, so a crash is turned
        // into -1.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput().toStdString();
        result.err = process.readAllStandardError().toStdString();
        return result;
    }

    // Removes the folder and all in it when the fixture is destroyed at the end of the test.
    QTemporaryDir m_home;
};

// WARM PAD and DARK PAD differ in one parameter only; the bank's duplicate is found twice.
class FilledLibraryCliTest : public LibraryCliTest {
protected:
    // The base must run first, as it makes the folder that Write() needs. The order of the files
    // and of the patches in them settles the IDs the tests use once the whole folder is added:
    // WARM PAD 1, DARK PAD 2, BRASS 3 and KEPT 4.
    void SetUp() override {
        LibraryCliTest::SetUp();
        const d50::PatchData warm = Patch("WARM PAD");
        d50::PatchData dark = Renamed(warm, "DARK PAD");
        // Moves the value by one and keeps it in range: 40 becomes 39, and 0 becomes 1, since 0 -
        // 1 would wrap to 255 in a byte.
        dark[kUpperPartial1] =
            static_cast<std::uint8_t>(dark[kUpperPartial1] == 0 ? 1 : dark[kUpperPartial1] - 1);
        bank = Write("a.d50", BankDumpBytes({warm, dark, Patch("BRASS")}));
        single = Write("b.p50", PatchDumpBytes(warm));
        std::vector<std::uint8_t> broken = BankDumpBytes({Patch("LOST"), Patch("KEPT")});
        // Packet 0 belongs to the first patch, so LOST is not whole while KEPT can still be added.
        DamagePacket(broken, 0);
        damaged = Write("c.d50", broken);
        notes = Write("notes.txt", {'n', 'o', '\n'});
    }

    std::string bank, single, damaged, notes;
};

TEST_F(FilledLibraryCliTest, AddReportsEachFileAndAddingAgainSkipsThemAll) {
    const LibraryRun first = Library({"add", QString::fromStdString(Path("files"))});
    // Exit code 1 says that a file was damaged, though all that was whole has been added.
    EXPECT_EQ(first.exitCode, 1);
    // b.p50 holds WARM PAD again, so it counts as added with 0 new. The damaged file has its own
    // count in the last line and is not among the 2 added.
    EXPECT_EQ(first.out, "added\t" + bank + "\t3 patches, 3 new\n" + "added\t" + single +
                             "\t1 patch, 0 new\n" + "damaged\t" + damaged +
                             "\t1 damaged packet, 1 patch not whole; 1 whole patch added, "
                             "1 new\n" +
                             "skipped\t" + notes + "\tno D50 data\n" +
                             "2 files added, 1 skipped, 1 damaged or unreadable\n");

    const LibraryRun again = Library({"add", QString::fromStdString(Path("files"))});
    // The damaged file is known by now and is skipped as unchanged, so nothing is left to report
    // and the code is 0.
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_THAT(again.out, HasSubstr("skipped\t" + damaged + "\tunchanged\n"));
    EXPECT_THAT(again.out, HasSubstr("0 files added, 4 skipped, 0 damaged or unreadable\n"));

    const LibraryRun stats = Library({"stats"});
    EXPECT_EQ(stats.exitCode, 0);
    // Three files, as notes.txt is not kept. The patches are 3 + 1 + 1 = 5, and one of them is the
    // second WARM PAD, which leaves 4 unique.
    EXPECT_EQ(stats.out, "files\t3\npatches\t5\nunique\t4\nvariants\t0\ndamaged\t1\n");
}

TEST_F(FilledLibraryCliTest, SearchAndSimilarPrintOneTabbedLineASound) {
    // The code 1 comes from c.d50 in the folder. The same holds wherever a test adds all of
    // "files".
    ASSERT_EQ(Library({"add", QString::fromStdString(Path("files"))}).exitCode, 1);
    // Each row ends with where the sound lives first, in the words list and diff take.
    const std::string warm = "1\tWARM PAD\tUPPER\tLOWER\tpad\t2\t" + bank + ":11\n";
    // The columns are ID, name, the two tone names, category, how often the sound was found, and
    // its first place. WARM PAD has 2 for the bank and b.p50, DARK PAD has 1. Slots count from 11,
    // so the bank's second patch is :12.
    const std::string dark = "2\tDARK PAD\tUPPER\tLOWER\tpad\t1\t" + bank + ":12\n";
    const std::string brass = "3\tBRASS\tUPPER\tLOWER\tbrass\t1\t" + bank + ":13\n";
    struct Case {
        QStringList arguments;
        std::string out;
    };
    // Case makes no difference, and a search that finds nothing is still a success with empty
    // output. The source term looks at every place of a sound: b.p50 finds WARM PAD although its
    // row names the bank. A sound is not listed as similar to itself.
    const Case cases[] = {
        {{"search", "pad"}, warm + dark},
        {{"search", "PAD", "--limit", "1"}, warm},
        {{"search", "", "--category", "brass"}, brass},
        {{"search", "nothing"}, ""},
        {{"search", "category:brass"}, brass},
        {{"search", "pad source:b.p50"}, warm},
        {{"similar", "1", "--limit", "2"}, dark + brass},
    };
    for (const Case& c : cases) {
        const LibraryRun r = Library(c.arguments);
        EXPECT_EQ(r.exitCode, 0) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(r.out, c.out) << c.arguments.join(' ').toStdString();
    }
    // Unlike a search without results, an ID the library does not hold is an error.
    EXPECT_EQ(Library({"similar", "99"}).exitCode, 2);
    // The one parameter between the pads, then their names.
    const LibraryRun variants = Library({"variants"});
    EXPECT_EQ(variants.exitCode, 0);
    // Only the start of the parameter's line is checked, because the patches are random and so are
    // the values it prints.
    EXPECT_THAT(variants.out, StartsWith(warm + "  " + dark + "    /P/U/Partial 1/"));
    EXPECT_THAT(variants.out, EndsWith("\n    /P/Common/Name: WARM PAD -> DARK PAD\n"));
    // Two rows and two differences make four lines, so no other pair and no other parameter was
    // printed.
    EXPECT_EQ(std::count(variants.out.begin(), variants.out.end(), '\n'), 4);
    const LibraryRun bad = Library({"search", "pad structure:9"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "vexal-cli: structure takes 1 to 7\n");
}

// The pads' previews are near, the brass's far; a silent preview is no neighbour.
TEST_F(FilledLibraryCliTest, SoundsLikePrintsTheSoundsWhosePreviewsAreNearest) {
    // Only the bank is added, not the folder, so the code is 0 and KEPT is left out. IDs 4 and 5
    // go to BELL and HUM from the next file.
    ASSERT_EQ(Library({"add", QString::fromStdString(bank)}).exitCode, 0);
    const std::string more = Write("d.d50", BankDumpBytes({Patch("BELL"), Patch("HUM")}));
    ASSERT_EQ(Library({"add", QString::fromStdString(more)}).exitCode, 0);
    {
        ::Library library(Path("db.sqlite"));
        // Inside the fixture, plain Library is the method that runs the program, so the class
        // needs its leading ::. The block closes this connection before the program opens the same
        // database.
        SoundPreviews previews(library.Connection());
        // All features but the brightness are the same, so that it alone decides how near two
        // previews are.
        const auto measured = [](double brightness, std::uint32_t flags) {
            StoredPreview preview;
            preview.flags = flags;
            preview.features = {.peak = 0.5,
                                .loudness = -18,
                                .brightness = brightness,
                                .attackMs = 20,
                                .decayMs = 300,
                                .sustain = 0.5,
                                .noisiness = 0.1,
                                .pitch = 72};
            return preview;
        };
        // From sound 1 at 800, sound 2 is 100 away and sound 3 is 5200 away. Sound 4 is silent,
        // and sound 5 is left without a preview for the refusal below.
        ASSERT_TRUE(previews.Store(1, measured(800, 0)));
        ASSERT_TRUE(previews.Store(2, measured(900, 0)));
        ASSERT_TRUE(previews.Store(3, measured(6000, 0)));
        ASSERT_TRUE(previews.Store(4, measured(0, kPreviewSilent)));
    }
    const std::string dark = "2\tDARK PAD\tUPPER\tLOWER\tpad\t1\t" + bank + ":12\n";
    const std::string brass = "3\tBRASS\tUPPER\tLOWER\tbrass\t1\t" + bank + ":13\n";
    const LibraryRun near = Library({"sounds-like", "1"});
    EXPECT_EQ(near.exitCode, 0) << near.err;
    // Nearest first, without the sound asked for, the silent one or the one that has no preview.
    EXPECT_EQ(near.out, dark + brass);
    EXPECT_EQ(Library({"sounds-like", "1", "--limit", "1"}).out, dark);

    struct Refused {
        const char* id;
        const char* says;
    };
    for (const Refused& r : {Refused{"99", "the library holds no sound 99"},
                             Refused{"5", "sound 5 has no preview yet: record one with library "
                                          "record"},
                             Refused{"4", "the preview of sound 4 is silent"}}) {
        const LibraryRun refused = Library({"sounds-like", r.id});
        EXPECT_EQ(refused.exitCode, 2) << r.id;
        EXPECT_THAT(refused.err, HasSubstr(r.says)) << r.id;
        EXPECT_EQ(refused.out, "");
    }
}

// Each edit reaches every ID given and is found by the search; an unknown ID or a rating out of
// range refuses the whole edit.
TEST_F(FilledLibraryCliTest, TagRateNoteAndCategoryMarkEverySoundGiven) {
    ASSERT_EQ(Library({"add", QString::fromStdString(Path("files"))}).exitCode, 1);
    // The edits run in this order on one library. "soft" is set and then taken off as SOFT, so
    // tags ignore case. At the end choir is on 1 and 3, the rating 5 on 2 and 3, the note on 3 and
    // Mine on 1.
    const struct {
        QStringList arguments;
        std::string out;
    } edits[] = {
        {{"tag", "choir", "1", "3"}, "tagged 2 sounds choir\n"},
        {{"tag", "soft", "2"}, "tagged 1 sound soft\n"},
        {{"untag", "SOFT", "2"}, "untagged 1 sound SOFT\n"},
        {{"rate", "5", "2", "3"}, "rated 2 sounds 5\n"},
        {{"note", "opening of the film", "3"}, "noted 1 sound\n"},
        {{"category", "Mine", "1"}, "put 1 sound in Mine\n"},
    };
    for (const auto& edit : edits) {
        const LibraryRun run = Library(edit.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, edit.out);
    }
    // Runs a search and joins the first column of its rows, each ID followed by a blank: rows 1
    // and 3 give "1 3 ". Empty parts are skipped, so the newline at the end adds no ID and no
    // result gives "".
    const auto ids = [&](const char* search) {
        std::string found;
        for (const QString& line : QString::fromStdString(Library({"search", search}).out)
                                       .split('\n', Qt::SkipEmptyParts)) {
            found += line.section('\t', 0, 0).toStdString() + ' ';
        }
        return found;
    };
    EXPECT_EQ(ids("tag:choir"), "1 3 ");
    EXPECT_EQ(ids("tag:soft"), "");
    EXPECT_EQ(ids("rating:>=5"), "2 3 ");
    // Both terms must hold: choir has 1 and 3, the rating has 2 and 3, which leaves 3.
    EXPECT_EQ(ids("tag:choir rating:5"), "3 ");
    EXPECT_EQ(ids("note:film"), "3 ");
    // A plain word is looked for in the notes too, as no sound has "film" in its name.
    EXPECT_EQ(ids("film"), "3 ");
    EXPECT_EQ(ids("category:mine"), "1 ");

    // Sound 1 exists and comes before 99, so it would be rated if the IDs were handled one by one
    // without a check first.
    const LibraryRun unknown = Library({"rate", "4", "1", "99"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, "vexal-cli: the library holds no sound 99\n");
    EXPECT_EQ(ids("rating:4"), "") << "the known ID is left as it was too";
    // One above the range, one below it and no number at all. The -1 must be reported as a rating,
    // not as an unknown option.
    for (const char* rating : {"6", "-1", "x"}) {
        const LibraryRun bad = Library({"rate", rating, "1"});
        EXPECT_EQ(bad.exitCode, 2) << rating;
        EXPECT_THAT(bad.err, HasSubstr("a rating is 0 to 5")) << rating;
    }
    const LibraryRun blank = Library({"tag", " ", "1"});
    EXPECT_EQ(blank.exitCode, 2);
    EXPECT_EQ(blank.err, "vexal-cli: A tag needs at least one letter or digit.\n");
    // An empty text takes the note off instead of storing an empty one.
    EXPECT_EQ(Library({"note", "", "3"}).out, "removed the note of 1 sound\n");
    EXPECT_EQ(ids("note:film"), "");
}

// The copy is a library of its own with every sound and mark; it never goes over the library.
TEST_F(FilledLibraryCliTest, BackupWritesACopyOfTheWholeLibrary) {
    ASSERT_EQ(Library({"add", QString::fromStdString(Path("files"))}).exitCode, 1);
    ASSERT_EQ(Library({"tag", "choir", "1"}).exitCode, 0);
    const LibraryRun backup = Library({"backup", "copy.sqlite"});
    EXPECT_EQ(backup.exitCode, 0) << backup.err;
    EXPECT_EQ(backup.out, "copied the library to copy.sqlite\n");
    {
        ::Library copy(Path("copy.sqlite"));
        // The copy opens as a library by itself, with the four sounds of the folder and the tag
        // set above.
        EXPECT_EQ(copy.Stats().unique, 4);
        EXPECT_EQ(copy.Tags(1), std::vector<std::string>{"choir"});
    }
    EXPECT_EQ(Library({"backup", "copy.sqlite"}).exitCode, 2) << "an existing file needs --force";
    EXPECT_EQ(Library({"backup", "copy.sqlite", "--force"}).exitCode, 0);
    // --force allows an older copy to be replaced, but not the library that is being copied.
    const LibraryRun over = Library({"backup", "db.sqlite", "--force"});
    EXPECT_EQ(over.exitCode, 2);
    EXPECT_EQ(::Library(Path("db.sqlite")).Stats().unique, 4);
}

// What is said of the sounds goes to a file and comes back into another library of them.
TEST_F(FilledLibraryCliTest, TheCatalogueFileCarriesTheMarksToAnotherLibrary) {
    ASSERT_EQ(Library({"add", QString::fromStdString(Path("files"))}).exitCode, 1);
    ASSERT_EQ(Library({"tag", "choir", "1", "3"}).exitCode, 0);
    ASSERT_EQ(Library({"rate", "4", "3"}).exitCode, 0);
    const LibraryRun out = Library({"export-catalogue", "marks.json"});
    EXPECT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(out.out, "wrote the catalogue to marks.json\n");
    EXPECT_EQ(Library({"export-catalogue", "marks.json"}).exitCode, 2) << "needs --force";

    // Deleting the database makes the next add start an empty library. The -wal and -shm files may
    // be gone already, so their removal is not asserted, but a WAL left behind must not meet the
    // new database.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("db.sqlite"))));
    QFile::remove(QString::fromStdString(Path("db.sqlite-wal")));
    QFile::remove(QString::fromStdString(Path("db.sqlite-shm")));
    ASSERT_EQ(Library({"add", QString::fromStdString(bank)}).exitCode, 0);
    const LibraryRun in = Library({"import-catalogue", "marks.json"});
    EXPECT_EQ(in.exitCode, 0) << in.err;
    // Sounds 1 and 3 carry marks, and both are in the bank just added, so nothing in the file goes
    // unmatched.
    EXPECT_EQ(in.out, "marked 2 sounds, 0 lists; 0 of the file not in the library\n");
    EXPECT_EQ(Library({"search", "tag:choir rating:4"}).out.substr(0, 2), "3\t");

    // The unnamed stream closes at the end of the statement, so the file is written before the
    // import. It is valid JSON, and only its format is wrong.
    std::ofstream(Path("bad.json")) << "{\"format\": \"other\"}";
    const LibraryRun bad = Library({"import-catalogue", "bad.json"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_THAT(bad.err, HasSubstr("is not a catalogue Vexal can read"));
}

TEST_F(FilledLibraryCliTest, ExportWritesABankOnceAndRefusesTooManySounds) {
    ASSERT_EQ(Library({"add", QString::fromStdString(Path("files"))}).exitCode, 1);
    const LibraryRun written = Library({"export", "3", "1", "--out", "out.d50"});
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "2 sounds in slots 11-12 of out.d50\n");
    QFile out(QString::fromStdString(Path("out.d50")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray bytes = out.readAll();
    EXPECT_EQ(bytes.size(), 36048);

    // Without --force an existing file is refused, and its size stays as it was.
    const LibraryRun again = Library({"export", "1", "--out", "out.d50"});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_EQ(out.size(), 36048);
    QStringList tooMany{"export", "--out", "many.d50"};
    // 65 sounds are one more than the 64 patches of a D-50 bank. The refusal must not leave a file
    // behind.
    for (int i = 0; i < 65; ++i) {
        tooMany << "1";
    }
    EXPECT_EQ(Library(tooMany).exitCode, 2);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("many.d50"))));
}

// The library keeps no reverb parts: a sound that uses a type 17-32 plays the new bank's.
TEST_F(LibraryCliTest, ExportSaysWhichSoundsPlayTheNewBanksProgramOfAType17To32) {
    d50::PatchData hall = Patch("HALL");
    hall[kPatchCommon + 30] = 2; // type 3, the instrument's own
    d50::PatchData room = Patch("OWN ROOM");
    // The byte counts types from 0, so types 17 to 32 are stored as 16 to 31.
    room[kPatchCommon + 30] = 20; // type 21
    Write("a.d50", BankDumpBytes({hall, room}));
    ASSERT_EQ(Library({"add", QString::fromStdString(Path("files"))}).exitCode, 0);

    const LibraryRun both = Library({"export", "1", "2", "--out", "both.d50"});
    // The reverb message is a warning on the error output: the bank is written and the code stays
    // 0. Patch 12 is the slot in the new bank, not the sound's ID.
    EXPECT_EQ(both.exitCode, 0);
    EXPECT_EQ(both.err, "vexal-cli: Patch 12 uses reverb type 21, whose program the library does "
                        "not keep: it will play the program of that type in both.d50.\n");
    const LibraryRun own = Library({"export", "1", "--out", "own.d50"});
    EXPECT_EQ(own.exitCode, 0);
    EXPECT_EQ(own.err, "");
}

TEST_F(FilledLibraryCliTest, ExportNeverWritesOverTheLibraryEvenWithForce) {
    ASSERT_EQ(Library({"add", QString::fromStdString(Path("files"))}).exitCode, 1);
    // The link's target is relative, so it resolves from the folder that holds the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("db.sqlite"), QString::fromStdString(Path("link"))));
    // The same database by its name, by another spelling and through a link, then its WAL file,
    // which can hold changes not yet in the database. Comparing the names as text would catch only
    // the first.
    for (const char* out : {"db.sqlite", "./db.sqlite", "link", "db.sqlite-wal"}) {
        const LibraryRun r = Library({"export", "1", "--out", out, "--force"});
        EXPECT_EQ(r.exitCode, 2) << out;
        EXPECT_THAT(r.err, HasSubstr("is an input of this command; not written over")) << out;
    }
    // The same counts as right after the add, so the refused exports changed nothing.
    EXPECT_EQ(Library({"stats"}).out, "files\t3\npatches\t5\nunique\t4\nvariants\t0\ndamaged\t1\n");
}

// The D50's names may hold '-': a search for one that begins with two of them.
TEST_F(LibraryCliTest, ATextAfterADoubleDashIsNeverTakenForAnOption) {
    Write("hit.p50", PatchDumpBytes(Patch("--HIT")));
    ASSERT_EQ(Library({"add", "--", QString::fromStdString(Path("files"))}).exitCode, 0);
    // --limit stands before the double dash and still counts as an option; --HIT after it is the
    // text to search for.
    const LibraryRun r = Library({"search", "--limit", "5", "--", "--HIT"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The two tabs in a row are an empty category. A patch from a single-patch file is placed by
    // #1 rather than by a slot.
    EXPECT_EQ(r.out, "1\t--HIT\tUPPER\tLOWER\t\t1\t" + Path("files/hit.p50") + "#1\n");
}

TEST_F(LibraryCliTest, BadUsageAndANewerDatabaseAreRefused) {
    // In turn: no action, no text, an option the action does not take, a limit of 0, no --out, an
    // argument too many and an unknown action.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"search"}, QStringList{"stats", "--limit", "3"},
          QStringList{"similar", "1", "--limit", "0"}, QStringList{"export", "1"},
          QStringList{"variants", "1"}, QStringList{"frobnicate"}}) {
        const LibraryRun r = Library(arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_THAT(r.err, HasSubstr("Usage: vexal-cli library"));
    }
    {
        ::Library library(Path("db.sqlite"));
        // Opening the library above has created the database; raising its version number makes it
        // look like one from a later program. The block closes it before the run.
        library.Connection().Execute("PRAGMA user_version = 13");
    }
    const LibraryRun newer = Library({"stats"});
    // Code 3 stands for a database that cannot be used, as against 2 for a request that is
    // refused.
    EXPECT_EQ(newer.exitCode, 3);
    EXPECT_THAT(newer.err, HasSubstr("newer version of Vexal (schema 13"));
}

// A failure of SQLite's in the middle of an action is said as the Library window says it.
TEST_F(LibraryCliTest, AFailureWhileReadingTheLibraryIsSaidAsAWindowSaysIt) {
    {
        ::Library library(Path("db.sqlite"));
        // The file is still a proper SQLite database with its version unchanged, so the trouble
        // shows only when a query asks for the table sounds.
        library.Connection().Execute("ALTER TABLE sounds RENAME TO gone");
    }
    const LibraryRun r = Library({"search", "PAD"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "vexal-cli: The library db.sqlite could not be opened (no such table: "
                     "sounds).\n");
}

// A reader (the window) keeps a read transaction open while vexal-cli adds: WAL lets both go on,
// and the reader sees the new sounds once it reads again.
TEST_F(LibraryCliTest, AnAddGoesThroughWhileAnotherProgramReads) {
    Write("a.p50", PatchDumpBytes(Patch("FIRST")));
    ASSERT_EQ(Library({"add", QString::fromStdString(Path("files/a.p50"))}).exitCode, 0);
    ::Library reader(Path("db.sqlite"));
    {
        SqliteStatement open(reader.Connection().Handle(), "SELECT id FROM sounds");
        // The one row comes from the add above. With the row fetched but the statement not
        // finished, the read transaction stays open during the add; an empty table would have
        // ended it at once.
        ASSERT_TRUE(open.Step());
        Write("b.p50", PatchDumpBytes(Patch("SECOND")));
        const LibraryRun add = Library({"add", QString::fromStdString(Path("files/b.p50"))});
        EXPECT_EQ(add.exitCode, 0) << add.err;
    }
    // The statement is gone with its block, so this is a new read on the same connection and
    // counts both sounds.
    EXPECT_EQ(reader.Stats().unique, 2);
}

} // namespace
