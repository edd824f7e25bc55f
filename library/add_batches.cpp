#include "library/add_batches.h"

#include "library/sqlite_connection.h"

#include <algorithm>

static_assert(kBatchHold < std::chrono::milliseconds(kSqliteBusyWaitMs),
              "a program waiting to write would give up during a batch");

bool BatchIsFull(std::size_t batchPatches, std::int64_t librarySounds,
                 std::chrono::steady_clock::duration held) {
    const std::size_t wanted =
        std::max(kBatchPatches, static_cast<std::size_t>(std::max<std::int64_t>(librarySounds, 0)));
    return batchPatches >= wanted || held >= kBatchHold;
}
