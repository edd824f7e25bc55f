#pragma once

#include "model/patch_bank.h"

#include <array>
#include <cstdint>

// The part of the bulk dump after the 64 patches: the D50's user reverb types 17..32, sixteen
// blocks of 376 bytes. The instrument keeps this memory as 4-bit nibbles, one per byte, so
// every byte is 0..15.
inline constexpr std::size_t kReverbBlocks = 16;
inline constexpr std::size_t kReverbBlockSize = kReverbSize / kReverbBlocks; // 376
inline constexpr std::uint8_t kNibbleMask = 0x0F;

std::array<std::uint8_t, kReverbSize> BuildReverbPart();
