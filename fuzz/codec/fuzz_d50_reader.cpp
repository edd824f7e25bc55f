// Any bytes as a file of D50 System Exclusive in any layout, raw or inside a MIDI file: the
// reader must stay within its input and its memory map, and say only what holds.
#include "codec/d50_reader.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const d50::Contents contents = d50::Read(std::span<const std::uint8_t>(data, size));
    if (contents.internal.size() != dt1::kBankImageSize)
        std::abort();
    for (const d50::DamagedPacket& damaged : contents.damaged) {
        if (damaged.offset >= size || damaged.reason.empty())
            std::abort();
        for (int slot : damaged.touchedSlots)
            if (slot < 0 || slot >= d50::kInternalSlots ||
                contents.slotWhole[static_cast<std::size_t>(slot)])
                std::abort();
        for (int index : damaged.temporaryPatches)
            if (index < 0 || static_cast<std::size_t>(index) >= contents.temporaryPatches.size() ||
                contents.temporaryPatches[static_cast<std::size_t>(index)].whole)
                std::abort();
        if (damaged.touchesReverb && contents.reverbComplete)
            std::abort();
    }
    return 0;
}
