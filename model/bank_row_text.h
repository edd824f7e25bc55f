#pragma once
// The three column texts of a bank list row, as the bank window shows them.

#include "model/patch_bank.h"

#include <array>
#include <string>

// Column 0: the number prefix ("11  ".."88  ", "__  " past slot 63) and the patch name;
// columns 1 and 2: the upper and lower tone names. Names are untrimmed; an empty slot shows
// underscores in their place.
// What an empty slot shows in place of its patch name, in the list and on the printed sheet.
inline const std::string kEmptyPatchNamePlaceholder(kPatchNameLength, '_');

std::array<std::string, 3> BankRowText(const PatchBank& bank, int slot);
