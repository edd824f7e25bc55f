/*
 * Copies the open library into a fresh database at path + ".part", closes that copy, then renames
 * it over path. Once the copy is open, a failure deletes the partial file before throwing.
 */
#include "library/library_backup.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

std::string Failed(const std::string& path, const std::string& why) {
    return "The library could not be copied to " + path + ": " + why + ".";
}

} // namespace

void BackUpLibrary(SqliteConnection& connection, const std::string& path) {
    const std::string partial = path + ".part";
    std::error_code ignored;
    // A partial file left by a killed run must not become the destination; when there is none,
    // remove simply returns false.
    std::filesystem::remove(partial, ignored);
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(partial.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a handle even when opening fails, so it is owned before the result
    // is checked.
    std::unique_ptr<sqlite3, CloseDb> copy(raw);
    if (opened != SQLITE_OK) {
        throw LibraryError(Failed(path, sqlite3_errstr(opened)), opened);
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", connection.Handle(), "main");
    if (backup == nullptr) {
        // The message belongs to the connection, so it is copied before reset closes it.
        const std::string why = sqlite3_errmsg(copy.get());
        copy.reset();
        std::filesystem::remove(partial, ignored);
        throw LibraryError(Failed(path, why));
    }
    // All pages in one step: one read transaction, so one state of the library.
    int result = SQLITE_OK;
    do {
        result = sqlite3_backup_step(backup, -1);
        if (result == SQLITE_BUSY || result == SQLITE_LOCKED) {
            sqlite3_sleep(20);
        }
    } while (result == SQLITE_BUSY || result == SQLITE_LOCKED || result == SQLITE_OK);
    // Finished before the copy is closed: sqlite3_close refuses a connection with an unfinished
    // backup.
    sqlite3_backup_finish(backup);
    const std::string why = sqlite3_errstr(result);
    copy.reset();
    if (result != SQLITE_DONE) {
        std::filesystem::remove(partial, ignored);
        throw LibraryError(Failed(path, why), result);
    }
    std::error_code renamed;
    std::filesystem::rename(partial, path, renamed);
    if (renamed) {
        std::filesystem::remove(partial, ignored);
        throw LibraryError(Failed(path, renamed.message()));
    }
}
