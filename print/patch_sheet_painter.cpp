#include "print/patch_sheet_painter.h"

#include "print/patch_sheet_layout.h"
#include "settings/settings.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

QFont SheetFontFace(const QString& family, int pixelHeight) {
    // A blank name names no face. Given to QFont it would match the first installed family
    // (every name begins with the empty text), often a symbol or mathematics face; without
    // one the platform's default face is used, as for a name that matches nothing.
    QFont font;
    if (!family.trimmed().isEmpty()) {
        font.setFamily(family);
    }
    // Pixels rather than points: the line heights are computed from this very height, so the
    // face must be exactly as tall on every device, whatever its own rounding of points.
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace

bool PaintPatchSheet(QPagedPaintDevice& device, const PatchBank& bank, const QString& title,
                     const QString& path, const QDateTime& printedAt) {
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    const SheetMetrics metrics = SheetMetricsFor(dpiX, dpiY);
    // The painter's origin is the top-left corner of the printable area.
    const QRect paintRect = device.pageLayout().paintRectPixels(dpiX);
    const QRect drawRect(0, 0, paintRect.width(), paintRect.height());

    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }

    const QString family = Settings::print_Font();
    const QFont body = SheetFontFace(family, metrics.bodyHeight);
    const QFont heading = SheetFontFace(family, metrics.headingHeight);
    painter.setPen(Qt::black);

    const auto texts =
        LayOutPatchSheet(bank, title, path, SheetDateText(printedAt), drawRect, metrics);
    for (const SheetText& text : texts) {
        painter.setFont(text.font == SheetFont::Body ? body : heading);
        const QFontMetrics faceMetrics = painter.fontMetrics();
        const QString shown = text.maxWidth > 0
                                  ? faceMetrics.elidedText(text.text, text.elide, text.maxWidth)
                                  : text.text;
        // Positions name the text's top-left corner; QPainter draws from the baseline.
        painter.drawText(text.x, text.y + faceMetrics.ascent(), shown);
    }
    return painter.end();
}
