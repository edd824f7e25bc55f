#pragma once
// A bank whose slots are named after their labels ("Sound 11" .. "Sound 88"), with slot 27
// (index 14) left empty, so every printed entry shows where it came from.

#include "model/name_code.h"
#include "model/patch_bank.h"
#include "model/slot_number.h"

#include <array>

inline PatchBank MakeSheetBank() {
    PatchBank bank;
    bank.InitEmpty();
    for (int slot = 0; slot < kBankSlots; ++slot) {
        if (slot == 14) {
            continue;
        }
        d50::PatchData bytes{};
        EncodeName("Sound " + SlotLabel(slot), kPatchNameLength, bytes.data() + kPatchNameOffset);
        bank.At(slot).Load(bytes.data());
    }
    return bank;
}
