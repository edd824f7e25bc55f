#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/file_listing.h"
#include "tools/cli/patch_operand.h"

namespace {

// FILE:SLOT lists that slot as a patch file lists, as diff reads it.
int RunList(const CliArguments& arguments, CliStreams& streams) {
    QString path;
    const std::optional<int> slot = SplitPatchOperand(arguments.positional[0], path);
    const std::vector<std::string> lines =
        slot ? ListPatch(ReadSlot(path, *slot))
             : ListFile(ReadInputFile(path, kLargestAnyLayoutFile));
    for (const std::string& line : lines) {
        streams.out << line << '\n';
    }
    return kExitOk;
}

} // namespace

extern const CliCommand kListCommand = {
    "list",  "FILE",
    0,       "show a bank's 64 rows (of any layout), a patch's parameters, or those of FILE:SLOT",
    RunList,
};
