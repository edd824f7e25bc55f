#pragma once
// What the musician said of the sounds (their categories, tags, ratings, notes and lists) as a
// JSON file of its own, so that it moves to another machine or into a new library. Each sound is
// named by its key, a hash of the bytes of its 448 that the D50 reads, which any library that
// holds the same sound gives it too, and by its name for a reader (and for two sounds that
// should ever share a key). The format is described in the manual, under "The catalogue file".

#include "library/library.h"

#include <cstdint>
#include <string>

struct CatalogueImport {
    std::int64_t sounds = 0;  // sounds of the file found in the library and marked
    std::int64_t missing = 0; // sounds of the file the library does not hold
    std::int64_t lists = 0;   // lists made or added to
};

// Every sound with a mark of the musician's, every category of their list and every list.
// Throws LibraryError with a sentence for the user when the file cannot be written; a failure
// leaves an earlier file at path as it was.
void ExportCatalogue(Library& library, const std::string& path);

// The file's marks given to the sounds of the library that it names: its rating, note and
// category over the sound's, its tags added, its lists made or, where a list of the name is
// there already, added to at the end. All of it or, for a file that is not a catalogue or is
// damaged, none (a LibraryError with a sentence for the user).
CatalogueImport ImportCatalogue(Library& library, const std::string& path);
