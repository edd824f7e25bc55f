#pragma once
// A bank made of the library's sounds: the first 64 of them in their order, slot 11 on; the
// slots after the last are the blank patches of a new bank.

#include "library/library.h"
#include "model/patch_bank.h"

#include <QString>

#include <cstdint>
#include <vector>

inline constexpr int kMadeBankSlots = static_cast<int>(kBankSlots);

struct MadeBank {
    PatchBank bank;
    int placed = 0; // sounds in the bank
};

// Sounds the library no longer holds are passed over. Throws LibraryError as the library does.
MadeBank MakeBankOf(Library& library, const std::vector<std::int64_t>& ids);

// "The new bank holds the 12 sounds of the list." or "The new bank holds the first 64 of the
// 70 sounds of the search: 6 did not fit."
QString MadeBankText(int placed, std::int64_t total, const QString& from);
