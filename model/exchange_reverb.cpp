/*
 * Takes the reverb part out of exchange data and has ReverbWarningOnMove weigh it against the
 * reverb of the bank the patches landed in, giving no warning when the data has no answer.
 */
#include "model/exchange_reverb.h"

#include <algorithm>

namespace exchange {

std::optional<ReverbSource> ReverbSourceOf(const Blocks& blocks) {
    if (!blocks.bankReverb) {
        return std::nullopt;
    }
    const Block& block = *blocks.bankReverb;
    if (block.empty()) {
        return ReverbSource{std::nullopt, "the copy does not carry"};
    }
    if (block.size() < kReverbSize) {
        return std::nullopt;
    }
    std::array<std::uint8_t, kReverbSize> part{};
    // The size check above keeps this copy inside the block.
    std::copy_n(block.begin(), kReverbSize, part.begin());
    return ReverbSource{part, {}};
}

std::string LandingReverbWarning(const Blocks& blocks, const PatchBank& bank,
                                 std::span<const int> at) {
    const std::optional<ReverbSource> source = ReverbSourceOf(blocks);
    if (!source) {
        return {};
    }
    return ReverbWarningOnMove(*source, bank.reverb, PatchesAt(bank, at), "here");
}

} // namespace exchange
