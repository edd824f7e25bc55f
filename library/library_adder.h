#pragma once
// Adding files and folders to the library. Every layout the reader takes is read; a file whose
// size and modification time are those recorded is skipped, a changed one is read again and its
// old sources replaced. Files are added in batches, each one transaction, so a program killed
// during an add leaves every batch committed before it and a database that opens.

#include "library/library.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum class FileOutcome {
    Added,      // read; its whole patches are sources now
    Unchanged,  // same size and time as when it was read last: skipped
    Damaged,    // some packets damaged or patches unfinished: its whole patches are added
    NoD50Data,  // holds no D50 data at all
    Unreadable, // could not be read (or is larger than any D50 collection file)
};

struct FileResult {
    std::string path;
    FileOutcome outcome = FileOutcome::Added;
    int patches = 0;   // whole patches found
    int newSounds = 0; // of them, sounds the library did not hold yet
    std::string problem;
};

struct AddProgress {
    std::size_t filesDone = 0;
    std::size_t filesTotal = 0;
    std::string path; // the file just done
};

// Called on the thread that adds. cancelled is asked between files; a cancelled add commits
// what it read so far and stops.
struct AddHooks {
    std::function<void(const AddProgress&)> progress;
    std::function<bool()> cancelled;
    std::function<void(std::size_t filesCommitted)> batchCommitted;
};

struct AddReport {
    std::vector<FileResult> files;
    bool cancelled = false;
};

// The files under paths: a file stands for itself, a folder for every file below it, in name
// order. Symbolic links to folders are not followed, so a link loop cannot make this endless;
// sockets, FIFOs and devices in a folder are passed over (named on their own, they are reported
// as unreadable).
std::vector<std::string> CollectFiles(const std::vector<std::string>& paths);

// Patches a batch gathers before it commits.
inline constexpr std::size_t kBatchPatches = 4096;

AddReport AddToLibrary(Library& library, const std::vector<std::string>& paths,
                       const AddHooks& hooks = {});

// The patches of an open bank window, slot by slot (empty ones left out), found under
// sourceName (its file's path, or its title while it has none): they replace whatever was found
// under that name before, in one transaction.
FileResult AddBankPatches(Library& library, const std::string& sourceName,
                          const std::vector<d50::PatchData>& bySlot);
