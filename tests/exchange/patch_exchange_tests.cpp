// The exchange formats as bytes, and the bank and tree operations on them, without any window.
#include "model/name_code.h"
#include "model/param_catalogue.h"
#include "model/patch_bank.h"
#include "model/patch_exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

namespace {

using exchange::Block;
using exchange::Blocks;

// A non-empty patch recognisable by its first and last bytes.
PatchRecord Patch(std::uint8_t marker) {
    PatchRecord record;
    record.data.fill(0x11);
    record.data[0] = marker;
    record.data[447] = marker;
    record.empty = 0;
    return record;
}

// Slot i holds Patch(i + 1), except the slots listed as empty.
PatchBank Bank(std::vector<int> emptySlots = {}, int count = kBankSlots) {
    PatchBank bank;
    bank.records.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (std::find(emptySlots.begin(), emptySlots.end(), i) == emptySlots.end()) {
            bank.At(i) = Patch(static_cast<std::uint8_t>(i + 1));
        }
    }
    return bank;
}

// The marker of each slot, 0 for an empty one.
std::vector<int> Markers(const PatchBank& bank) {
    std::vector<int> markers;
    for (const PatchRecord& record : bank.records) {
        markers.push_back(record.empty ? 0 : record.data[0]);
    }
    return markers;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> values(static_cast<std::size_t>(last - first + 1));
    std::iota(values.begin(), values.end(), first);
    return values;
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const std::vector<int>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Blocks BankBlocks(std::optional<Block> count, std::optional<Block> data) {
    Blocks blocks;
    blocks.bankPatchCount = std::move(count);
    blocks.bankPatchData = std::move(data);
    return blocks;
}

TEST(ExchangeFormatTest, NumbersAreFourBytesLittleEndian) {
    EXPECT_EQ(exchange::EncodeNumber(1), (Block{1, 0, 0, 0}));
    EXPECT_EQ(exchange::EncodeNumber(2000), (Block{0xD0, 0x07, 0, 0}));
    EXPECT_EQ(exchange::EncodeNumber(0x01020304), (Block{4, 3, 2, 1}));
    EXPECT_EQ(exchange::DecodeNumber(Block{0x40, 0x1F, 0, 0}), 8000u);
    EXPECT_EQ(exchange::DecodeNumber(Block{0xFF, 0xFF, 0xFF, 0xFF}), 0xFFFFFFFFu);
    EXPECT_EQ(exchange::DecodeNumber(Block{1, 0, 0}), std::nullopt);
    EXPECT_EQ(exchange::DecodeNumber(Block{}), std::nullopt);
}

TEST(ExchangeFormatTest, BankFormatsAreUsableOnlyWhenTheCountMatchesTheData) {
    const Block onePatch(448, 0x22);
    const Block twoPatches(896, 0x22);
    struct Case {
        const char* what;
        Blocks blocks;
        std::optional<std::uint32_t> count;
    };
    const Case cases[] = {
        {"one patch", BankBlocks(Block{1, 0, 0, 0}, onePatch), 1},
        {"two patches", BankBlocks(Block{2, 0, 0, 0}, twoPatches), 2},
        {"fewer than the data holds", BankBlocks(Block{1, 0, 0, 0}, twoPatches), 1},
        {"padding after the count and the data",
         BankBlocks(Block{2, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE}, Block(900, 0x22)), 2},
        {"data without a count", BankBlocks(std::nullopt, onePatch), std::nullopt},
        {"a count without data", BankBlocks(Block{1, 0, 0, 0}, std::nullopt), std::nullopt},
        {"count 0", BankBlocks(Block{0, 0, 0, 0}, onePatch), std::nullopt},
        {"count larger than the data", BankBlocks(Block{2, 0, 0, 0}, onePatch), std::nullopt},
        {"data one byte short", BankBlocks(Block{1, 0, 0, 0}, Block(447, 0)), std::nullopt},
        {"empty data", BankBlocks(Block{1, 0, 0, 0}, Block{}), std::nullopt},
        {"a three-byte count", BankBlocks(Block{1, 0, 0}, onePatch), std::nullopt},
        {"a count that overflows 448 n in 32 bits",
         BankBlocks(Block{0x93, 0x24, 0x49, 0x92}, onePatch), std::nullopt},
        {"the largest count", BankBlocks(Block{0xFF, 0xFF, 0xFF, 0xFF}, twoPatches), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exchange::BankPatchCount(c.blocks), c.count) << c.what;
        const std::vector<PatchRecord> patches = exchange::BankPatches(c.blocks);
        EXPECT_EQ(patches.size(), c.count.value_or(0)) << c.what;
        EXPECT_EQ(exchange::FirstBankPatch(c.blocks).has_value(), c.count.has_value()) << c.what;
    }
}

TEST(ExchangeFormatTest, PastedPatchesGetTheirEmptyMarkFromTheirBytes) {
    Block data(3 * 448, 0);
    data[448] = 5;     // patch 1 holds something
    data[2 * 448] = 1; // patch 2 sums to zero as signed bytes: empty
    data[2 * 448 + 1] = 0xFF;
    const std::vector<PatchRecord> patches =
        exchange::BankPatches(BankBlocks(Block{3, 0, 0, 0}, data));
    ASSERT_EQ(patches.size(), 3u);
    EXPECT_EQ(patches[0].empty, 1);
    EXPECT_EQ(patches[1].empty, 0);
    EXPECT_EQ(patches[1].data[0], 5);
    EXPECT_EQ(patches[2].empty, 1);
    EXPECT_EQ(patches[2].data[1], 0xFF);
}

TEST(ExchangeFormatTest, EditFormatsNeedTheNodeIdAndAllOfTheData) {
    struct Case {
        const char* what;
        std::optional<Block> cls;
        std::optional<Block> data;
        std::optional<int> nodeId;
    };
    const Case cases[] = {
        {"a partial", Block{0xD0, 0x07, 0, 0}, Block(448, 0), 2000},
        {"the root", Block{0, 0, 0, 0}, Block(448, 0), 0},
        {"padded blocks", Block{0xE9, 0x03, 0, 0, 9}, Block(460, 0), 1001},
        {"no node id", std::nullopt, Block(448, 0), std::nullopt},
        {"no data", Block{0xD0, 0x07, 0, 0}, std::nullopt, std::nullopt},
        {"a short node id", Block{0xD0, 0x07}, Block(448, 0), std::nullopt},
        {"short data", Block{0xD0, 0x07, 0, 0}, Block(447, 0), std::nullopt},
        {"a negative id matches no node", Block{0xFF, 0xFF, 0xFF, 0xFF}, Block(448, 0), -1},
    };
    for (const Case& c : cases) {
        Blocks blocks;
        blocks.editClass = c.cls;
        blocks.editData = c.data;
        EXPECT_EQ(exchange::EditNodeId(blocks), c.nodeId) << c.what;
    }
}

TEST(BankExchangeTest, CopyOfRows3And10CarriesTwoPatchesInSlotOrder) {
    const PatchBank bank = Bank();
    for (const std::vector<int>& rows : {std::vector<int>{3, 10}, std::vector<int>{10, 3}}) {
        const Blocks blocks = exchange::MakeBankBlocks(bank, rows);
        ASSERT_TRUE(blocks.bankPatchCount && blocks.bankPatchData);
        EXPECT_EQ(*blocks.bankPatchCount, (Block{2, 0, 0, 0}));
        ASSERT_EQ(blocks.bankPatchData->size(), 896u);
        EXPECT_TRUE(std::equal(bank.At(3).data.begin(), bank.At(3).data.end(),
                               blocks.bankPatchData->begin()));
        EXPECT_TRUE(std::equal(bank.At(10).data.begin(), bank.At(10).data.end(),
                               blocks.bankPatchData->begin() + 448));
        EXPECT_FALSE(blocks.editClass || blocks.editData);
    }
}

TEST(BankExchangeTest, AnEmptySlotTravelsAsItsZeroBytesAndNoRowsOfferNothing) {
    const PatchBank bank = Bank({4});
    const Blocks blocks = exchange::MakeBankBlocks(bank, std::vector<int>{4});
    ASSERT_TRUE(blocks.bankPatchData);
    EXPECT_EQ(*blocks.bankPatchData, Block(448, 0));

    const Blocks none = exchange::MakeBankBlocks(bank, {});
    EXPECT_FALSE(none.bankPatchCount || none.bankPatchData);
}

TEST(BankExchangeTest, PastingInsertsAtConsecutiveRowsUsingUpEmptySlots) {
    struct Case {
        const char* what;
        std::vector<int> emptySlots;
        int row;
        int pasted;
        std::vector<int> expected; // markers; the pasted patches are 201, 202, ...
    };
    const Case cases[] = {
        {"two at row 5, slots 0..4 empty: the bank grows to 66",
         {0, 1, 2, 3, 4},
         5,
         2,
         Concat({{0, 0, 0, 0, 0, 201, 202}, Range(6, 64)})},
        {"three at row 0 of an empty bank: nothing moves", Range(0, 63), 0, 3,
         Concat({{201, 202, 203}, std::vector<int>(61, 0)})},
        {"two at row 10 with slot 12 empty: 10 and 11 move past it",
         {12},
         10,
         2,
         Concat({Range(1, 10), {201, 202, 11, 12}, Range(14, 64)})},
    };
    for (const Case& c : cases) {
        PatchBank bank = Bank(c.emptySlots);
        std::vector<PatchRecord> patches;
        for (int j = 0; j < c.pasted; ++j) {
            patches.push_back(Patch(static_cast<std::uint8_t>(201 + j)));
        }
        exchange::InsertPatches(bank, c.row, patches);
        EXPECT_EQ(Markers(bank), c.expected) << c.what;
    }
}

TEST(BankExchangeTest, RemovingRowsShiftsTheRestDown) {
    struct Case {
        const char* what;
        int count;
        std::vector<int> rows;
        int first;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"row 20 of 64: 21..63 move to 20..62, 63 empty",
         64,
         {20},
         20,
         Concat({Range(1, 20), Range(22, 64), {0}})},
        {"rows 0 and 1 of 64", 64, {0, 1}, 0, Concat({Range(3, 64), {0, 0}})},
        {"rows given out of order and twice",
         64,
         {5, 2, 5},
         2,
         Concat({{1, 2, 4, 5}, Range(7, 64), {0, 0}})},
        {"one row of 66 shortens the bank", 66, {64}, 64, Concat({Range(1, 64), {66}})},
        {"rows past the end are left alone", 64, {70, -1}, -1, Range(1, 64)},
        {"no rows", 64, {}, -1, Range(1, 64)},
    };
    for (const Case& c : cases) {
        PatchBank bank = Bank({}, c.count);
        EXPECT_EQ(exchange::RemoveRows(bank, c.rows), c.first) << c.what;
        EXPECT_EQ(Markers(bank), c.expected) << c.what;
    }
}

TEST(BankExchangeTest, MovingRows0And1OntoRow10OfAFullBank) {
    // Taken out when the drag enters its own window, inserted again at the drop row.
    PatchBank bank = Bank();
    const Blocks dragged = exchange::MakeBankBlocks(bank, std::vector<int>{0, 1});
    EXPECT_EQ(exchange::RemoveRows(bank, std::vector<int>{0, 1}), 0);
    EXPECT_EQ(Markers(bank), Concat({Range(3, 64), {0, 0}}));
    exchange::InsertPatches(bank, 10, exchange::BankPatches(dragged));
    EXPECT_EQ(Markers(bank), Concat({Range(3, 12), {1, 2}, Range(13, 64)}));
}

TEST(EditExchangeTest, NodeLeavesFollowTheTreeOrder) {
    struct Case {
        const char* what;
        int sectionByte;
        int nodeId;
        std::vector<int> leaves;
    };
    const Case cases[] = {
        {"patch Common: the name, then 18..39 of the patch block", 384, 1,
         Concat({{384}, Range(402, 423)})},
        {"patch Chase", 390, 19, {418, 419, 420}},
        {"the Cutoff Frequency leaf of the lower partial 2", 256, 2020, {269}},
        {"upper Partial 1", 0, 2000, Range(0, 53)},
        {"lower Partial 2, named by one of its bytes", 300, 2000, Range(256, 309)},
        {"upper TVF ENV", 5, 2025, Range(18, 31)},
        {"lower tone: its own leaves, then both partials", 320, 1000,
         Concat({{320}, Range(330, 367), Range(192, 245), Range(256, 309)})},
        {"upper tone Common", 128, 1001, Concat({{128}, Range(138, 175)})},
        {"an id past the partial outline", 0, 2066, {}},
        {"a tone id in a partial", 0, 1000, {}},
        {"a byte outside the patch", 448, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exchange::NodeLeaves(c.sectionByte, c.nodeId), c.leaves) << c.what;
    }

    // The root: all 317 leaves, every one once; the patch section first.
    const std::vector<int> root = exchange::NodeLeaves(384, 0);
    EXPECT_EQ(root.size(), 317u);
    EXPECT_EQ(std::vector<int>(root.begin(), root.begin() + 24),
              Concat({{384}, Range(402, 423), {128}}));
    std::vector<int> sorted = root;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

// The 448 bytes of a patch as a paste target: what the patch document does, without the
// EditBuffer.
exchange::EditTarget BytesTarget(d50::PatchData& patch) {
    return {[&patch](int index, int value) {
                patch[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
            },
            [&patch](int index, int length, std::string_view text) {
                EncodeName(text, static_cast<std::size_t>(length),
                           patch.data() + static_cast<std::size_t>(index));
            }};
}

TEST(EditExchangeTest, APartialPastesOntoAnyOtherPartial) {
    const ParamCatalogue catalogue;
    d50::PatchData source{};
    for (std::size_t i = 0; i < kPatchSize; ++i) {
        source[i] = static_cast<std::uint8_t>(i % 100);
    }
    const Blocks blocks =
        exchange::MakeEditBlocks(source.data(), 2000, exchange::NodeLeaves(0, 2000), catalogue);
    ASSERT_TRUE(blocks.editClass && blocks.editData);
    EXPECT_EQ(*blocks.editClass, (Block{0xD0, 0x07, 0, 0}));
    ASSERT_EQ(blocks.editData->size(), 448u);
    EXPECT_TRUE(std::equal(source.begin(), source.begin() + 54, blocks.editData->begin()));
    EXPECT_TRUE(std::all_of(blocks.editData->begin() + 54, blocks.editData->end(),
                            [](std::uint8_t b) { return b == 0; }));
    EXPECT_FALSE(blocks.bankPatchCount || blocks.bankPatchData);
    EXPECT_EQ(exchange::EditNodeId(blocks), 2000);

    d50::PatchData target{};
    target.fill(0x7F);
    exchange::ApplyEditData(*blocks.editData, exchange::NodeLeaves(256, 2000), catalogue,
                            BytesTarget(target));
    // Bytes 0..53 of the upper partial 1 now sit at 256..309 (the lower partial 2); the unused
    // rest of the block and every other block are untouched.
    for (std::size_t i = 0; i < kPatchSize; ++i) {
        const std::uint8_t expected = i >= 256 && i < 310 ? source[i - 256] : 0x7F;
        EXPECT_EQ(target[i], expected) << i;
    }
}

TEST(EditExchangeTest, NamesTravelAsTextAndArriveReEncoded) {
    const ParamCatalogue catalogue;
    d50::PatchData source{};
    // "Brass-1" with codes 64 and 200 further on (damaged data), and a blank between words.
    const std::uint8_t name[18] = {2, 44, 27, 45, 45, 63, 53, 0, 64, 3, 200, 0, 0, 0, 0, 0, 0, 0};
    std::copy(std::begin(name), std::end(name), source.begin() + 384);
    source[402] = 1; // Key Mode
    source[423] = 7; // Transmit Program Change

    const Blocks blocks =
        exchange::MakeEditBlocks(source.data(), 1, exchange::NodeLeaves(384, 1), catalogue);
    ASSERT_TRUE(blocks.editData);
    const std::string text(blocks.editData->begin(), blocks.editData->begin() + 18);
    EXPECT_EQ(text, std::string("Brass-1  C", 10) + std::string(8, '\0'));
    EXPECT_EQ((*blocks.editData)[18], 1);
    EXPECT_EQ((*blocks.editData)[18 + 21], 7);

    d50::PatchData target{};
    target.fill(0x30);
    exchange::ApplyEditData(*blocks.editData, exchange::NodeLeaves(384, 1), catalogue,
                            BytesTarget(target));
    const std::array<std::uint8_t, 18> expected = {2, 44, 27, 45, 45, 63, 53, 0, 0,
                                                   3, 0,  0,  0,  0,  0,  0,  0, 0};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), target.begin() + 384));
    EXPECT_EQ(target[402], 1);
    EXPECT_EQ(target[423], 7);
    EXPECT_EQ(target[424], 0x30); // past the patch section's leaves
    EXPECT_EQ(target[128], 0x30); // the tone names are not below patch Common
}

TEST(EditExchangeTest, ARootCopyAlsoCarriesTheRawPatch) {
    const ParamCatalogue catalogue;
    d50::PatchData source{};
    for (std::size_t i = 0; i < kPatchSize; ++i) {
        source[i] = static_cast<std::uint8_t>((i * 7) % 128);
    }
    const std::vector<int> leaves = exchange::NodeLeaves(384, 0);
    const Blocks blocks = exchange::MakeEditBlocks(source.data(), 0, leaves, catalogue);
    EXPECT_EQ(exchange::EditNodeId(blocks), 0);
    EXPECT_EQ(exchange::BankPatchCount(blocks), 1u);
    ASSERT_TRUE(blocks.bankPatchData);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), blocks.bankPatchData->begin(),
                           blocks.bankPatchData->end()));
    // 40 bytes of patch section, 48 per tone, 54 per partial; zeros after.
    EXPECT_NE((*blocks.editData)[351], 0);
    EXPECT_TRUE(std::all_of(blocks.editData->begin() + 352, blocks.editData->end(),
                            [](std::uint8_t b) { return b == 0; }));
}

TEST(EditExchangeTest, EditDataShorterThanTheWalkStopsAtItsEnd) {
    const ParamCatalogue catalogue;
    std::vector<int> setBytes;
    int texts = 0;
    const exchange::EditTarget target{[&setBytes](int index, int) { setBytes.push_back(index); },
                                      [&texts](int, int, std::string_view) { ++texts; }};
    const Block fiveBytes(5, 1);
    exchange::ApplyEditData(fiveBytes, exchange::NodeLeaves(0, 2000), catalogue, target);
    EXPECT_EQ(setBytes, Range(0, 4));
    // A name field that does not fit whole is not written at all.
    exchange::ApplyEditData(Block(17, 1), exchange::NodeLeaves(384, 1), catalogue, target);
    EXPECT_EQ(texts, 0);
}

} // namespace
