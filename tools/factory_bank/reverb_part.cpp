#include "tools/factory_bank/reverb_part.h"

static_assert(kReverbBlockSize * kReverbBlocks == kReverbSize);

// The layout of a reverb program inside these blocks is the D50's own and is not published, and
// this program never interprets it. What is written here is deterministic filler shaped like a
// table of delay taps: each block holds 188 eight-bit words, sent high nibble first, alternating
// a tap length that grows through the block and a gain that falls, with a spacing of its own
// per block. It keeps every byte a valid nibble, so the dump loads into the instrument, but it
// is not a usable reverb: the factory patches use the built-in types 1..16 only.
std::array<std::uint8_t, kReverbSize> BuildReverbPart() {
    std::array<std::uint8_t, kReverbSize> part{};
    constexpr std::size_t kWordsPerBlock = kReverbBlockSize / 2;
    for (std::size_t block = 0; block < kReverbBlocks; ++block) {
        for (std::size_t word = 0; word < kWordsPerBlock; ++word) {
            const std::size_t tap = word / 2;
            const std::size_t value =
                word % 2 == 0 ? (11 + 7 * block + (23 + block) * tap) % 256
                              : (tap * (block % 5 + 1) < 240 ? 240 - tap * (block % 5 + 1) : 0);
            const std::size_t at = block * kReverbBlockSize + 2 * word;
            part[at] = static_cast<std::uint8_t>((value >> 4) & kNibbleMask);
            part[at + 1] = static_cast<std::uint8_t>(value & kNibbleMask);
        }
    }
    return part;
}
