// The exchange blocks as another program might offer them, pasted into a bank and into a patch
// the way the bank and patch windows do.
//
// Input: a flags byte (which of the five formats are offered; the reverb block is a copy of the
// bank patch data, so it comes in every length), the lengths of the count, node
// id and edit data blocks, an insertion row, a tree node (a byte of its section and an id),
// then the blocks back to back; whatever is left is the bank patch data.
#include "model/exchange_reverb.h"
#include "model/name_code.h"
#include "model/param_catalogue.h"
#include "model/patch_bank.h"
#include "model/patch_exchange.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 10;

exchange::Block Take(const std::uint8_t*& at, const std::uint8_t* end, std::size_t length) {
    const std::size_t available = static_cast<std::size_t>(end - at);
    const std::size_t taken = length < available ? length : available;
    exchange::Block block(at, at + taken);
    at += taken;
    return block;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    const std::size_t countLength = data[1] % 9;
    const std::size_t classLength = data[2] % 9;
    const std::size_t editLength = (data[3] | (data[4] << 8)) % 1024;
    const int row = data[5] % 70 - 2;
    const int sectionByte = (data[6] | (data[7] << 8)) % 460;
    const int nodeId = (data[8] | (data[9] << 8)) % 2100;

    const std::uint8_t* at = data + kHeaderSize;
    const std::uint8_t* end = data + size;
    exchange::Blocks blocks;
    exchange::Block count = Take(at, end, countLength);
    exchange::Block nodeClass = Take(at, end, classLength);
    exchange::Block edit = Take(at, end, editLength);
    exchange::Block bankData(at, end);
    if (flags & 16) {
        blocks.bankReverb = bankData;
    }
    if (flags & 1) {
        blocks.bankPatchCount = std::move(count);
    }
    if (flags & 2) {
        blocks.bankPatchData = std::move(bankData);
    }
    if (flags & 4) {
        blocks.editClass = std::move(nodeClass);
    }
    if (flags & 8) {
        blocks.editData = std::move(edit);
    }

    // Bank window: paste at a row, then delete what was pasted.
    const std::vector<PatchRecord> patches = exchange::BankPatches(blocks);
    const auto patchCount = exchange::BankPatchCount(blocks);
    Check(patches.size() == patchCount.value_or(0));
    Check(exchange::FirstBankPatch(blocks).has_value() == patchCount.has_value());
    if (patchCount) {
        Check(*patchCount * kPatchSize <= blocks.bankPatchData->size());
    }
    PatchBank bank;
    bank.records.resize(kBankSlots);
    bank.At(7).data[0] = 1;
    bank.At(7).empty = 0;
    exchange::InsertPatches(bank, row, patches);
    Check(bank.Count() >= kBankSlots &&
          bank.Count() <= kBankSlots + static_cast<int>(patches.size()));
    std::vector<int> pasted;
    for (int j = 0; j < static_cast<int>(patches.size()); ++j) {
        pasted.push_back(std::max(row, 0) + j);
    }
    // Data that says nothing of its reverb part warns of nothing.
    const std::string warning = exchange::LandingReverbWarning(blocks, bank, pasted);
    Check(exchange::ReverbSourceOf(blocks).has_value() || warning.empty());
    exchange::RemoveRows(bank, pasted);
    Check(bank.Count() >= kBankSlots);

    // Patch window: a drop or paste onto a node, then a copy of the same node must give the
    // same edit data back (names are re-encoded once, after which they are stable).
    static const ParamCatalogue catalogue;
    const std::optional<int> copiedNode = exchange::EditNodeId(blocks);
    if (!copiedNode) {
        return 0;
    }
    Check(blocks.editData->size() >= kPatchSize);
    const std::vector<int> leaves = exchange::NodeLeaves(sectionByte, nodeId);
    d50::PatchData patch{};
    const exchange::EditTarget target{
        [&patch](int index, int value) {
            Check(index >= 0 && index < static_cast<int>(kPatchSize));
            patch[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
        },
        [&patch](int index, int length, std::string_view text) {
            Check(index >= 0 && length > 0 && index + length <= static_cast<int>(kPatchSize));
            Check(text.size() == static_cast<std::size_t>(length));
            EncodeName(text, static_cast<std::size_t>(length),
                       patch.data() + static_cast<std::size_t>(index));
        }};
    exchange::ApplyEditData(*blocks.editData, leaves, catalogue, target);
    const exchange::Blocks copied =
        exchange::MakeEditBlocks(patch.data(), nodeId, leaves, catalogue);
    Check(copied.editData && copied.editData->size() == kPatchSize);
    d50::PatchData again{};
    const exchange::EditTarget againTarget{
        [&again](int index, int value) {
            again[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
        },
        [&again](int index, int length, std::string_view text) {
            EncodeName(text, static_cast<std::size_t>(length),
                       again.data() + static_cast<std::size_t>(index));
        }};
    exchange::ApplyEditData(*copied.editData, leaves, catalogue, againTarget);
    Check(again == patch);
    return 0;
}
