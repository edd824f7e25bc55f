#pragma once
// How a failure of the library reaches the user, in a window and on the command line alike.

#include <exception>
#include <string>

// The user's sentence for a failure of the library at path: a file that is no database, a damaged
// one, one that may not be written (a read-only folder), SQLite's own words, memory run out, or
// the sentence a failure of our own already carries (a newer library, a damaged sound).
std::string UserSentence(const std::string& path, const std::exception& error);
