#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"

namespace {

// A new bank is 64 empty slots with the factory bank's reverb part, as File New makes it.
int RunNew(const QStringList& arguments, CliStreams&) {
    PatchBank bank;
    bank.InitEmpty();
    WriteOutputFile(arguments[0], BankFileBytes(bank));
    return kExitOk;
}

} // namespace

extern const CliCommand kNewCommand = {
    "new", "OUT", "write a new empty bank as a bank file", 1, 1, RunNew,
};
