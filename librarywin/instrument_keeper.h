#pragma once
// Keeps what arrives from the D50 (a Download's memory, a Get Patch's patch) in the library as a
// dated snapshot, unless library_KeepSnapshots is off; the library's change notice brings it
// into the Library window if that is open. UI thread only.

#include "library/instrument_snapshots.h"

#include <QString>

#include <cstdint>
#include <span>

class DocumentFrame;
class LibraryAccess;
class PatchBank;

// What became of keeping a state, for the window it opened in.
struct KeptNote {
    QString text; // empty: nothing kept and nothing to say (the user turned keeping off)
    bool failed = false;
};

// Never throws: the state is safe in its window by the time it is kept, so a library that
// cannot be written is a note for the user, not a failure of the Download or Get Patch.
// bytes as KeepSnapshot takes them: a memory's whole image or one patch.
KeptNote KeepFromInstrument(LibraryAccess& library, SnapshotKind kind,
                            std::span<const std::uint8_t> bytes);

// The note in frame: a success in its status bar, a failure as a warning over it.
void ShowKeptNote(DocumentFrame* frame, const KeptNote& note);

// A Download's memory (its first 64 slots and its reverb part), told in frame, the bank's new
// window.
void KeepDownloadedBank(LibraryAccess& library, const PatchBank& bank, DocumentFrame* frame);
