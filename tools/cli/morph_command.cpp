#include "model/patch_blend.h"
#include "tools/cli/blend_arguments.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_output_file.h"
#include "tools/cli/patch_operand.h"

namespace {

int RunMorph(const CliArguments& arguments, CliStreams&) {
    const QStringList& operands = arguments.positional;
    const double amount = PercentArgument(operands[2], "AMOUNT");
    const ParamGroupSet locks = LockedGroups(arguments);
    const CliOutputFile output(operands[3], arguments.force,
                               {PatchOperandFile(operands[0]), PatchOperandFile(operands[1])});
    const PatchRecord a = ReadPatchOperand(operands[0]);
    const PatchRecord b = ReadPatchOperand(operands[1]);
    const d50::PatchData blended = BlendPatches(a.data, b.data, amount, locks);
    output.Write(PatchFileBytes(blended.data()));
    return kExitOk;
}

} // namespace

extern const CliCommand kMorphCommand = {
    "morph",
    "A B AMOUNT OUT",
    kOptionLock | kOptionForce,
    "blend patch A toward patch B by AMOUNT percent into a patch file",
    RunMorph,
};
