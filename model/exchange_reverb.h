#pragma once
// What the exchange data says of the reverb programs its patches played with, and the warning
// for those that land in a bank where a type 17-32 they use plays another program.

#include "model/bank_reverb.h"
#include "model/patch_exchange.h"

#include <optional>
#include <span>
#include <string>

namespace exchange {

// The source's reverb part as the data carries it: a part of kReverbSize bytes or more (any
// bytes past it are ignored), none for a block of no bytes (a source that keeps no reverb part);
// nothing at all when the data does not say (no block, as from older copies and other programs,
// or a short one).
std::optional<ReverbSource> ReverbSourceOf(const Blocks& blocks);

// The warning for the patches of blocks now at the slots at of bank (one slot a patch, in their
// order), empty when the data does not say or none of them sounds different there.
std::string LandingReverbWarning(const Blocks& blocks, const PatchBank& bank,
                                 std::span<const int> at);

} // namespace exchange
