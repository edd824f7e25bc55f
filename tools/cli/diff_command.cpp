#include "model/patch_diff.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/patch_operand.h"

namespace {

int RunDiff(const CliArguments& arguments, CliStreams& streams) {
    const PatchRecord a = ReadPatchOperand(arguments.positional[0]);
    const PatchRecord b = ReadPatchOperand(arguments.positional[1]);
    const std::vector<ParamDifference> differences = DiffPatches(a.data.data(), b.data.data());
    for (const ParamDifference& difference : differences) {
        streams.out << difference.path << ": " << difference.valueA << " -> " << difference.valueB
                    << '\n';
    }
    if (differences.empty()) {
        streams.out << "identical\n";
    } else if (OnlyNamesDiffer(differences)) {
        streams.out << "only names differ\n";
    }
    return differences.empty() ? kExitOk : kExitFaults;
}

} // namespace

extern const CliCommand kDiffCommand = {
    "diff",  "A B", 0, "list the parameters that differ between two patches (FILE or FILE:SLOT)",
    RunDiff,
};
