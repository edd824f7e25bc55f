// When an add commits: after a few thousand patches in a small library, after as many patches
// as a large one holds sounds, and after kBatchHold whatever the count.

#include "library/add_batches.h"

#include <gtest/gtest.h>

TEST(AddBatches, ABatchGrowsWithTheLibraryButIsHeldNoLongerThanItsLimit) {
    using std::chrono::milliseconds;
    const struct {
        std::size_t patches;
        std::int64_t sounds;
        milliseconds held;
        bool full;
    } cases[] = {
        {4095, 0, milliseconds(0), false},
        {4096, 0, milliseconds(0), true},
        {4096, 4096, milliseconds(0), true},
        {4096, 4097, milliseconds(0), false},
        {100000, 320000, milliseconds(1999), false},
        {320000, 320000, milliseconds(0), true},
        {10, 320000, milliseconds(2000), true},
        {4096, -5, milliseconds(0), true}, // a count that went wrong never stops the commits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BatchIsFull(c.patches, c.sounds, c.held), c.full)
            << c.patches << " patches, " << c.sounds << " sounds, " << c.held.count() << " ms";
    }
}
