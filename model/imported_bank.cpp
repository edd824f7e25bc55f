#include "model/imported_bank.h"

#include <algorithm>

ImportedBank ImportBank(const d50::Contents& contents) {
    ImportedBank imported;
    imported.bank.InitEmpty();
    std::vector<bool> reached(kBankSlots, false);
    for (int slot = 0; slot < d50::kInternalSlots; ++slot) {
        if (contents.slotWhole[static_cast<std::size_t>(slot)]) {
            imported.bank.At(slot).Load(contents.Slot(slot).data());
            reached[static_cast<std::size_t>(slot)] = true;
            ++imported.patches;
        }
    }
    for (int slot : contents.incompleteSlots) {
        reached[static_cast<std::size_t>(slot)] = true;
        imported.damagedSlots.push_back(slot);
    }
    // Patches sent one by one to the temporary area take the slots that no internal-memory
    // packet reached, from slot 11 on.
    std::size_t free = 0;
    for (const d50::TemporaryPatch& patch : contents.temporaryPatches) {
        while (free < reached.size() && reached[free]) {
            ++free;
        }
        if (free == reached.size()) {
            imported.leftOver += patch.whole ? 1 : 0;
            continue;
        }
        reached[free] = true;
        if (!patch.whole) {
            // Its slot stays empty, so the patches after it keep their places in file order.
            imported.damagedSlots.push_back(static_cast<int>(free));
            continue;
        }
        imported.bank.At(static_cast<int>(free)).Load(patch.bytes.data());
        ++imported.patches;
    }
    if (contents.reverbComplete) {
        std::copy_n(contents.internal.begin() + d50::kReverbStart, kReverbSize,
                    imported.bank.reverb.begin());
    } else {
        imported.factoryReverb = true;
    }
    return imported;
}

std::vector<d50::PatchData> WholePatches(const d50::Contents& contents) {
    std::vector<d50::PatchData> patches;
    for (int slot = 0; slot < d50::kInternalSlots; ++slot) {
        if (contents.slotWhole[static_cast<std::size_t>(slot)]) {
            patches.push_back(contents.Slot(slot));
        }
    }
    for (const d50::TemporaryPatch& patch : contents.temporaryPatches) {
        if (patch.whole) {
            patches.push_back(patch.bytes);
        }
    }
    return patches;
}
