#pragma once
// Adding files and folders to the library. Every layout the reader takes is read; a file whose
// size and modification time are those recorded is skipped (unless its last read failed), a
// changed one is read again and its old sources replaced. Files are added in batches, each one
// transaction, so a program killed during an add leaves every batch committed before it and a
// database that opens.

#include "library/library.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum class FileOutcome {
    Added,      // read; its whole patches are sources now
    Unchanged,  // same size and time as when it was read last: skipped
    Damaged,    // some packets damaged or patches unfinished: its whole patches are added
    NoD50Data,  // holds no D50 data at all
    Unreadable, // could not be read, is larger than any D50 collection file or than memory allows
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
// order. Paths are the file system's bytes, whether or not they are UTF-8. Symbolic links to
// folders are not followed, so a link loop cannot make this endless; sockets, FIFOs and devices in
// a folder are passed over (named on their own, they are reported as unreadable).
std::vector<std::string> CollectFiles(const std::vector<std::string>& paths);

AddReport AddToLibrary(Library& library, const std::vector<std::string>& paths,
                       const AddHooks& hooks = {});

// The patches of an open bank window that has a file, slot by slot (empty ones left out), found
// under its path: they replace whatever was found under that path before, in one transaction.
FileResult AddBankPatches(Library& library, const std::string& filePath,
                          const std::vector<d50::PatchData>& bySlot);

// The patches of a bank window with no file (a download, an import, a new bank): a source of
// their own, named after its title and the time of the add ("Bank1, added 2024-05-01
// 14:03:22"), so no earlier add is replaced. Titles repeat: untitled banks are numbered afresh
// every run, and two imported files may well share a name. result.path is the source's name.
FileResult AddUnsavedBankPatches(Library& library, const std::string& title,
                                 std::chrono::system_clock::time_point when,
                                 const std::vector<d50::PatchData>& bySlot);

// Where the patches of a new source were: slot by slot in the internal memory, or one after
// another in the temporary area (what Get Patch reads).
enum class PatchPlace { Slots, TemporaryArea };

// The patches (empty ones left out) as a new source named name, or "name (2)", "name (3)", ...
// when that name is taken: two adds in the same second or minute, or a clock set back, still get
// a source each. alongside runs in the same transaction with the new source's id, so what a
// caller keeps beside the patches is there exactly when they are. result.path is the name given.
FileResult AddNewSourcePatches(Library& library, const std::string& name,
                               const std::vector<d50::PatchData>& patches,
                               PatchPlace place = PatchPlace::Slots,
                               const std::function<void(std::int64_t sourceId)>& alongside = {});
