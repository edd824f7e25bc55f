#include "model/patch_diff.h"
#include "model/slot_number.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_files.h"

#include <QFileInfo>

#include <optional>

namespace {

// "FILE:SLOT" names a slot of FILE; a file whose own name ends so is that file.
std::optional<int> SplitSlot(const QString& operand, QString& path) {
    const qsizetype colon = operand.lastIndexOf(QLatin1Char(':'));
    path = operand;
    if (colon <= 0 || QFileInfo::exists(operand))
        return std::nullopt;
    const std::optional<int> slot = SlotFromLabel(operand.mid(colon + 1).toStdString());
    if (slot)
        path = operand.left(colon);
    return slot;
}

// A patch file, any file with one whole patch in it, or one slot of any file.
PatchRecord ReadOperand(const QString& operand) {
    QString path;
    if (const std::optional<int> slot = SplitSlot(operand, path))
        return ReadSlot(path, *slot);
    const std::vector<std::uint8_t> bytes = ReadInputFile(path, kLargestAnyLayoutFile);
    const std::string name = path.toStdString();
    if (bytes.size() == dt1::kBankDumpSize)
        throw CliError(kExitRefused,
                       "vexal-cli: " + name + " is a bank file: name a slot, as " + name + ":11");
    const PatchBank bank = BankFromAnyLayout(bytes);
    std::optional<int> found;
    int count = 0;
    for (int slot = 0; slot < bank.Count(); ++slot) {
        if (!bank.At(slot).empty) {
            found = found.value_or(slot);
            ++count;
        }
    }
    if (count != 1)
        throw CliError(kExitRefused, "vexal-cli: " + name + " holds " + std::to_string(count) +
                                         " patches: name one, as " + name + ":SLOT");
    return bank.At(*found);
}

int RunDiff(const CliArguments& arguments, CliStreams& streams) {
    const PatchRecord a = ReadOperand(arguments.positional[0]);
    const PatchRecord b = ReadOperand(arguments.positional[1]);
    const std::vector<ParamDifference> differences = DiffPatches(a.data.data(), b.data.data());
    for (const ParamDifference& difference : differences)
        streams.out << difference.path << ": " << difference.valueA << " -> " << difference.valueB
                    << '\n';
    if (differences.empty())
        streams.out << "identical\n";
    else if (OnlyNamesDiffer(differences))
        streams.out << "only names differ\n";
    return differences.empty() ? kExitOk : kExitFaults;
}

} // namespace

extern const CliCommand kDiffCommand = {
    "diff",  "A B", 0, "list the parameters that differ between two patches (FILE or FILE:SLOT)",
    RunDiff,
};
