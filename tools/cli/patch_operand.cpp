#include "tools/cli/patch_operand.h"

#include "model/slot_number.h"
#include "tools/cli/cli_command.h"
#include "tools/cli/cli_files.h"

#include <QFileInfo>

#include <optional>

std::optional<int> SplitPatchOperand(const QString& operand, QString& path) {
    const qsizetype colon = operand.lastIndexOf(QLatin1Char(':'));
    path = operand;
    if (colon <= 0 || QFileInfo::exists(operand)) {
        return std::nullopt;
    }
    const std::optional<int> slot = SlotFromLabel(operand.mid(colon + 1).toStdString());
    if (slot) {
        path = operand.left(colon);
    }
    return slot;
}

QString PatchOperandFile(const QString& operand) {
    QString path;
    SplitPatchOperand(operand, path);
    return path;
}

PatchRecord ReadPatchOperand(const QString& operand) {
    QString path;
    if (const std::optional<int> slot = SplitPatchOperand(operand, path)) {
        return ReadSlot(path, *slot);
    }
    const std::vector<std::uint8_t> bytes = ReadInputFile(path, kLargestAnyLayoutFile);
    const std::string name = path.toStdString();
    if (bytes.size() == dt1::kBankDumpSize) {
        throw CliError(kExitRefused,
                       "vexal-cli: " + name + " is a bank file: name a slot, as " + name + ":11");
    }
    const PatchBank bank = BankFromAnyLayout(bytes);
    std::optional<int> found;
    int count = 0;
    for (int slot = 0; slot < bank.Count(); ++slot) {
        if (!bank.At(slot).empty) {
            found = found.value_or(slot);
            ++count;
        }
    }
    if (count != 1) {
        throw CliError(kExitRefused, "vexal-cli: " + name + " holds " + std::to_string(count) +
                                         " patches: name one, as " + name + ":SLOT");
    }
    return bank.At(*found);
}
