#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"

#ifdef VEXAL_CLI_SHEET
#include "bank/print/patch_sheet_printer.h"

#include <QFileInfo>
#include <QGuiApplication>
#endif

namespace {

int RunSheet(const QStringList& arguments, CliStreams&) {
#ifdef VEXAL_CLI_SHEET
    // Without a QGuiApplication the first font would end the process.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw CliError(kExitRefused, "vexal-cli: sheet needs a QGuiApplication");
    const QFileInfo bankFile(arguments[0]);
    const PatchBank bank = BankFromFile(ReadInputFile(arguments[0]));
    // Titled and located as the bank window of that file would be.
    QString error;
    if (!WritePatchSheetPdf(arguments[1], bank, bankFile.completeBaseName(),
                            bankFile.absoluteFilePath(), &error))
        throw CliError(kExitFileError, "vexal-cli: " + error.toStdString());
    return kExitOk;
#else
    (void)arguments;
    throw CliError(kExitRefused, "vexal-cli: sheet is not available in a build without the GUI");
#endif
}

} // namespace

extern const CliCommand kSheetCommand = {
    "sheet", "BANK OUT.pdf", "write a bank's patch sheet as a one-page PDF (A4, 300 dpi)", 2,
    2,       RunSheet,
};
