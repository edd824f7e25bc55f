#pragma once
// A bank made of what the reader found in a file of any layout: the internal-memory patches in
// their own slots, or, for a file of single-patch dumps, its patches in file order from slot 11.
// Damaged or incomplete patches leave their slots empty; the reverb part is the file's when it
// arrived whole, otherwise the factory one.

#include "codec/d50_reader.h"
#include "model/patch_bank.h"

#include <vector>

struct ImportedBank {
    PatchBank bank;
    int patches = 0;               // whole patches placed
    bool factoryReverb = false;    // the file's reverb part was missing or incomplete
    std::vector<int> damagedSlots; // slots left empty because their patch did not arrive whole
    int leftOver = 0;              // temporary-area patches for which no slot was free
};

ImportedBank ImportBank(const d50::Contents& contents);

// The whole patches of contents in the order an import of several files takes them: the
// internal-memory patches by slot, then the temporary-area patches as they arrived.
std::vector<d50::PatchData> WholePatches(const d50::Contents& contents);
