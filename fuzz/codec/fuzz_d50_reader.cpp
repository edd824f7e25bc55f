// Any bytes as a file of D50 System Exclusive in any layout, raw or inside a MIDI file: the
// reader must stay within its input and its memory map, and say only what holds.
#include "codec/d50_reader.h"

#include <algorithm>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const d50::Contents contents = d50::Read(std::span<const std::uint8_t>(data, size));
    if (contents.internal.size() != dt1::kBankImageSize) {
        std::abort();
    }
    if (contents.damaged.size() > d50::kDamagedPacketsListed ||
        contents.damaged.size() > contents.damagedCount ||
        contents.wholeTemporaryPatches.size() + contents.damagedTemporaryCount >
            contents.temporaryPatchCount) {
        std::abort();
    }
    std::size_t nextPosition = 0; // whole patches come in arrival order, each once
    for (const d50::TemporaryPatch& patch : contents.wholeTemporaryPatches) {
        if (patch.position < nextPosition || patch.position >= contents.temporaryPatchCount) {
            std::abort();
        }
        nextPosition = patch.position + 1;
    }
    for (const d50::DamagedPacket& damaged : contents.damaged) {
        if (damaged.offset >= size || damaged.reason.empty()) {
            std::abort();
        }
        for (int slot : damaged.touchedSlots) {
            if (slot < 0 || slot >= kBankSlots ||
                contents.slotWhole[static_cast<std::size_t>(slot)] ||
                !contents.slotDamaged[static_cast<std::size_t>(slot)]) {
                std::abort();
            }
        }
        for (std::size_t position : damaged.temporaryPatches) {
            if (position >= contents.temporaryPatchCount ||
                std::any_of(
                    contents.wholeTemporaryPatches.begin(), contents.wholeTemporaryPatches.end(),
                    [position](const d50::TemporaryPatch& p) { return p.position == position; })) {
                std::abort();
            }
        }
        if (damaged.touchesReverb && contents.reverbComplete) {
            std::abort();
        }
    }
    return 0;
}
