#pragma once
// When an add commits the batch it is writing. A commit writes every page the batch changed,
// and the indexes keyed on hashes, names and bands take new sounds all over themselves: batches
// of a few thousand patches rewrote most of those pages every time, seventeen times the
// library's size in all at 320,000 sounds. A batch of at least as many patches as the library
// holds sounds rewrites them about twice over the whole add. It still ends after kBatchHold,
// so that a program waiting to write (the Library window marking a favourite while the command
// line adds) goes on well within its kSqliteBusyWaitMs, and a program killed during an add
// loses no more than that.

#include <chrono>
#include <cstddef>
#include <cstdint>

// Patches a batch gathers at the least (unless it is held for kBatchHold first).
inline constexpr std::size_t kBatchPatches = 4096;
inline constexpr std::chrono::milliseconds kBatchHold{2000};

// librarySounds: the sounds the library held when the batch began.
bool BatchIsFull(std::size_t batchPatches, std::int64_t librarySounds,
                 std::chrono::steady_clock::duration held);
