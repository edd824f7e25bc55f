#pragma once
// Where every text of the one-page patch sheet goes: 64 patch names in the D50's own order,
// eight banks of eight, under a heading with the bank document's name and file. Pure geometry
// in printer device units, so it can be checked without painting anything.

#include "model/bank_row_text.h"
#include "model/patch_bank.h"

#include <QRect>
#include <QString>

#include <vector>

class QDateTime;

// The placeholder for the name of an empty slot, as the bank list shows it.
inline const QString kEmptySlotName = QString::fromStdString(kEmptyPatchNamePlaceholder);

enum class SheetFont { Body, Heading };

struct SheetFontSizes {
    static constexpr int kBodyTenths = 100;    // 10 points: patch rows and footer
    static constexpr int kHeadingTenths = 130; // 13 points: title, Name, File, bank headings
};

// Font heights and line heights for one printer resolution.
struct SheetMetrics {
    int marginX = 0;       // 25 mm
    int marginY = 0;       // 25 mm
    int bodyHeight = 0;    // pixel height of the 10-point font
    int headingHeight = 0; // pixel height of the 13-point font
    int bodyLine = 0;      // L1: 1.2 x bodyHeight, fraction dropped
    int headingLine = 0;   // L2: 1.2 x headingHeight, fraction dropped
};

// A point font's height in device pixels, cut to a whole pixel as a printer font is created:
// 10 points at 600 dpi are 83 pixels.
int PointFontHeight(int tenthsOfPoint, int dpi);
SheetMetrics SheetMetricsFor(int dpiX, int dpiY);

struct SheetText {
    SheetFont font;
    int x; // left edge of the text
    int y; // top edge of the text
    QString text;
    // The widest the text may be drawn, cut with an ellipsis beyond it; 0 for no limit.
    int maxWidth = 0;
    Qt::TextElideMode elide = Qt::ElideRight;
};

// One entry: "37  " and the patch name, or the placeholder for an empty slot.
QString SheetEntry(const PatchBank& bank, int slot);

// The footer's local date and time, M/d/yy H:mm:ss (3/4/01 9:05:07); empty for an invalid time.
QString SheetDateText(const QDateTime& when);

// Every text of the page, top to bottom. drawRect is the printable area; its full width sets
// the columns at W/8 and W/2.
std::vector<SheetText> LayOutPatchSheet(const PatchBank& bank, const QString& title,
                                        const QString& path, const QString& dateText,
                                        const QRect& drawRect, const SheetMetrics& metrics);
