#include "model/slot_number.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"

namespace {

int RunExtract(const QStringList& arguments, CliStreams&) {
    const std::string label = arguments[1].toStdString();
    const std::optional<int> slot = SlotFromLabel(label);
    if (!slot)
        throw CliError(kExitRefused, "vexal-cli: slot \"" + label + "\" is not 11..88");
    const PatchBank bank = BankFromFile(ReadInputFile(arguments[0]));
    WriteOutputFile(arguments[2], PatchFileBytes(bank.At(*slot).data.data()));
    return kExitOk;
}

} // namespace

extern const CliCommand kExtractCommand = {
    "extract", "BANK SLOT OUT", "write one slot of a bank as a patch file", 3, 3, RunExtract,
};
