#pragma once
// Paints the patch sheet onto a printer or a PDF writer: the same code for paper and for files.

#include "model/patch_bank.h"

#include <QDateTime>
#include <QString>

class QPagedPaintDevice;

// Paints the one page onto device, which must not be painted on yet, in the face named by
// print_Font (read now). Returns false when the device cannot be painted on (a printer that
// cannot start, a file that cannot be written).
bool PaintPatchSheet(QPagedPaintDevice& device, const PatchBank& bank, const QString& title,
                     const QString& path, const QDateTime& printedAt);
