#include "library/library_sentence.h"

#include "library/sqlite_connection.h"

#include <new>

namespace {

std::string SqliteSentence(const std::string& path, const LibraryError& error) {
    const std::string& detail = error.SqliteMessage();
    switch (error.Code()) {
    case SQLITE_NOTADB:
        return "The file " + path + " is not a Vexal library.";
    case SQLITE_CORRUPT:
        return "The library " + path + " is damaged (" + detail + ").";
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        // SQLite writes files beside the library even to read it in WAL mode, so a folder the
        // user may not write stops the reading too.
        return "The library " + path + " cannot be opened for writing (" + detail + ").";
    default:
        return "The library " + path + " could not be opened (" + detail + ").";
    }
}

} // namespace

std::string UserSentence(const std::string& path, const std::exception& error) {
    // Only SQLite's words need a sentence around them; a failure of our own is one already.
    if (const auto* libraryError = dynamic_cast<const LibraryError*>(&error);
        libraryError != nullptr && !libraryError->SqliteMessage().empty()) {
        return SqliteSentence(path, *libraryError);
    }
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return "There is not enough memory for this.";
    }
    return error.what();
}
