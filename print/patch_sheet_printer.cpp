#include "print/patch_sheet_printer.h"

#include "framework/app_messages.h"
#include "print/patch_sheet_painter.h"

#include <QDateTime>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

constexpr int kPdfResolution = 300;

} // namespace

void PrintPatchSheet(QWidget* parent, const PatchBank& bank, const QString& title,
                     const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // A printer that cannot start (or a print-to-file target that cannot be written) would
    // otherwise end the command as if the sheet had been printed.
    if (!PaintPatchSheet(printer, bank, title, path, QDateTime::currentDateTime())) {
        AppMessages::Warning(parent, QStringLiteral("Could not print the patch sheet."));
    }
}

bool WritePatchSheetPdf(const QString& pdfPath, const PatchBank& bank, const QString& title,
                        const QString& path, QString* error) {
    QPdfWriter writer(pdfPath);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Vexal"));
    if (PaintPatchSheet(writer, bank, title, path, QDateTime::currentDateTime())) {
        return true;
    }
    if (error) {
        *error = QStringLiteral("Cannot write %1").arg(pdfPath);
    }
    return false;
}
