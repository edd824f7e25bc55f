#include "config/scan_decimal.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ScanDecimal, ReadsAsPercentDDoes) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"25", 25},
        {"15ms", 15},
        {"-5", -5},
        {"  +7", 7},
        {"\t-3 Hz", -3},
        {"0", 0},
        {"007", 7},
        {"", std::nullopt},
        {"ms", std::nullopt},
        {"-", std::nullopt},
        {"- 5", std::nullopt},
        {"99999999999", std::numeric_limits<int>::max()},
        {"-99999999999", std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScanDecimal(QString::fromLatin1(c.text)), c.value);
    }
}

} // namespace
