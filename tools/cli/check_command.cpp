#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/file_check.h"

namespace {

// Files from elsewhere may be of any size; only the two D50 lengths are checked, so nothing
// longer than a bank file is read.
int RunCheck(const CliArguments& arguments, CliStreams& streams) {
    const FileCheckReport report =
        CheckFile(ReadInputFile(arguments.positional[0], kLargestD50File));
    for (const std::string& line : report.lines)
        streams.out << line << '\n';
    return report.faults == 0 ? kExitOk : kExitFaults;
}

} // namespace

extern const CliCommand kCheckCommand = {
    "check", "FILE", 0, "verify the framing, addresses, IDs and checksums", RunCheck,
};
