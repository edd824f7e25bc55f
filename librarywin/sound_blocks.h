#pragma once
// Library sounds in the bank exchange formats, so a paste or a drop into a bank window takes
// them exactly as it takes patches copied from another bank, but for the reverb part, which they
// carry none of.

#include "model/patch_exchange.h"

#include <cstdint>
#include <span>

class Library;

// The sounds' bytes in the given order; ids the library no longer holds are left out, and no
// blocks come of no sounds at all.
exchange::Blocks SoundBlocks(Library& library, std::span<const std::int64_t> ids);
