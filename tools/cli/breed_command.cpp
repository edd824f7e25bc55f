#include "model/patch_breed.h"
#include "tools/cli/blend_arguments.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_output_file.h"
#include "tools/cli/patch_operand.h"

#include <QDir>

#include <memory>
#include <vector>

namespace {

// Two digits in the file names keep the children in order in any listing.
constexpr int kMostChildren = 99;

QString ChildFileName(int number) {
    return QStringLiteral("child-%1.p50").arg(number, 2, 10, QLatin1Char('0'));
}

int RunBreed(const CliArguments& arguments, CliStreams&) {
    const QStringList& operands = arguments.positional;
    if (operands.size() > kMaxBreedParents) {
        throw CliError(kExitRefused, "vexal-cli: breed takes 1 to " +
                                         std::to_string(kMaxBreedParents) + " parents");
    }
    BreedOptions options;
    options.children = *arguments.children;
    if (options.children < 1 || options.children > kMostChildren) {
        throw CliError(kExitRefused, "vexal-cli: --children " + std::to_string(options.children) +
                                         " is not 1.." + std::to_string(kMostChildren));
    }
    options.amount = *arguments.amount;
    if (options.amount > kMaxBreedAmount) {
        throw CliError(kExitRefused,
                       "vexal-cli: --amount " + std::to_string(options.amount) + " is not 0..100");
    }
    options.seed = static_cast<std::uint32_t>(*arguments.seed);
    options.locks = LockedGroups(arguments);

    QStringList inputs;
    std::vector<d50::PatchData> parents;
    for (const QString& operand : operands) {
        inputs.append(PatchOperandFile(operand));
        parents.push_back(ReadPatchOperand(operand).data);
    }
    const QDir folder(arguments.outputDir);
    if (!folder.exists() && !QDir().mkpath(arguments.outputDir)) {
        throw CliError(kExitFileError,
                       "vexal-cli: cannot make the folder " + arguments.outputDir.toStdString());
    }
    // Every file is claimed before any is written, so a refused one leaves the folder as it was.
    std::vector<std::unique_ptr<CliOutputFile>> outputs;
    for (int number = 1; number <= options.children; ++number) {
        outputs.push_back(std::make_unique<CliOutputFile>(folder.filePath(ChildFileName(number)),
                                                          arguments.force, inputs));
    }
    const std::vector<d50::PatchData> children = BreedChildren(parents, options);
    for (std::size_t i = 0; i < children.size(); ++i) {
        outputs[i]->Write(PatchFileBytes(children[i].data()));
    }
    return kExitOk;
}

} // namespace

extern const CliCommand kBreedCommand = {
    "breed",
    "PARENT...",
    kOptionChildren | kOptionAmount | kOptionSeed | kOptionLock | kOptionOutDir | kOptionForce,
    "write children of 1 to 4 parent patches, DIR/child-01.p50 onward",
    RunBreed,
};
