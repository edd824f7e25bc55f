#pragma once
// The states of the instrument kept in the library: each Download (the whole internal memory)
// and each Get Patch (the temporary patch) is a source of its own, named after what it is and
// when it arrived ("D50 memory, 2026-12-14 21:30"), so no state is ever replaced by a later one.
// A memory keeps its 64 slots exactly, the empty ones too (which are no sound and so no source),
// and opens again as the bank it was.

#include "library/library.h"
#include "library/library_adder.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

enum class SnapshotKind : int { Memory = 0, Patch = 1 };

struct SnapshotInfo {
    std::int64_t id = 0;
    std::string name;
    std::chrono::system_clock::time_point taken;
};

// "D50 memory, 2026-12-14 21:30" or "D50 patch, 2026-12-14 21:30:05", in local time; a patch
// carries the seconds, as Get Patch is often used several times a minute.
std::string SnapshotName(SnapshotKind kind, std::chrono::system_clock::time_point taken);

// Keeps patches (a memory: its 64 slots; a patch: the one) as a new source; a name already
// taken gets " (2)", " (3)", .... Throws LibraryError when the library cannot be written, with
// nothing of the snapshot kept.
FileResult KeepSnapshot(Library& library, SnapshotKind kind,
                        std::chrono::system_clock::time_point taken,
                        const std::vector<d50::PatchData>& patches);

// The memories kept, newest first.
std::vector<SnapshotInfo> MemorySnapshots(Library& library);

// The 64 slots of a memory kept, in slot order, each exactly as it arrived. Throws LibraryError
// when id is no memory kept or some of its slots are missing (a damaged library).
std::vector<d50::PatchData> SnapshotSlots(Library& library, std::int64_t id);
