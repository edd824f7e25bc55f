#include "model/slot_number.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_output_file.h"

namespace {

int RunExtract(const CliArguments& arguments, CliStreams&) {
    const QString& bankPath = arguments.positional[0];
    const std::string label = arguments.positional[1].toStdString();
    const std::optional<int> slot = SlotFromLabel(label);
    if (!slot) {
        throw CliError(kExitRefused, "vexal-cli: slot \"" + label + "\" is not 11..88");
    }
    const CliOutputFile output(arguments.positional[2], arguments.force, {bankPath});
    const PatchRecord patch = ReadSlot(bankPath, *slot);
    output.Write(PatchFileBytes(patch.data.data()));
    return kExitOk;
}

} // namespace

extern const CliCommand kExtractCommand = {
    "extract",    "BANK SLOT OUT",
    kOptionForce, "write one slot of a bank (of any layout) as a patch file",
    RunExtract,
};
