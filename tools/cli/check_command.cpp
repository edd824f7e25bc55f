#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/file_check.h"

namespace {

// The two D50 file lengths are checked packet by packet; a file of any other layout is read for
// what its packets say.
int RunCheck(const CliArguments& arguments, CliStreams& streams) {
    const FileCheckReport report =
        CheckFile(ReadInputFile(arguments.positional[0], kLargestAnyLayoutFile));
    for (const std::string& line : report.lines) {
        streams.out << line << '\n';
    }
    return report.faults == 0 ? kExitOk : kExitFaults;
}

} // namespace

extern const CliCommand kCheckCommand = {
    "check",  "FILE",
    0,        "verify a bank or patch file, or say what D50 data a file of any layout holds",
    RunCheck,
};
