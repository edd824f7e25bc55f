// The built-in bank as the program ships it: a well-formed bulk dump of 64 named patches whose
// every value is one the D50 and the editors accept.

#include "codec/dt1_codec.h"
#include "model/factory_dump.h"
#include "model/param_catalogue.h"
#include "model/patch_bank.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Gives the decoded bank image, framing removed, that the value checks below index: 64 patches of
// kPatchSize bytes from offset 0, then the reverb part from kReverbOffset.
BankImage BuiltInImage() {
    const auto dump = BuiltInFactoryDump();
    BankImage image(dt1::kBankImageSize);
    dt1::ParseDump(dump.data(), dump.size(), image.data());
    return image;
}

// Cuts trailing spaces only; leading ones stay. A text of nothing but spaces has no last non-space
// character, so it comes back empty, which is how the tests detect an unnamed patch or tone.
std::string Trimmed(const std::string& text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

} // namespace

TEST(BuiltInFactoryBank, IsAWellFormedBulkDumpWithDeviceIdZero) {
    const auto dump = BuiltInFactoryDump();
    // 135 packets of 266 bytes (256 data, 10 framing) and a last one of 138 (128 data): 35910 +
    // 138 = 36048. It is an ASSERT because the fixed offsets below would otherwise read past a
    // shorter dump.
    ASSERT_EQ(dump.size(), 36048u);
    EXPECT_THAT(dt1::CheckStream(dump, 0x8000), ::testing::IsEmpty());
    EXPECT_EQ(dump[2], 0x00);
    // The last packet's address, seven bits to a byte: 0x8000 + 135 * 256 = 0x10700, which splits
    // into 04-0E-00.
    EXPECT_EQ(dump[266 * 135 + 5], 0x04);
    EXPECT_EQ(dump[266 * 135 + 6], 0x0E);
    EXPECT_EQ(dump[266 * 135 + 7], 0x00);
}

TEST(BuiltInFactoryBank, HoldsSixtyFourNamedPatchesWithDistinctNames) {
    PatchBank bank;
    bank.LoadDump(BuiltInFactoryDump().data());
    ASSERT_EQ(bank.Count(), 64);
    // A set drops repeats, so its size reaches 64 only when no two trimmed names are equal.
    std::set<std::string> names;
    for (int slot = 0; slot < 64; ++slot) {
        const PatchRecord& record = bank.At(slot);
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(record.empty, 0);
        EXPECT_NE(Trimmed(record.PatchName()), "");
        EXPECT_NE(Trimmed(record.UpperToneName()), "");
        EXPECT_NE(Trimmed(record.LowerToneName()), "");
        names.insert(Trimmed(record.PatchName()));
    }
    EXPECT_EQ(names.size(), 64u);
    EXPECT_EQ(Trimmed(bank.At(0).PatchName()), "Glass Horizon");
    EXPECT_EQ(Trimmed(bank.At(63).PatchName()), "Echo Voices");
}

TEST(BuiltInFactoryBank, EveryByteIsWithinItsCatalogueRow) {
    const BankImage image = BuiltInImage();
    const ParamCatalogue catalogue;
    // The bytes a Name row covers beside its first: they hold name codes, not zeros.
    std::set<std::size_t> nameTails;
    for (int index = 0; index < ParamCatalogue::kRows; ++index) {
        if (catalogue[index].kind == ParamKind::Name) {
            // For a Name row, high serves as the length: a row at index 10 with high 4 adds 11, 12
            // and 13. Index 10 itself is checked under its own kind.
            for (int i = 1; i < catalogue[index].high; ++i) {
                nameTails.insert(static_cast<std::size_t>(index + i));
            }
        }
    }

    for (std::size_t slot = 0; slot < 64; ++slot) {
        const std::uint8_t* patch = image.data() + slot * kPatchSize;
        for (int index = 0; index < ParamCatalogue::kRows; ++index) {
            const ParamDescriptor& row = catalogue[index];
            const int stored = patch[index];
            SCOPED_TRACE("slot " + std::to_string(slot) + " byte " + std::to_string(index));
            switch (row.kind) {
            case ParamKind::Number:
            case ParamKind::Note:
                // The stored byte counts up from low, so a row from -50 to 50 takes 0 to 100. The
                // byte is unsigned and needs no lower check.
                EXPECT_LE(stored, row.high - row.low);
                break;
            case ParamKind::Choice:
                EXPECT_LT(stored, row.ChoiceCount());
                break;
            case ParamKind::BiasPoint:
                EXPECT_LE(stored, 127);
                break;
            case ParamKind::Name:
                EXPECT_LE(stored, 63);
                break;
            case ParamKind::None:
                // Both name tails and unused bytes have the kind None; the set built above tells
                // them apart.
                if (nameTails.count(static_cast<std::size_t>(index)) != 0) {
                    EXPECT_LE(stored, 63);
                } else {
                    EXPECT_EQ(stored, 0);
                }
                break;
            }
        }
    }
}

TEST(BuiltInFactoryBank, PatchesUseOnlyTheBuiltInReverbTypes) {
    // Types 17..32 are defined by whatever reverb part the instrument holds.
    const BankImage image = BuiltInImage();
    for (std::size_t slot = 0; slot < 64; ++slot) {
        // The byte counts from 0 while the types count from 1: type 16 is stored as 15, type 17 as
        // 16.
        EXPECT_LT(image[slot * kPatchSize + 384 + 30], 16) << "slot " << slot;
    }
}

TEST(BuiltInFactoryBank, ReverbPartHoldsNibblesOnly) {
    const BankImage image = BuiltInImage();
    // What is left after the patches: 34688 - 64 * 448 = 6016.
    ASSERT_EQ(image.size() - kReverbOffset, 6016u);
    for (std::size_t i = kReverbOffset; i < image.size(); ++i) {
        ASSERT_LE(image[i], 0x0F) << "reverb byte " << i - kReverbOffset;
    }
    // Not a block of zeros: a new bank takes its reverb part from here.
    EXPECT_GT(std::count_if(image.begin() + kReverbOffset, image.end(),
                            [](std::uint8_t b) { return b != 0; }),
              3000);
}
