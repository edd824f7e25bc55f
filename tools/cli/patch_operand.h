#pragma once
// A patch named on the command line: a patch file, any file with one whole patch in it, or
// FILE:SLOT for one slot of a file of any layout.

#include "model/patch_record.h"

#include <QString>

#include <optional>

// The patch operand names; throws CliError as ReadSlot and ReadInputFile do, and kExitRefused
// for a bank file named without a slot or a file holding other than one patch.
PatchRecord ReadPatchOperand(const QString& operand);

// "FILE:SLOT" names a slot of FILE (path is FILE); a file whose own name ends so is that file
// (path is the whole operand, and nothing is returned).
std::optional<int> SplitPatchOperand(const QString& operand, QString& path);

// The file an operand reads: the operand without its ":SLOT".
QString PatchOperandFile(const QString& operand);
