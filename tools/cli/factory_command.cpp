#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_output_file.h"

namespace {

int RunFactory(const CliArguments& arguments, CliStreams&) {
    const CliOutputFile output(arguments.positional[0], arguments.force);
    PatchBank bank;
    bank.LoadFactory();
    output.Write(BankFileBytes(bank));
    return kExitOk;
}

} // namespace

extern const CliCommand kFactoryCommand = {
    "factory", "OUT", kOptionForce, "write the factory bank as a bank file", RunFactory,
};
