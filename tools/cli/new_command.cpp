#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_output_file.h"

namespace {

// A new bank is 64 empty slots with the factory bank's reverb part, as File New makes it.
int RunNew(const CliArguments& arguments, CliStreams&) {
    const CliOutputFile output(arguments.positional[0], arguments.force);
    PatchBank bank;
    bank.InitEmpty();
    output.Write(BankFileBytes(bank));
    return kExitOk;
}

} // namespace

extern const CliCommand kNewCommand = {
    "new", "OUT", kOptionForce, "write a new empty bank as a bank file", RunNew,
};
