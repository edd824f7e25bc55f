#pragma once
// What changed in a bank, row by row, so that a list redraws only that: rows [first, first +
// removed) of the bank as it was gave way to rows [first, first + inserted) of the bank as it is.
// Every row before first and every row after the changed ones holds what it held. Rows replaced
// in place have removed == inserted; a pure insertion has removed == 0, a pure removal
// inserted == 0.

#include "model/patch_record.h"

#include <optional>
#include <vector>

struct BankChange {
    int first = 0;
    int removed = 0;
    int inserted = 0;
    // An edit step and its undo and redo say which rows they leave selected, the first one
    // focused (none: nothing selected); a change without it leaves the selection to the list.
    std::optional<std::vector<int>> selected = std::nullopt;

    // Every row replaced: a bank loaded whole (a download, the factory presets).
    static BankChange AllRows(int oldCount, int newCount) { return {0, oldCount, newCount}; }
    // The rows that differ between two states of a bank: the longest unchanged run at the start
    // and at the end stay out of it.
    static BankChange Between(const std::vector<PatchRecord>& before,
                              const std::vector<PatchRecord>& after);
};
