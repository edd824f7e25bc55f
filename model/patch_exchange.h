#pragma once
// The exchange formats that carry patches between bank windows, patch windows and other
// programs, over the clipboard and in drags, and the bank and tree operations built on them.
// Standard C++ only: the Qt side (exchange/) only moves these blocks in and out of a
// QMimeData under the format names.
//
//   "Vexal_bank_patch_count"  4 bytes        n >= 1, 32-bit little-endian
//   "Vexal_bank_patch_data"   448 n bytes    n patches back to back, ascending slot order
//   "Vexal_edit_cls"          4 bytes        node id of the copied tree node, little-endian
//   "Vexal_edit_data"         448 bytes      the leaves below that node in tree order: one byte
//                                            per leaf, a name leaf as its plain text padded with
//                                            zero bytes to its field length; zero after the last
//   "Vexal_bank_reverb"       6016 or 0 bytes the reverb part of the bank the patches come from,
//                                            so the bank they land in can tell which of them play
//                                            another program of a type 17-32 there; no bytes
//                                            where their source keeps no reverb part (the
//                                            library). Older copies and other programs offer
//                                            only the four formats before it.
//
// Reading is strict about what is missing or short and lenient about what is long: a block
// shorter than its format, a count of 0 or a count the data does not hold is refused as a whole
// (nothing is pasted), while bytes past the stated size are ignored, because a clipboard block
// from another program may come back rounded up to its allocator's granularity.

#include "model/param_catalogue.h"
#include "model/patch_bank.h"
#include "model/patch_record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace exchange {

inline constexpr std::string_view kBankPatchCountFormat = "Vexal_bank_patch_count";
inline constexpr std::string_view kBankPatchDataFormat = "Vexal_bank_patch_data";
inline constexpr std::string_view kEditClassFormat = "Vexal_edit_cls";
inline constexpr std::string_view kEditDataFormat = "Vexal_edit_data";
inline constexpr std::string_view kBankReverbFormat = "Vexal_bank_reverb";

inline constexpr std::size_t kNumberSize = 4;
inline constexpr int kRootNodeId = 0;

using Block = std::vector<std::uint8_t>;

// What one data object offers in the formats; a format it does not offer is empty.
struct Blocks {
    std::optional<Block> bankPatchCount;
    std::optional<Block> bankPatchData;
    std::optional<Block> editClass;
    std::optional<Block> editData;
    std::optional<Block> bankReverb;
};

Block EncodeNumber(std::uint32_t value);
// The first four bytes, little-endian; nothing for a shorter block.
std::optional<std::uint32_t> DecodeNumber(std::span<const std::uint8_t> block);

// n when the bank formats are usable: both offered, n >= 1 and the data holding n patches.
// Data without a count counts as nothing offered.
std::optional<std::uint32_t> BankPatchCount(const Blocks& blocks);
// The patches of usable bank formats, each loaded so that its empty mark follows its bytes;
// none otherwise.
std::vector<PatchRecord> BankPatches(const Blocks& blocks);
// The first patch only (a drop on a patch window takes the first of several); none when the
// bank formats are not usable.
std::optional<PatchRecord> FirstBankPatch(const Blocks& blocks);

// The node id when the edit formats are usable: both offered, neither short.
std::optional<int> EditNodeId(const Blocks& blocks);

// Bank side. Rows are slot indexes in any order; patches travel in ascending slot order.

// The bank formats for the rows, with their bytes as they stand (an empty slot travels as its
// zero bytes), and the bank's reverb part; no blocks for no rows.
Blocks MakeBankBlocks(const PatchBank& bank, std::span<const int> rows);
// Inserts the patches at row, row + 1, ...; each uses up the first empty slot at or after its
// own row or grows the bank.
void InsertPatches(PatchBank& bank, int row, std::span<const PatchRecord> patches);
// Takes the rows out, the later ones shifted by the removals before them; returns the first
// row removed, or -1 when there was none. Rows outside the bank are left alone.
int RemoveRows(PatchBank& bank, std::span<const int> rows);

// Patch side.

// The byte indexes of the leaves below a node of the patch tree, in tree order (depth first,
// children in display order, a tone's partials after its own groups). The node is named by
// its id and any byte its section shows (node ids repeat in every tone and partial). Empty for
// an id the section does not have.
std::vector<int> NodeLeaves(int sectionByte, int nodeId);

// The edit formats of a node for the 448 patch bytes; a copy of the root (node 0) also carries
// the whole patch in the bank formats, n = 1.
Blocks MakeEditBlocks(const std::uint8_t* patch, int nodeId, std::span<const int> leaves,
                      const ParamCatalogue& catalogue);

// Where a paste of edit data goes: one stored byte, or one name field as text of exactly its
// length.
struct EditTarget {
    std::function<void(int index, int value)> setByte;
    std::function<void(int index, int length, std::string_view text)> setText;
};
// Walks the leaves as MakeEditBlocks did and hands each value to target: an ordinary leaf its
// byte, a name leaf its field's bytes with zero bytes turned into blanks. editData must hold
// kPatchSize bytes (EditNodeId has checked that); leaves past its end are left alone.
void ApplyEditData(std::span<const std::uint8_t> editData, std::span<const int> leaves,
                   const ParamCatalogue& catalogue, const EditTarget& target);

} // namespace exchange
