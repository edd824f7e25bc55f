#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/file_listing.h"

namespace {

int RunList(const CliArguments& arguments, CliStreams& streams) {
    for (const std::string& line :
         ListFile(ReadInputFile(arguments.positional[0], kLargestAnyLayoutFile)))
        streams.out << line << '\n';
    return kExitOk;
}

} // namespace

extern const CliCommand kListCommand = {
    "list", "FILE", 0, "show a bank's 64 rows (of any layout), or a patch's parameters", RunList,
};
