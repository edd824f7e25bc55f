#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/file_listing.h"

namespace {

int RunList(const QStringList& arguments, CliStreams& streams) {
    for (const std::string& line : ListFile(ReadInputFile(arguments[0])))
        streams.out << line << '\n';
    return kExitOk;
}

} // namespace

extern const CliCommand kListCommand = {
    "list", "FILE", "show a bank's 64 rows, or a patch's parameters", 1, 1, RunList,
};
