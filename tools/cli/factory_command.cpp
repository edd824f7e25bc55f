#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"

namespace {

int RunFactory(const QStringList& arguments, CliStreams&) {
    PatchBank bank;
    bank.LoadFactory();
    WriteOutputFile(arguments[0], BankFileBytes(bank));
    return kExitOk;
}

} // namespace

extern const CliCommand kFactoryCommand = {
    "factory", "OUT", "write the factory bank as a bank file", 1, 1, RunFactory,
};
