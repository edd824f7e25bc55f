#include "codec/dt1_codec.h"
#include "model/factory_dump.h"
#include "model/patch_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A non-empty record recognisable by its first byte.
PatchRecord Patch(std::uint8_t marker) {
    PatchRecord record;
    record.data[0] = marker;
    record.data[447] = 1;
    record.empty = 0;
    return record;
}

// A bank whose slot i holds Patch(i + 1), except the slots listed as empty.
PatchBank BankWithEmptySlots(std::vector<int> emptySlots, int count = kBankSlots) {
    PatchBank bank;
    bank.records.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (std::find(emptySlots.begin(), emptySlots.end(), i) == emptySlots.end()) {
            bank.At(i) = Patch(static_cast<std::uint8_t>(i + 1));
        }
    }
    return bank;
}

// The markers of the slots, 0 for an empty slot.
std::vector<int> Markers(const PatchBank& bank) {
    std::vector<int> markers;
    for (const PatchRecord& record : bank.records) {
        markers.push_back(record.empty ? 0 : record.data[0]);
    }
    return markers;
}

// 1..count with the listed overrides: {slot, marker}.
std::vector<int> Expected(int count, std::vector<std::pair<int, int>> overrides) {
    std::vector<int> markers;
    for (int i = 0; i < count; ++i) {
        markers.push_back(i + 1);
    }
    for (auto [slot, marker] : overrides) {
        markers[static_cast<std::size_t>(slot)] = marker;
    }
    return markers;
}

TEST(PatchBankTest, LoadDumpFillsSixtyFourRecordsAndTheReverbPart) {
    BankImage image(dt1::kBankImageSize, 0);
    for (std::size_t slot = 0; slot < 64; ++slot) {
        if (slot == 7) {
            continue; // left all zero
        }
        image[slot * 448] = static_cast<std::uint8_t>(slot + 1);
        image[slot * 448 + 447] = 0x7F;
    }
    image[28672] = 0x11;
    image[34687] = 0x22;
    // Slot 9 sums to zero as signed bytes and so counts as empty although it is not all zero.
    image[9 * 448] = 1;
    image[9 * 448 + 447] = 0xFF;
    const std::vector<std::uint8_t> dump =
        dt1::Packetize(image.data(), image.size(), 0, dt1::kInternalMemoryAddress);
    ASSERT_EQ(dump.size(), 36048u);

    for (int before : {0, 3, 64, 65}) {
        PatchBank bank = BankWithEmptySlots({}, before);
        bank.LoadDump(dump.data());
        ASSERT_EQ(bank.Count(), 64) << before;
        for (int slot = 0; slot < 64; ++slot) {
            const bool empty = slot == 7 || slot == 9;
            EXPECT_EQ(bank.At(slot).empty, empty ? 1 : 0) << slot;
            EXPECT_TRUE(std::equal(bank.At(slot).data.begin(), bank.At(slot).data.end(),
                                   image.begin() + slot * 448))
                << slot;
        }
        EXPECT_EQ(bank.reverb.front(), 0x11);
        EXPECT_EQ(bank.reverb.back(), 0x22);
        EXPECT_EQ(bank.MakeImage(), image);
    }
}

TEST(PatchBankTest, LoadDumpVerifiesNothing) {
    // Checksums, device ID and framing do not matter: the bytes at the data positions load.
    std::vector<std::uint8_t> dump(36048, 0xF7);
    for (std::size_t k = 0; k < 136; ++k) {
        dump[k * 266 + 8] = 0x05; // first data byte of each packet
    }
    PatchBank bank;
    bank.LoadDump(dump.data());
    ASSERT_EQ(bank.Count(), 64);
    EXPECT_EQ(bank.At(0).data[0], 0x05);
    EXPECT_EQ(bank.At(0).data[1], 0xF7);
    EXPECT_EQ(bank.At(0).data[256], 0x05);
}

TEST(PatchBankTest, FactoryBankRoundTripsToTheSameDumpBytes) {
    PatchBank bank;
    bank.LoadFactory();
    ASSERT_EQ(bank.Count(), 64);
    for (int slot = 0; slot < 64; ++slot) {
        EXPECT_EQ(bank.At(slot).empty, 0) << "factory slot " << slot << " is empty";
    }

    const BankImage image = bank.MakeImage();
    ASSERT_EQ(image.size(), 34688u);
    const std::vector<std::uint8_t> dump =
        dt1::Packetize(image.data(), image.size(), 0, dt1::kInternalMemoryAddress);
    const std::span<const std::uint8_t> factory = FactoryDump();
    ASSERT_EQ(factory.size(), 36048u);
    EXPECT_TRUE(std::equal(dump.begin(), dump.end(), factory.begin(), factory.end()));
    EXPECT_TRUE(dt1::CheckStream(factory, dt1::kInternalMemoryAddress).empty());
    EXPECT_TRUE(std::all_of(factory.begin(), factory.end(),
                            [](std::uint8_t b) { return b < 0x80 || b == 0xF0 || b == 0xF7; }));
}

TEST(PatchBankTest, InitEmptyKeepsTheFactoryReverbNotZeros) {
    PatchBank factory;
    factory.LoadFactory();
    ASSERT_TRUE(std::any_of(factory.reverb.begin(), factory.reverb.end(),
                            [](std::uint8_t b) { return b != 0; }));

    PatchBank bank = BankWithEmptySlots({}, 66);
    bank.InitEmpty();
    ASSERT_EQ(bank.Count(), 64);
    for (const PatchRecord& record : bank.records) {
        EXPECT_EQ(record.empty, 1);
        EXPECT_TRUE(std::all_of(record.data.begin(), record.data.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
    EXPECT_EQ(bank.reverb, factory.reverb);
}

TEST(PatchBankTest, InsertAtUsesTheFirstEmptySlotAtOrAfterTheIndex) {
    struct Case {
        const char* what;
        std::vector<int> emptySlots;
        int count;
        int slot;
        int usedUp;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"10..12 full, 13 empty: 10..12 move to 11..13",
         {13, 20},
         64,
         10,
         13,
         Expected(64, {{10, 99}, {11, 11}, {12, 12}, {13, 13}, {20, 0}})},
        {"slot 10 empty: replaced, nothing moves",
         {10, 13},
         64,
         10,
         10,
         Expected(64, {{10, 99}, {13, 0}})},
        {"an empty slot before the index is not used",
         {5},
         64,
         62,
         64,
         Expected(65, {{5, 0}, {62, 99}, {63, 63}, {64, 64}})},
        {"no empty slot: the bank grows to 65",
         {},
         64,
         0,
         64,
         [] {
             std::vector<int> e{99};
             for (int i = 1; i <= 64; ++i) {
                 e.push_back(i);
             }
             return e;
         }()},
        {"at the end of a full bank: appended", {}, 64, 64, 64, Expected(65, {{64, 99}})},
    };
    for (const Case& c : cases) {
        PatchBank bank = BankWithEmptySlots(c.emptySlots, c.count);
        EXPECT_EQ(bank.InsertAt(Patch(99), c.slot), c.usedUp) << c.what;
        EXPECT_EQ(Markers(bank), c.expected) << c.what;
    }
}

TEST(PatchBankTest, TheSlotGrownPast63IsLeftOutOfTheImage) {
    PatchBank bank = BankWithEmptySlots({});
    bank.reverb.fill(0x33);
    bank.InsertAt(Patch(99), 0);
    ASSERT_EQ(bank.Count(), 65);
    EXPECT_EQ(bank.At(64).data[0], 64); // formerly slot 63

    const BankImage image = bank.MakeImage();
    ASSERT_EQ(image.size(), 34688u);
    EXPECT_EQ(image[0], 99);
    EXPECT_EQ(image[63 * 448], 63); // formerly slot 62
    EXPECT_EQ(image[28672], 0x33);  // the reverb follows slot 63 directly
    EXPECT_EQ(image[34687], 0x33);
}

TEST(PatchBankTest, InsertedRecordKeepsItsOwnEmptyFlag) {
    PatchBank bank = BankWithEmptySlots({12});
    const PatchRecord blank; // all zero, empty
    EXPECT_EQ(bank.InsertAt(blank, 10), 12);
    EXPECT_EQ(Markers(bank), Expected(64, {{10, 0}, {11, 11}, {12, 12}}));
    EXPECT_EQ(bank.At(10).empty, 1);

    // A non-empty flag travels along too, whatever the bytes say.
    PatchRecord flagged;
    flagged.empty = 0;
    bank.InsertAt(flagged, 10);
    EXPECT_EQ(bank.At(10).empty, 0);
}

TEST(PatchBankTest, InsertingARecordOfTheSameBankCopiesItFirst) {
    // The bank grows (its storage moves) and slot 63 travels to 64 while the record is read.
    PatchBank bank = BankWithEmptySlots({});
    bank.InsertAt(bank.At(63), 0);
    EXPECT_EQ(Markers(bank).front(), 64);
    EXPECT_EQ(bank.At(64).data[0], 64);

    PatchBank withRoom = BankWithEmptySlots({20});
    withRoom.InsertAt(withRoom.At(10), 10);
    EXPECT_EQ(Markers(withRoom), Expected(64, {{10, 11},
                                               {11, 11},
                                               {12, 12},
                                               {13, 13},
                                               {14, 14},
                                               {15, 15},
                                               {16, 16},
                                               {17, 17},
                                               {18, 18},
                                               {19, 19},
                                               {20, 20}}));
}

TEST(PatchBankTest, PastingARunPushesOnlyAsFarAsTheNextEmptySlots) {
    PatchBank bank = BankWithEmptySlots({3, 6});
    for (int j = 0; j < 3; ++j) {
        bank.InsertAt(Patch(static_cast<std::uint8_t>(101 + j)), 2 + j);
    }
    // 101 uses up the empty slot 3, 102 pushes 3, 5, 6 into the empty slot 6, and 103 finds no
    // empty slot left at or after 4, so the bank grows by one.
    std::vector<int> expected = {1, 2, 101, 102, 103, 3, 5, 6};
    for (int i = 8; i <= 64; ++i) {
        expected.push_back(i);
    }
    EXPECT_EQ(Markers(bank), expected);
}

TEST(PatchBankTest, RemoveAtShiftsDownAndClearsOrShortens) {
    struct Case {
        const char* what;
        int count;
        int slot;
        std::vector<int> expected;
    };
    auto shifted = [](int count, int slot, int fill) {
        std::vector<int> e;
        for (int i = 1; i <= count; ++i) {
            if (i != slot + 1) {
                e.push_back(i);
            }
        }
        if (fill >= 0) {
            e.push_back(fill);
        }
        return e;
    };
    const Case cases[] = {
        {"slot 0 of 64: 1..63 move down, an empty slot at 63", 64, 0, shifted(64, 0, 0)},
        {"slot 63 of 64: cleared in place", 64, 63, shifted(64, 63, 0)},
        {"slot 0 of 65: 64 left", 65, 0, shifted(65, 0, -1)},
        {"slot 64 of 65: 64 left", 65, 64, shifted(65, 64, -1)},
        {"slot 30 of 65: 64 left", 65, 30, shifted(65, 30, -1)},
        {"an index past the end removes nothing", 64, 64, Expected(64, {})},
        {"a negative index removes nothing", 64, -1, Expected(64, {})},
    };
    for (const Case& c : cases) {
        PatchBank bank = BankWithEmptySlots({}, c.count);
        bank.RemoveAt(c.slot);
        EXPECT_EQ(Markers(bank), c.expected) << c.what;
    }
}

TEST(PatchBankTest, RemovedSlotAtTheEndIsAllZero) {
    PatchBank bank = BankWithEmptySlots({});
    bank.RemoveAt(5);
    const PatchRecord& last = bank.At(63);
    EXPECT_EQ(last.empty, 1);
    EXPECT_TRUE(
        std::all_of(last.data.begin(), last.data.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(FactoryDumpTest, InstallTakesOnlyAWholeBulkDump) {
    const std::span<const std::uint8_t> builtIn = BuiltInFactoryDump();
    ASSERT_EQ(builtIn.size(), 36048u);
    ASSERT_EQ(FactoryDump().data(), builtIn.data());

    for (std::size_t size : {0u, 1u, 36047u, 36049u, 34688u}) {
        EXPECT_FALSE(InstallFactoryDump(std::vector<std::uint8_t>(size, 0x01))) << size;
        EXPECT_EQ(FactoryDump().data(), builtIn.data()) << size;
    }

    std::vector<std::uint8_t> replacement(builtIn.begin(), builtIn.end());
    replacement[8] = 0x42; // first data byte: slot 0, byte 0
    ASSERT_TRUE(InstallFactoryDump(replacement));
    PatchBank bank;
    bank.LoadFactory();
    EXPECT_EQ(bank.At(0).data[0], 0x42);
    EXPECT_EQ(BuiltInFactoryDump().data(), builtIn.data());

    // Put the built-in bytes back for the other tests of this program.
    ASSERT_TRUE(InstallFactoryDump(std::vector<std::uint8_t>(builtIn.begin(), builtIn.end())));
}

} // namespace

TEST(PatchBankTest, OnlyTheBuiltInReverbPartIsThePlaceholder) {
    PatchBank factory;
    factory.LoadFactory();
    EXPECT_TRUE(IsPlaceholderReverb(factory.reverb));
    PatchBank recorded = factory;
    recorded.reverb[100] ^= 1; // one nibble differs: a real D50's reverb data
    EXPECT_FALSE(IsPlaceholderReverb(recorded.reverb));
}
