#pragma once
// A bank made of what the reader found in files of any layout: each file's internal-memory
// patches in their own slots, and patches sent one by one (or whose slot an earlier file or an
// earlier dump of the memory in the same file took) in the free slots from slot 11 on, in file
// order. A patch that did not arrive whole leaves its slot
// empty, so the patches after it keep their places.

#include "codec/d50_reader.h"
#include "model/bank_reverb.h"
#include "model/patch_bank.h"

#include <array>
#include <string>
#include <vector>

// Slots an import has filled or keeps empty for a patch that did not arrive whole.
using TakenSlots = std::array<bool, kBankSlots>;

// What placing one file's contents did.
struct PlacedContents {
    int patches = 0;               // whole patches placed
    std::vector<int> placedSlots;  // where they were placed
    std::vector<int> damagedSlots; // slots left empty because their patch did not arrive whole
    int leftOver = 0;              // whole patches for which no slot was free
};

// Places the whole patches of contents into the slots of bank that taken leaves free, and marks
// what it used in taken.
PlacedContents PlaceContents(const d50::Contents& contents, PatchBank& bank, TakenSlots& taken);

// Puts the reverb part of contents into bank when it arrived whole; says whether it did.
bool PlaceReverb(const d50::Contents& contents, PatchBank& bank);

// The file as the source of the patches placed from it (ReverbWarningOnMove): its reverb part
// when it arrived whole, else none, "FILE does not hold".
ReverbSource ReverbSourceOf(const d50::Contents& contents, const std::string& file);

struct ImportedBank {
    PatchBank bank;
    int patches = 0;               // whole patches placed
    std::vector<int> placedSlots;  // where they were placed
    bool factoryReverb = false;    // the file's reverb part was missing or incomplete
    std::vector<int> damagedSlots; // slots left empty because their patch did not arrive whole
    int leftOver = 0;              // patches for which no slot was free
    int memoryDumps = 0;           // times the file dumped the internal memory
};

// One file's contents in an empty bank; the reverb part is the file's or the factory one.
ImportedBank ImportBank(const d50::Contents& contents);
