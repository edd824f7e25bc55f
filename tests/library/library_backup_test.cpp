// A copy of the library taken while another connection writes: each copy is one state of the
// library, whole, never part of a batch.

#include "library/library_adder.h"
#include "library/library_backup.h"
#include "tests/library/library_fixture.h"

#include <filesystem>
#include <thread>

namespace {

// What a library whose batches went in whole or not at all holds: every sound indexed by its
// names, every source of a sound there, and SQLite's own check passed.
void ExpectWhole(const std::string& path, const std::string& what) {
    Library copy(path);
    SqliteConnection& db = copy.Connection();
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check "
                          "<> 'ok'"),
              0)
        << what;
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM sounds"),
              db.QueryInt("SELECT COUNT(*) FROM name_index"))
        << what;
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM sources WHERE sound_id NOT IN (SELECT id FROM "
                          "sounds)"),
              0)
        << what;
}

TEST_F(LibraryTest, ABackupLeavesOutWhatAnotherConnectionHasNotCommitted) {
    Write("a.d50", BankDumpBytes({NamedPatch("ONE"), NamedPatch("TWO")}));
    AddToLibrary(Db(), {Files()});
    Library writer(DbPath());
    writer.Connection().Execute("BEGIN IMMEDIATE; UPDATE sounds SET rating = 5; DELETE FROM "
                                "sources;");
    const std::string copy = m_dir.filePath(QStringLiteral("copy.sqlite")).toStdString();
    BackUpLibrary(Db().Connection(), copy);
    writer.Connection().Execute("COMMIT");
    ExpectWhole(copy, "uncommitted");
    Library copied(copy);
    EXPECT_EQ(copied.Connection().QueryInt("SELECT COUNT(*) FROM sounds WHERE rating = 5"), 0);
    EXPECT_EQ(copied.Stats().patches, 2);
    EXPECT_FALSE(std::filesystem::exists(copy + ".part"));
}

TEST_F(LibraryTest, BackupsTakenDuringAnAddAreEachAWholeLibrary) {
    for (int file = 0; file < 12; ++file) {
        std::vector<d50::PatchData> bank;
        for (int i = 0; i < 64; ++i) {
            bank.push_back(NamedPatch("F" + std::to_string(file) + " " + std::to_string(i)));
        }
        Write("bank" + std::to_string(file) + ".d50", BankDumpBytes(bank));
    }
    Db();
    std::thread adding([&] {
        Library library(DbPath());
        AddToLibrary(library, {Files()});
    });
    const std::string copy = m_dir.filePath(QStringLiteral("copy.sqlite")).toStdString();
    for (int taken = 0; taken < 6; ++taken) {
        BackUpLibrary(Db().Connection(), copy);
        ExpectWhole(copy, "copy " + std::to_string(taken));
    }
    adding.join();
    BackUpLibrary(Db().Connection(), copy);
    EXPECT_EQ(Library(copy).Stats().unique, 12 * 64);
}

TEST_F(LibraryTest, ABackupThatCannotBeWrittenSaysSoAndLeavesNothing) {
    Db();
    const std::string copy =
        m_dir.filePath(QStringLiteral("no/such/folder/copy.sqlite")).toStdString();
    EXPECT_THROW(BackUpLibrary(Db().Connection(), copy), LibraryError);
    EXPECT_FALSE(std::filesystem::exists(copy + ".part"));
}

} // namespace
