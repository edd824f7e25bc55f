#pragma once
// The states of the instrument kept in the library: each Download (the whole internal memory)
// and each Get Patch (the temporary patch) is a source of its own, named after what it is and
// when it arrived ("D50 memory, 2026-12-14 21:30"), so no state is ever replaced by a later one.
// A memory keeps its 64 slots exactly, the empty ones too (which are no sound and so no source),
// and its whole image beside them, so it opens again as the bank it was, reverb part and all.

#include "library/library.h"
#include "library/library_adder.h"
#include "model/patch_bank.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class SnapshotKind : int { Memory = 0, Patch = 1 };

struct SnapshotInfo {
    std::int64_t id = 0;
    std::string name;
    std::chrono::system_clock::time_point taken;
    // False for a memory kept before the library kept whole images: its 64 slots alone.
    bool reverbKept = true;
};

// "D50 memory, 2026-12-14 21:30" or "D50 patch, 2026-12-14 21:30:05", in local time; a patch
// carries the seconds, as Get Patch is often used several times a minute.
std::string SnapshotName(SnapshotKind kind, std::chrono::system_clock::time_point taken);

// Keeps bytes (a memory: its whole image, kBankImageSize bytes, whose 64 slots become sources
// and whose reverb part is kept beside them; a patch: its kPatchSize bytes) as a new source; a
// name already taken gets " (2)", " (3)", .... Throws LibraryError when the library cannot be
// written, with nothing of the snapshot kept, and std::invalid_argument for bytes of another
// size.
FileResult KeepSnapshot(Library& library, SnapshotKind kind,
                        std::chrono::system_clock::time_point taken,
                        std::span<const std::uint8_t> bytes);

// The memories kept, newest first.
std::vector<SnapshotInfo> MemorySnapshots(Library& library);

// The 64 slots of a memory kept, in slot order, each exactly as it arrived. Throws LibraryError
// when id is no memory kept or some of its slots are missing (a damaged library).
std::vector<d50::PatchData> SnapshotSlots(Library& library, std::int64_t id);

// A memory kept as the bank it was, byte for byte. One kept without its image has its slots and,
// since its own reverb part is unknown, the built-in bank's placeholder in its place (never an
// installed factory memory's), so that an Upload asks before it overwrites the D50's reverb
// types 17-32. Throws LibraryError as SnapshotSlots does, and for an image of the wrong size.
PatchBank SnapshotBank(Library& library, std::int64_t id);
