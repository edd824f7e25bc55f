// Sets of ids joined two at a time: each set answers with its smallest id, however the joins
// came, and a chain of joins as long as a large library is followed without running out of
// stack.

#include "library/id_components.h"

#include <gtest/gtest.h>

#include <vector>

TEST(IdComponents, EachSetAnswersWithItsSmallestIdWhateverTheOrderOfJoins) {
    IdComponents components;
    components.Join(9, 4);
    components.Join(7, 9);
    components.Join(2, 3);
    components.Join(3, 7);
    components.Join(-5, 11);
    EXPECT_EQ(components.Find(6), 6); // never joined: a set of its own
    const struct {
        std::int64_t id;
        std::int64_t root;
    } cases[] = {{9, 2}, {4, 2}, {7, 2}, {3, 2}, {2, 2}, {11, -5}, {-5, -5}};
    for (const auto& c : cases) {
        EXPECT_EQ(components.Find(c.id), c.root) << c.id;
    }
    EXPECT_EQ(components.Members().size(), 8u);
}

// Each join links the root of the next id to a smaller new one, so the parents form one chain
// through every id before the first Find of its end.
TEST(IdComponents, AChainAsLongAsALargeLibraryIsFollowedWithoutRecursion) {
    constexpr std::int64_t kLinks = 1'000'000;
    IdComponents components;
    for (std::int64_t id = kLinks - 1; id >= 0; --id) {
        components.Join(id, id + 1);
    }
    EXPECT_EQ(components.Find(kLinks), 0);
    EXPECT_EQ(components.Find(kLinks / 2), 0);
    EXPECT_EQ(components.Members().size(), static_cast<std::size_t>(kLinks + 1));
}
