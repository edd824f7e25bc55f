#pragma once
// A copy of the whole library, consistent while another program adds to it: SQLite's backup
// copies one read transaction's view of every page, so a batch committed meanwhile is in the
// copy whole or not at all. The copy is written beside path and put in its place at the end,
// so a failure leaves whatever was at path as it was.

#include "library/sqlite_connection.h"

#include <string>

// Throws LibraryError with a sentence for the user when the copy cannot be written.
void BackUpLibrary(SqliteConnection& connection, const std::string& path);
