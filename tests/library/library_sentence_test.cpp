// The sentence a user reads for a failure of the library, the same in a window and on the
// command line: SQLite's words inside a sentence that names the library, or the sentence a
// failure of our own already carries.

#include "library/library_sentence.h"
#include "library/sqlite_connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

namespace {

TEST(LibrarySentenceTest, EachFailureIsSaidWithItsReasonAndTheLibrarysPath) {
    const std::string path = "/home/u/library.sqlite";
    const struct {
        const char* what;
        std::shared_ptr<const std::exception> error;
        std::string sentence;
    } cases[] = {
        {"not a database",
         std::make_shared<LibraryError>("x", SQLITE_NOTADB, "file is not a database"),
         "The file /home/u/library.sqlite is not a Vexal library."},
        {"damaged",
         std::make_shared<LibraryError>("x", SQLITE_CORRUPT, "database disk image is malformed"),
         "The library /home/u/library.sqlite is damaged (database disk image is malformed)."},
        {"read-only",
         std::make_shared<LibraryError>("x", SQLITE_READONLY,
                                        "attempt to write a readonly database"),
         "The library /home/u/library.sqlite cannot be opened for writing (attempt to write a "
         "readonly database)."},
        {"cannot open",
         std::make_shared<LibraryError>("x", SQLITE_CANTOPEN, "unable to open database file"),
         "The library /home/u/library.sqlite cannot be opened for writing (unable to open "
         "database file)."},
        {"permission", std::make_shared<LibraryError>("x", SQLITE_PERM, "access permission denied"),
         "The library /home/u/library.sqlite cannot be opened for writing (access permission "
         "denied)."},
        {"any other of SQLite's",
         std::make_shared<LibraryError>("x", SQLITE_FULL, "database or disk is full"),
         "The library /home/u/library.sqlite could not be opened (database or disk is full)."},
        // Without SQLite's words the error is already a sentence, whatever its code: one
        // wrapped again would say "damaged ()".
        {"our own", std::make_shared<LibraryError>("sound 7 in the library is damaged"),
         "sound 7 in the library is damaged"},
        {"our own with SQLite's code",
         std::make_shared<LibraryError>("The library p is damaged (malformed).", SQLITE_CORRUPT),
         "The library p is damaged (malformed)."},
        {"memory", std::make_shared<std::bad_alloc>(), "There is not enough memory for this."},
        {"anything else", std::make_shared<std::runtime_error>("the add was cut short"),
         "the add was cut short"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserSentence(path, *c.error), c.sentence) << c.what;
    }
}

} // namespace
