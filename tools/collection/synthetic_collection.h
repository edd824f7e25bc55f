#pragma once
// A synthetic collection of D50 files for tests and benchmarks: banks and single patches of
// random but valid patches (the randomizer's value ranges) with readable names, in several
// layouts, with exact duplicates, renamed copies and damaged files. The same settings give the
// same files on every run.

#include <cstddef>
#include <string>

struct CollectionSettings {
    std::size_t banks = 10;        // bank files, of 64 patches each
    std::size_t singles = 10;      // patch files
    std::size_t streams = 2;       // files of several single-patch dumps (8 each)
    double duplicateShare = 0.5;   // share of patches that repeat an earlier one exactly
    std::size_t renamedCopies = 5; // patch files of an earlier patch under another name
    std::size_t damagedFiles = 2;  // bank files with one packet damaged
    std::size_t filesPerFolder = 500;
};

struct CollectionFigures {
    std::size_t files = 0;
    std::size_t patches = 0; // whole patches written, duplicates counted each time
    std::size_t unique = 0;  // distinct sounds among them
    std::size_t damaged = 0;
};

// Writes the collection below folder (in sub-folders of filesPerFolder files).
CollectionFigures WriteCollection(const std::string& folder, const CollectionSettings& settings);
