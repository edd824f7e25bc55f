#include "model/patch_exchange.h"

#include "model/name_code.h"
#include "model/param_outline.h"

#include <algorithm>
#include <string>

namespace exchange {

namespace {

std::vector<int> AscendingUnique(std::span<const int> rows) {
    std::vector<int> ascending(rows.begin(), rows.end());
    std::sort(ascending.begin(), ascending.end());
    ascending.erase(std::unique(ascending.begin(), ascending.end()), ascending.end());
    return ascending;
}

// A name leaf travels as text; every other leaf as its stored byte.
std::size_t LeafSize(const ParamCatalogue& catalogue, int index) {
    const ParamDescriptor& row = catalogue[index];
    return row.kind == ParamKind::Name ? static_cast<std::size_t>(row.high) : 1;
}

// The placement whose 64-byte block holds byte, -1 for a byte outside the patch.
int PlacementOfByte(int byte) {
    if (byte < 0 || byte >= static_cast<int>(kPatchSize)) {
        return -1;
    }
    const std::span<const PlacedSection> layout = PatchTreeLayout();
    for (std::size_t p = 0; p < layout.size(); ++p) {
        if (byte / static_cast<int>(kBlockSize) ==
            layout[p].byteBase / static_cast<int>(kBlockSize)) {
            return static_cast<int>(p);
        }
    }
    return -1;
}

void CollectLeaves(int placement, int entryIndex, std::vector<int>& leaves) {
    const std::span<const PlacedSection> layout = PatchTreeLayout();
    const PlacedSection& placed = layout[static_cast<std::size_t>(placement)];
    const std::span<const OutlineEntry> outline = SectionOutline(placed.section);
    const OutlineEntry& node = outline[static_cast<std::size_t>(entryIndex)];
    if (node.position != kNoPosition) {
        leaves.push_back(placed.byteBase + node.position);
        return;
    }
    for (std::size_t i = static_cast<std::size_t>(entryIndex) + 1;
         i < outline.size() && outline[i].depth > node.depth; ++i) {
        if (outline[i].position != kNoPosition) {
            leaves.push_back(placed.byteBase + outline[i].position);
        }
    }
    // A section root also holds the sections placed under it, after its own groups: the tree
    // appends them once the section's own items are in.
    if (entryIndex == 0) {
        for (std::size_t child = 0; child < layout.size(); ++child) {
            if (layout[child].parent == placement) {
                CollectLeaves(static_cast<int>(child), 0, leaves);
            }
        }
    }
}

} // namespace

Block EncodeNumber(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
            static_cast<std::uint8_t>((value >> 16) & 0xFF),
            static_cast<std::uint8_t>((value >> 24) & 0xFF)};
}

std::optional<std::uint32_t> DecodeNumber(std::span<const std::uint8_t> block) {
    if (block.size() < kNumberSize) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(block[0]) | (static_cast<std::uint32_t>(block[1]) << 8) |
           (static_cast<std::uint32_t>(block[2]) << 16) |
           (static_cast<std::uint32_t>(block[3]) << 24);
}

std::optional<std::uint32_t> BankPatchCount(const Blocks& blocks) {
    if (!blocks.bankPatchCount || !blocks.bankPatchData) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> count = DecodeNumber(*blocks.bankPatchCount);
    // Compared in 64 bits: 448 n overflows 32 for a count from damaged data.
    if (!count || *count == 0 ||
        static_cast<std::uint64_t>(*count) * kPatchSize > blocks.bankPatchData->size()) {
        return std::nullopt;
    }
    return count;
}

std::vector<PatchRecord> BankPatches(const Blocks& blocks) {
    const std::optional<std::uint32_t> count = BankPatchCount(blocks);
    if (!count) {
        return {};
    }
    std::vector<PatchRecord> patches(*count);
    for (std::size_t j = 0; j < patches.size(); ++j) {
        patches[j].Load(blocks.bankPatchData->data() + j * kPatchSize);
    }
    return patches;
}

std::optional<PatchRecord> FirstBankPatch(const Blocks& blocks) {
    if (!BankPatchCount(blocks)) {
        return std::nullopt;
    }
    PatchRecord patch;
    patch.Load(blocks.bankPatchData->data());
    return patch;
}

std::optional<int> EditNodeId(const Blocks& blocks) {
    if (!blocks.editClass || !blocks.editData || blocks.editData->size() < kPatchSize) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> id = DecodeNumber(*blocks.editClass);
    if (!id) {
        return std::nullopt;
    }
    // Read as the signed number it was written from; no tree node has a negative id, so such a
    // value simply matches nothing.
    return static_cast<int>(static_cast<std::int32_t>(*id));
}

Blocks MakeBankBlocks(const PatchBank& bank, std::span<const int> rows) {
    Blocks blocks;
    Block data;
    data.reserve(rows.size() * kPatchSize);
    for (const int row : AscendingUnique(rows)) {
        if (row < 0 || row >= bank.Count()) {
            continue;
        }
        const PatchRecord& record = bank.At(row);
        data.insert(data.end(), record.data.begin(), record.data.end());
    }
    if (data.empty()) {
        return blocks;
    }
    blocks.bankPatchCount = EncodeNumber(static_cast<std::uint32_t>(data.size() / kPatchSize));
    blocks.bankPatchData = std::move(data);
    blocks.bankReverb = Block(bank.reverb.begin(), bank.reverb.end());
    return blocks;
}

void InsertPatches(PatchBank& bank, int row, std::span<const PatchRecord> patches) {
    for (std::size_t j = 0; j < patches.size(); ++j) {
        bank.InsertAt(patches[j], row + static_cast<int>(j));
    }
}

int RemoveRows(PatchBank& bank, std::span<const int> rows) {
    // Each removal shifts the later rows down by one; a row named twice would take out its
    // neighbour the second time.
    const std::vector<int> ascending = AscendingUnique(rows);
    int first = -1;
    int removed = 0;
    for (const int row : ascending) {
        const int at = row - removed;
        if (row < 0 || at >= bank.Count()) {
            continue;
        }
        bank.RemoveAt(at);
        if (first < 0) {
            first = row;
        }
        ++removed;
    }
    return first;
}

std::vector<int> NodeLeaves(int sectionByte, int nodeId) {
    const int placement = PlacementOfByte(sectionByte);
    if (placement < 0) {
        return {};
    }
    const ParamSection section = PatchTreeLayout()[static_cast<std::size_t>(placement)].section;
    const int entryIndex = nodeId - SectionNodeBase(section);
    if (entryIndex < 0 || entryIndex >= static_cast<int>(SectionOutline(section).size())) {
        return {};
    }
    std::vector<int> leaves;
    CollectLeaves(placement, entryIndex, leaves);
    return leaves;
}

Blocks MakeEditBlocks(const std::uint8_t* patch, int nodeId, std::span<const int> leaves,
                      const ParamCatalogue& catalogue) {
    Block data(kPatchSize, 0);
    std::size_t at = 0;
    for (const int leaf : leaves) {
        const std::size_t size = LeafSize(catalogue, leaf);
        if (at + size > data.size()) {
            break;
        }
        if (catalogue[leaf].kind == ParamKind::Name) {
            // Plain text without the trailing blanks, as the name editor shows it; the zero
            // padding after it is what the receiving side turns back into blanks.
            std::string text = DecodeName(patch + leaf, size);
            text.erase(text.find_last_not_of(' ') + 1);
            std::copy(text.begin(), text.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            data[at] = patch[leaf];
        }
        at += size;
    }

    Blocks blocks;
    blocks.editClass = EncodeNumber(static_cast<std::uint32_t>(nodeId));
    blocks.editData = std::move(data);
    if (nodeId == kRootNodeId) {
        blocks.bankPatchCount = EncodeNumber(1);
        blocks.bankPatchData = Block(patch, patch + kPatchSize);
    }
    return blocks;
}

void ApplyEditData(std::span<const std::uint8_t> editData, std::span<const int> leaves,
                   const ParamCatalogue& catalogue, const EditTarget& target) {
    std::size_t at = 0;
    for (const int leaf : leaves) {
        const std::size_t size = LeafSize(catalogue, leaf);
        if (at + size > editData.size()) {
            break;
        }
        if (catalogue[leaf].kind == ParamKind::Name) {
            std::string text(reinterpret_cast<const char*>(editData.data() + at), size);
            std::replace(text.begin(), text.end(), '\0', ' ');
            target.setText(leaf, static_cast<int>(size), text);
        } else {
            target.setByte(leaf, editData[at]);
        }
        at += size;
    }
}

} // namespace exchange
