#include "print/patch_sheet_layout.h"

#include "model/slot_number.h"

#include <QDateTime>
#include <QLatin1String>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMarginHundredthsMm = 2500;
constexpr int kHundredthsMmPerInch = 2540;
constexpr int kTenthsPerInch = 720;
constexpr int kBlocks = 4;
constexpr int kRowsPerBank = 8;

// Short, so that it fits its half of the footer line in any face on any common paper.
const QString kCredit = QStringLiteral("Printed by Vexal");

int MarginPixels(int dpi) {
    // Rounded to the nearest pixel, as a metric-to-device conversion of the margin is.
    return static_cast<int>(
        std::lround(static_cast<double>(kMarginHundredthsMm) * dpi / kHundredthsMmPerInch));
}

int LineHeight(int fontHeight) {
    return fontHeight * 12 / 10;
}

} // namespace

int PointFontHeight(int tenthsOfPoint, int dpi) {
    return tenthsOfPoint * dpi / kTenthsPerInch;
}

SheetMetrics SheetMetricsFor(int dpiX, int dpiY) {
    SheetMetrics metrics;
    metrics.marginX = MarginPixels(dpiX);
    metrics.marginY = MarginPixels(dpiY);
    metrics.bodyHeight = PointFontHeight(SheetFontSizes::kBodyTenths, dpiY);
    metrics.headingHeight = PointFontHeight(SheetFontSizes::kHeadingTenths, dpiY);
    metrics.bodyLine = LineHeight(metrics.bodyHeight);
    metrics.headingLine = LineHeight(metrics.headingHeight);
    return metrics;
}

QString SheetEntry(const PatchBank& bank, int slot) {
    const PatchRecord& record = bank.At(slot);
    const QString name = record.empty ? kEmptySlotName : QString::fromStdString(record.PatchName());
    return QString::fromStdString(SlotLabel(slot)) + QLatin1String("  ") + name;
}

QString SheetDateText(const QDateTime& when) {
    if (!when.isValid()) {
        return QString();
    }
    return when.toString(QStringLiteral("M/d/yy H:mm:ss"));
}

std::vector<SheetText> LayOutPatchSheet(const PatchBank& bank, const QString& title,
                                        const QString& path, const QString& dateText,
                                        const QRect& drawRect, const SheetMetrics& metrics) {
    const int width = drawRect.width();
    const int x0 = drawRect.left() + metrics.marginX;
    const int y0 = drawRect.top() + metrics.marginY;
    const int valueX = x0 + width / 8;
    const int rightX = x0 + width / 2;
    const int l1 = metrics.bodyLine;
    const int l2 = metrics.headingLine;

    std::vector<SheetText> texts;
    texts.push_back({SheetFont::Heading, x0, y0, QStringLiteral("Roland D50 patchsheet")});
    texts.push_back({SheetFont::Heading, x0, y0 + 2 * l2, QStringLiteral("Name:")});
    texts.push_back({SheetFont::Heading, valueX, y0 + 2 * l2, title});
    texts.push_back({SheetFont::Heading, x0, y0 + 3 * l2, QStringLiteral("File:")});
    // A deep folder would run off the paper: the middle goes, so the file's name stays.
    texts.push_back({SheetFont::Heading, valueX, y0 + 3 * l2, path,
                     std::max(1, drawRect.right() - metrics.marginX - valueX), Qt::ElideMiddle});

    int y = y0 + 6 * l2;
    for (int block = 0; block < kBlocks; ++block) {
        y += l1;
        texts.push_back({SheetFont::Heading, x0, y, QStringLiteral("Bank %1").arg(2 * block + 1)});
        texts.push_back(
            {SheetFont::Heading, rightX, y, QStringLiteral("Bank %1").arg(2 * block + 2)});
        y += l2;
        for (int row = 0; row < kRowsPerBank; ++row) {
            // Two banks side by side: the left one's slots, then the right one's eight on.
            const int left = 2 * kRowsPerBank * block + row;
            texts.push_back({SheetFont::Body, x0, y, SheetEntry(bank, left)});
            texts.push_back({SheetFont::Body, rightX, y, SheetEntry(bank, left + kRowsPerBank)});
            y += l1;
        }
    }

    y += 2 * l2;
    // The credit never runs into the date: on narrow paper it is cut a body height before it.
    texts.push_back(
        {SheetFont::Body, x0, y, kCredit, std::max(1, rightX - x0 - metrics.bodyHeight)});
    texts.push_back({SheetFont::Body, rightX, y, dateText});
    return texts;
}
