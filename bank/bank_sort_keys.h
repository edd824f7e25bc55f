#pragma once
// What a bank window sorts by besides the names: each patch's category and rating. The program
// gives the library's; a window given none guesses each category from the patch's names with
// the library's rules and rates nothing.

#include "model/patch_record.h"

#include <string>
#include <vector>

class BankSortKeys {
public:
    virtual ~BankSortKeys() = default;
    // One each a record, in their order: asked once a sort, so that a provider that looks the
    // sounds up does it for the whole bank at once.
    virtual std::vector<std::string> Categories(const std::vector<PatchRecord>& records) = 0;
    // 0..5, 0 for a sound nobody rated.
    virtual std::vector<int> Ratings(const std::vector<PatchRecord>& records) = 0;
};
