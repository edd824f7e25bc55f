#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_output_file.h"

#ifdef VEXAL_CLI_SHEET
#include "print/patch_sheet_printer.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#endif

namespace {

#ifdef VEXAL_CLI_SHEET
// The printer writes to a path of its own; drawn aside first, the sheet reaches OUT in one
// step and only when drawing it met no settings failure (the font is a setting).
std::vector<std::uint8_t> DrawSheet(const PatchBank& bank, const QFileInfo& bankFile) {
    const QTemporaryDir scratch;
    if (!scratch.isValid()) {
        throw CliError(kExitFileError,
                       "vexal-cli: no temporary folder: " + scratch.errorString().toStdString());
    }
    const QString pdfPath = scratch.filePath(QStringLiteral("sheet.pdf"));
    // Titled and located as the bank window of that file would be.
    QString error;
    if (!WritePatchSheetPdf(pdfPath, bank, bankFile.completeBaseName(), bankFile.absoluteFilePath(),
                            &error)) {
        throw CliError(kExitFileError, "vexal-cli: " + error.toStdString());
    }
    QFile pdf(pdfPath);
    if (!pdf.open(QIODevice::ReadOnly)) {
        throw CliError(kExitFileError, "vexal-cli: " + pdf.errorString().toStdString());
    }
    const QByteArray bytes = pdf.readAll();
    return {bytes.begin(), bytes.end()};
}
#endif

int RunSheet(const CliArguments& arguments, CliStreams&) {
#ifdef VEXAL_CLI_SHEET
    // Without a QGuiApplication the first font would end the process.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        throw CliError(kExitRefused, "vexal-cli: sheet needs a QGuiApplication");
    }
    const QString& bankPath = arguments.positional[0];
    const CliOutputFile output(arguments.positional[1], arguments.force, {bankPath});
    output.Write(DrawSheet(ReadBankFile(bankPath), QFileInfo(bankPath)));
    return kExitOk;
#else
    (void)arguments;
    throw CliError(kExitRefused, "vexal-cli: sheet is not available in a build without the GUI");
#endif
}

} // namespace

extern const CliCommand kSheetCommand = {
    "sheet",      "BANK OUT.pdf",
    kOptionForce, "write a bank's patch sheet as a one-page PDF (A4, 300 dpi)",
    RunSheet,
};
