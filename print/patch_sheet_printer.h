#pragma once
// The Print command of a bank window, and the same sheet written to a PDF file without any
// window (vexal-cli, tests).

#include "model/patch_bank.h"

#include <QString>

class QWidget;

// Shows the print dialog and prints the sheet of bank on the chosen printer; Cancel prints
// nothing. Only one page is ever printed, whatever page range is asked for.
void PrintPatchSheet(QWidget* parent, const PatchBank& bank, const QString& title,
                     const QString& path);

// Writes the sheet as a one-page A4 PDF at 300 dpi, the printable area being the whole page.
// Needs a QGuiApplication (the offscreen platform will do). On failure returns false and, when
// error is given, a message for the user.
bool WritePatchSheetPdf(const QString& pdfPath, const PatchBank& bank, const QString& title,
                        const QString& path, QString* error = nullptr);
