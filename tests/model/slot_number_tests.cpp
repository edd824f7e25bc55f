#include "model/slot_number.h"

#include <gtest/gtest.h>

namespace {

TEST(SlotNumberTest, SlotsAreTheD50sBankAndNumber) {
    const std::pair<int, const char*> cases[] = {
        {0, "11"},  {1, "12"},  {7, "18"}, {8, "21"}, {10, "23"},
        {62, "87"}, {63, "88"}, {64, ""},  {-1, ""},  {100, ""},
    };
    for (auto [slot, label] : cases) {
        EXPECT_EQ(SlotLabel(slot), label) << slot;
        if (*label != '\0') {
            EXPECT_EQ(SlotFromLabel(label), slot) << label;
        }
    }
}

TEST(SlotNumberTest, LabelsThatNameNoSlotGiveNothing) {
    for (const char* label : {"", "1", "111", "10", "01", "19", "91", "00", "99", "a1", " 1"}) {
        EXPECT_FALSE(SlotFromLabel(label).has_value()) << '"' << label << '"';
    }
}

} // namespace
