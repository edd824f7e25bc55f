#pragma once
// What `vexal-cli list` prints for a file's bytes, apart from any file access so that a fuzzer
// can drive it.

#include "model/patch_record.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A bank file (36048 bytes): one line per slot, the three columns of the bank list separated by
// tabs. A patch file (468 bytes, or 0 bytes for an all-zero patch, as the editor opens it):
// the patch name and the two tone names separated by tabs, then one line per parameter in the
// order of the parameter tree, its path and its label separated by a tab. Any other layout lists
// as the bank an import would make of it (BankFromAnyLayout); throws CliError ("Unexpected file
// format.") when it holds no whole D50 patch.
std::vector<std::string> ListFile(std::span<const std::uint8_t> bytes);

// A patch as ListFile lists a patch file: its names, then each parameter's path and label.
std::vector<std::string> ListPatch(const PatchRecord& record);
