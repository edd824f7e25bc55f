// Opening a library: newer schemas and foreign databases refused without a byte written, damaged
// and unwritable ones called so, and an add killed half way leaves a database that opens with
// every batch committed before.

#include "library/library_adder.h"
#include "library/library_schema.h"
#include "library/search_filter.h"
#include "library/sound_features.h"
#include "library/sound_search.h"
#include "library/variant_groups.h"
#include "model/patch_record.h"
#include "tests/library/library_fixture.h"
#include "tools/collection/synthetic_collection.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QScopeGuard>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;

QByteArray FileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void RawExecute(const std::string& path, const char* sql) {
    SqliteConnection connection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    connection.Execute(sql);
}

TEST_F(LibraryTest, ANewerOrForeignDatabaseIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* name;
        const char* sql;
        const char* message;
    };
    const Case cases[] = {
        {"newer.sqlite", "PRAGMA application_id = 1448627249; PRAGMA user_version = 13",
         "was written by a newer version of Vexal (schema 13; this version reads up to 12). It "
         "is left as it is."},
        {"foreign.sqlite", "CREATE TABLE t(x)", "is not a Vexal library."},
    };
    for (const Case& c : cases) {
        const std::string path = Path(c.name);
        {
            Library library(path); // a real library, then made newer or foreign
        }
        std::filesystem::remove(path);
        RawExecute(path, c.sql);
        const QByteArray before = FileBytes(path);

        try {
            Library library(path);
            ADD_FAILURE() << c.name << " opened";
        } catch (const LibraryError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path + " " + c.message)) << c.name;
        }
        EXPECT_EQ(FileBytes(path), before) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << c.name;
    }
}

TEST_F(LibraryTest, ADamagedOrUnwritableLibraryIsCalledSoAndNotAForeignFile) {
    AddToLibrary(Db(), {Write("a.p50", PatchDumpBytes(NamedPatch("THERE")))});
    CloseDb();
    const std::string truncated = Path("truncated.sqlite");
    std::filesystem::copy_file(DbPath(), truncated);
    std::filesystem::resize_file(truncated, 4096);
    // SQLite cannot make the file it keeps beside a library in WAL mode, as in a folder the
    // user may not write (which the superuser always may).
    const std::string blocked = Path("blocked.sqlite");
    std::filesystem::copy_file(DbPath(), blocked);
    std::filesystem::create_symlink("/nonexistent/folder/shm", blocked + "-shm");
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {truncated, "The library " + truncated + " is damaged (database disk image is malformed)."},
        {blocked, "The library " + blocked +
                      " cannot be opened for writing (unable to open database file)."},
    };
    for (const auto& c : cases) {
        try {
            Library library(c.path);
            ADD_FAILURE() << c.path << " opened";
        } catch (const LibraryError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

// A failure of a call on an open library says what SQLite found, however the call failed:
// preparing a statement, stepping it, or running a script.
TEST_F(LibraryTest, AFailedCallKeepsSqlitesReasonInItsSentence) {
    AddToLibrary(Db(), {Write("a.p50", PatchDumpBytes(NamedPatch("THERE")))});
    sqlite3* db = Db().Connection().Handle();
    const struct {
        const char* what;
        std::function<void()> call;
        std::string sentence;
    } cases[] = {
        {"prepare", [&] { SqliteStatement(db, "SELEC 1"); },
         "the library could not be read or written: near \"SELEC\": syntax error"},
        {"step", [&] { Db().Connection().Execute("INSERT INTO files SELECT * FROM files"); },
         "the library could not be read or written: UNIQUE constraint failed: files.id"},
        {"run",
         [&] {
             SqliteStatement(db, "INSERT INTO tags(sound_id, tag) VALUES(?, NULL)")
                 .Bind(1, 1)
                 .Run();
         },
         "the library could not be read or written: NOT NULL constraint failed: tags.tag"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << " did not fail";
        } catch (const LibraryError& error) {
            EXPECT_EQ(error.what(), c.sentence) << c.what;
            EXPECT_THAT(c.sentence, ::testing::EndsWith(error.SqliteMessage())) << c.what;
            EXPECT_FALSE(error.SqliteMessage().empty()) << c.what;
        }
    }
}

TEST_F(LibraryTest, ALibraryInAFolderThatMayNotBeWrittenIsCalledSo) {
    Db();
    CloseDb();
    const std::filesystem::path folder = std::filesystem::path(DbPath()).parent_path();
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    const auto restore = qScopeGuard(
        [&] { std::filesystem::permissions(folder, std::filesystem::perms::owner_all); });
    if (std::ofstream(folder / "probe").is_open()) {
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    try {
        Library library(DbPath());
        ADD_FAILURE() << "opened";
    } catch (const LibraryError& error) {
        EXPECT_THAT(error.what(), HasSubstr(DbPath() + " cannot be opened for writing"));
    }
}

TEST_F(LibraryTest, ANewLibraryIsInWalModeAtTheCurrentVersion) {
    Db();
    CloseDb();
    SqliteConnection connection(DbPath(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(connection.QueryInt("PRAGMA user_version"), kLibrarySchemaVersion);
    SqliteStatement mode(connection.Handle(), "PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.Text(0), "wal");
}

// A library of the first version kept a patch with junk in a block's unused tail as a sound of
// its own, and knew nothing of filters. Opening it makes the two one sound, keeping both sources
// with their own bytes and what the user gave either sound, and finds it by its structure.
TEST_F(LibraryTest, AnOlderLibraryGainsFiltersAndItsSoundsDifferingInIgnoredBytesBecomeOne) {
    d50::PatchData clean = NamedPatch("TWICE");
    clean[kUpperCommon + 10] = 4; // structure 5
    clean[kLowerCommon + 10] = 4;
    d50::PatchData junk = clean;
    junk[kUpperPartial2 + 60] = 0x7E;
    Write("clean.p50", PatchDumpBytes(clean));
    Write("junk.p50", PatchDumpBytes(junk));
    AddToLibrary(Db(), {Files()});
    CloseDb();
    // Back to what the first version wrote: the junk source's bytes as a sound of their own.
    RawExecute(DbPath(), R"sql(
INSERT INTO sounds(id, hash, variant_key, data, name, upper_tone, lower_tone, favourite)
    SELECT 1000, 0, 0, x.data, s.name, s.upper_tone, s.lower_tone, 1
    FROM sources x JOIN sounds s ON s.id = x.sound_id WHERE x.data IS NOT NULL;
INSERT INTO name_index(rowid, names) SELECT id, name FROM sounds WHERE id = 1000;
UPDATE sources SET sound_id = 1000 WHERE data IS NOT NULL;
INSERT INTO tags(sound_id, tag) VALUES(1000, 'live');
)sql");
    RawExecute(DbPath(), SchemaBackTo(1).c_str());
    {
        SqliteConnection old(DbPath(), SQLITE_OPEN_READONLY);
        ASSERT_EQ(old.QueryInt("SELECT COUNT(*) FROM sounds"), 2);
    }

    const std::vector<SoundRow> found =
        Db().Search({.filters = ParseSearch("structure:5").filters});

    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "TWICE");
    EXPECT_EQ(found[0].sources, 2);
    EXPECT_TRUE(found[0].favourite);
    EXPECT_EQ(Db().Tags(found[0].id), std::vector<std::string>{"live"});
    EXPECT_EQ(Db().Search({.text = "twice"}).size(), 1u);
    const std::vector<SoundSource> sources = Db().Sources(found[0].id);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].bytes, clean);
    EXPECT_EQ(sources[1].bytes, junk);
    EXPECT_EQ(Db().Stats().unique, 1);
}

// A library of the version before the sort ranks: its sorted pages come from ranks built at the
// first search, which a change of the sounds makes stale.
TEST_F(LibraryTest, ALibraryWithoutSortRanksGainsThemAndSortsByThem) {
    Write("bank.d50", BankDumpBytes({NamedPatch("ZITHER BELL"), NamedPatch("ARCO BELL"),
                                     NamedPatch("MARIMBA BELL"), NamedPatch("ORGAN")}));
    AddToLibrary(Db(), {Files()});
    CloseDb();
    RawExecute(DbPath(), SchemaBackTo(4).c_str());
    const SearchQuery byName{.text = "bell", .sort = SortColumn::Name};
    const SearchBounds ranked{.collected = 1, .walked = 1};

    SortRanks ranks;
    EXPECT_EQ(Names(SearchSounds(Db().Connection(), ranks, byName, ranked)),
              (std::vector<std::string>{"ARCO BELL", "MARIMBA BELL", "ZITHER BELL"}));
    EXPECT_EQ(Db().Connection().QueryInt("PRAGMA user_version"), kLibrarySchemaVersion);
    EXPECT_EQ(Db().Connection().QueryInt("SELECT COUNT(*) FROM sort_ranks"), 1);
    Db().Connection().Execute("UPDATE sounds SET name = 'BANJO BELL' WHERE name = 'ZITHER BELL'");
    EXPECT_EQ(Names(SearchSounds(Db().Connection(), ranks, byName, ranked)),
              (std::vector<std::string>{"ARCO BELL", "BANJO BELL", "MARIMBA BELL"}));
}

// A library of the version before noted no shared bands: opening it notes those its sounds
// share, so Show Variants finds the variants it held, and a variant added later joins them.
TEST_F(LibraryTest, ALibraryOfTheVersionBeforeNotesItsSharedBandsAndFindsItsVariants) {
    const d50::PatchData base = NamedPatch("PIANO");
    d50::PatchData edited = base;
    edited[static_cast<std::size_t>(ComparedParameters().front().offset)] ^= 1;
    d50::PatchData again = edited;
    again[static_cast<std::size_t>(ComparedParameters().back().offset)] ^= 1;
    Write("bank.d50", BankDumpBytes({base, NamedPatch("ORGAN"), edited}));
    AddToLibrary(Db(), {Files()});
    CloseDb();
    RawExecute(DbPath(), SchemaBackTo(7).c_str());

    const auto members = [&] {
        std::vector<std::size_t> sizes;
        for (const VariantGroup& group : FindVariantGroups(Db())) {
            sizes.push_back(group.members.size());
        }
        return sizes;
    };
    EXPECT_EQ(members(), std::vector<std::size_t>{1});
    EXPECT_EQ(Db().Connection().QueryInt("PRAGMA user_version"), kLibrarySchemaVersion);
    Write("more.p50", PatchDumpBytes(again));
    AddToLibrary(Db(), {Files()});
    EXPECT_EQ(members(), std::vector<std::size_t>{2});
}

// The window opens the library while vexal-cli is in the middle of a batch.
TEST_F(LibraryTest, AnUpToDateLibraryOpensAndReadsWhileAnotherConnectionWrites) {
    AddToLibrary(Db(), {Write("a.p50", PatchDumpBytes(NamedPatch("THERE")))});
    SqliteTransaction writing(Db().Connection());
    Library reader(DbPath());
    EXPECT_EQ(reader.Search({.text = "there"}).size(), 1u);
}

// The child adds a collection slowly and tells each file and each commit through a pipe; it is
// killed a few files into its third batch.
TEST_F(LibraryTest, AnAddKilledHalfWayKeepsEveryCommittedBatch) {
    CollectionSettings settings;
    settings.banks = 200;
    settings.singles = 0;
    settings.renamedCopies = 0;
    settings.damagedFiles = 0;
    const CollectionFigures figures = WriteCollection(Path("collection"), settings);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        Library library(DbPath());
        AddHooks hooks;
        hooks.progress = [&](const AddProgress&) {
            const char file = 'f';
            (void)!write(pipeEnds[1], &file, 1);
            usleep(3000);
        };
        hooks.batchCommitted = [&](std::size_t files) {
            const std::uint32_t count = static_cast<std::uint32_t>(files);
            const char mark = 'c';
            (void)!write(pipeEnds[1], &mark, 1);
            (void)!write(pipeEnds[1], &count, sizeof count);
        };
        AddToLibrary(library, {Path("collection")}, hooks);
        _exit(0);
    }
    close(pipeEnds[1]);
    int commits = 0;
    int filesAfter = 0;
    std::uint32_t committedFiles = 0;
    char mark = 0;
    while (filesAfter < 5 && read(pipeEnds[0], &mark, 1) == 1) {
        if (mark == 'c') {
            ASSERT_EQ(read(pipeEnds[0], &committedFiles, sizeof committedFiles), 4);
            ++commits;
        } else if (commits == 2) {
            ++filesAfter;
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the add ended before it was killed";

    EXPECT_EQ(Db().Connection().QueryInt("SELECT COUNT(*) FROM pragma_integrity_check WHERE "
                                         "integrity_check <> 'ok'"),
              0);
    EXPECT_EQ(Db().Stats().files, committedFiles);
    // Every file kept holds all its sources: no batch is there in part.
    EXPECT_EQ(Db().Connection().QueryInt(
                  "SELECT COUNT(*) FROM files f WHERE f.patches <> (SELECT COUNT(*) FROM sources "
                  "WHERE file_id = f.id)"),
              0);
    const AddReport rest = AddToLibrary(Db(), {Path("collection")});
    EXPECT_EQ(Db().Stats().files, static_cast<std::int64_t>(figures.files));
    EXPECT_EQ(Db().Stats().patches, static_cast<std::int64_t>(figures.patches));
    EXPECT_EQ(Db().Stats().unique, static_cast<std::int64_t>(figures.unique));
}

} // namespace
