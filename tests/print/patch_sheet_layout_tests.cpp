#include "print/patch_sheet_layout.h"

#include "sheet_bank_fixture.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct MetricsCase {
    int dpi;
    int bodyHeight, bodyLine, headingHeight, headingLine, margin;
};

TEST(PatchSheetMetrics, FontAndLineHeightsFollowThePrinterResolution) {
    const MetricsCase cases[] = {
        {600, 83, 99, 108, 129, 591},
        {300, 41, 49, 54, 64, 295},
        {72, 10, 12, 13, 15, 71},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const SheetMetrics m = SheetMetricsFor(c.dpi, c.dpi);
        EXPECT_EQ(m.bodyHeight, c.bodyHeight);
        EXPECT_EQ(m.bodyLine, c.bodyLine);
        EXPECT_EQ(m.headingHeight, c.headingHeight);
        EXPECT_EQ(m.headingLine, c.headingLine);
        EXPECT_EQ(m.marginX, c.margin);
        EXPECT_EQ(m.marginY, c.margin);
    }
}

class PatchSheetLayoutTest : public ::testing::Test {
protected:
    // A 600 dpi printer whose printable area starts at (40, 30) and is 4800 wide.
    const QRect drawRect{40, 30, 4800, 6600};
    const SheetMetrics metrics = SheetMetricsFor(600, 600);
    const int x0 = 40 + 591;
    const int y0 = 30 + 591;
    const PatchBank bank = MakeSheetBank();

    std::vector<SheetText> LayOut(const QString& title, const QString& path) const {
        return LayOutPatchSheet(bank, title, path, QStringLiteral("3/4/01 9:05:07"), drawRect,
                                metrics);
    }

    static const SheetText* Find(const std::vector<SheetText>& texts, const QString& text) {
        auto found = std::find_if(texts.begin(), texts.end(),
                                  [&](const SheetText& t) { return t.text == text; });
        return found == texts.end() ? nullptr : &*found;
    }
};

TEST_F(PatchSheetLayoutTest, HeadingLinesOfANeverSavedBank) {
    const auto texts = LayOut(QStringLiteral("Bank1"), QString());
    ASSERT_EQ(texts.size(), 5u + 4u * (2u + 16u) + 2u);

    struct Expected {
        SheetFont font;
        int x, y;
        const char* text;
    };
    const Expected heading[] = {
        {SheetFont::Heading, x0, y0, "Roland D50 patchsheet"},
        {SheetFont::Heading, x0, y0 + 2 * 129, "Name:"},
        {SheetFont::Heading, x0 + 600, y0 + 2 * 129, "Bank1"},
        {SheetFont::Heading, x0, y0 + 3 * 129, "File:"},
        {SheetFont::Heading, x0 + 600, y0 + 3 * 129, ""},
    };
    for (std::size_t i = 0; i < std::size(heading); ++i) {
        SCOPED_TRACE(heading[i].text);
        EXPECT_EQ(texts[i].font, heading[i].font);
        EXPECT_EQ(texts[i].x, heading[i].x);
        EXPECT_EQ(texts[i].y, heading[i].y);
        EXPECT_EQ(texts[i].text, QString::fromLatin1(heading[i].text));
    }
}

TEST_F(PatchSheetLayoutTest, BankHeadingsAndEntriesSitInTheirColumnsAndRows) {
    const auto texts = LayOut(QStringLiteral("Factory Presets"), QStringLiteral("/banks/f.d50"));
    const int right = x0 + 2400;
    const int firstBlock = y0 + 6 * 129 + 99; // the bank 1 heading
    const int blockHeight = 99 + 129 + 8 * 99;

    struct Expected {
        const char* text;
        SheetFont font;
        int x, y;
    };
    const Expected rows[] = {
        {"Bank 1", SheetFont::Heading, x0, firstBlock},
        {"Bank 2", SheetFont::Heading, right, firstBlock},
        {"11  Sound 11          ", SheetFont::Body, x0, firstBlock + 129},
        {"21  Sound 21          ", SheetFont::Body, right, firstBlock + 129},
        {"18  Sound 18          ", SheetFont::Body, x0, firstBlock + 129 + 7 * 99},
        {"27  __________________", SheetFont::Body, right, firstBlock + 129 + 6 * 99},
        {"Bank 7", SheetFont::Heading, x0, firstBlock + 3 * blockHeight},
        {"Bank 8", SheetFont::Heading, right, firstBlock + 3 * blockHeight},
        {"71  Sound 71          ", SheetFont::Body, x0, firstBlock + 3 * blockHeight + 129},
        {"88  Sound 88          ", SheetFont::Body, right,
         firstBlock + 3 * blockHeight + 129 + 7 * 99},
        {"3/4/01 9:05:07", SheetFont::Body, right, firstBlock + 4 * blockHeight - 99 + 2 * 129},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const SheetText* text = Find(texts, QString::fromLatin1(row.text));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->font, row.font);
        EXPECT_EQ(text->x, row.x);
        EXPECT_EQ(text->y, row.y);
    }

    // The credit shares the footer line with the date, at the left margin, in the body font.
    const SheetText& credit = texts[texts.size() - 2];
    EXPECT_TRUE(credit.text.contains(QStringLiteral("Vexal")));
    EXPECT_EQ(credit.x, x0);
    EXPECT_EQ(credit.y, firstBlock + 4 * blockHeight - 99 + 2 * 129);
    EXPECT_EQ(credit.font, SheetFont::Body);
}

TEST(PatchSheetEntry, TrailingBlanksOfTheNameAreKept) {
    PatchBank bank;
    bank.InitEmpty();
    d50::PatchData bytes{};
    EncodeName("Soft Pad", kPatchNameLength, bytes.data() + kPatchNameOffset);
    bank.At(36).Load(bytes.data());
    EXPECT_EQ(SheetEntry(bank, 36), QStringLiteral("55  Soft Pad          "));
    EXPECT_EQ(SheetEntry(bank, 0), QStringLiteral("11  __________________"));
}

TEST(PatchSheetDate, MonthDayTwoDigitYearAndTwentyFourHourTime) {
    EXPECT_EQ(SheetDateText(QDateTime(QDate(2001, 3, 4), QTime(9, 5, 7))),
              QStringLiteral("3/4/01 9:05:07"));
    EXPECT_EQ(SheetDateText(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 0))),
              QStringLiteral("12/31/24 23:59:00"));
    EXPECT_EQ(SheetDateText(QDateTime()), QString());
}

} // namespace
