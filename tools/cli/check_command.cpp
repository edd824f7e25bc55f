#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/file_check.h"

namespace {

int RunCheck(const QStringList& arguments, CliStreams& streams) {
    const FileCheckReport report = CheckFile(ReadInputFile(arguments[0]));
    for (const std::string& line : report.lines)
        streams.out << line << '\n';
    return report.faults == 0 ? kExitOk : kExitFaults;
}

} // namespace

extern const CliCommand kCheckCommand = {
    "check", "FILE", "verify the framing, addresses, IDs and checksums", 1, 1, RunCheck,
};
