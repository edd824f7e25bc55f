// Reverb types 17-32 as the bank they play in makes them sound: which names hold, and which
// patches sound different once they move to a bank with other programs.

#include "codec/dt1_codec.h"
#include "model/bank_reverb.h"
#include "model/factory_dump.h"
#include "model/param_catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Reverb = std::array<std::uint8_t, kReverbSize>;

constexpr int kReverbRow = static_cast<int>(kPatchCommon) + 30;

// A reverb part whose sixteen programs are each filled with fill + their number.
Reverb Programs(std::uint8_t fill) {
    Reverb reverb{};
    for (std::size_t i = 0; i < kReverbSize; ++i) {
        reverb[i] = static_cast<std::uint8_t>((fill + i / kReverbProgramSize) & 0x0F);
    }
    return reverb;
}

// reverb with the program of 1-based type changed.
Reverb WithOwnProgram(Reverb reverb, int type) {
    reverb[static_cast<std::size_t>(type - 17) * kReverbProgramSize + 5] ^= 0x01;
    return reverb;
}

PatchRecord PatchWithReverb(int type) {
    PatchRecord record;
    record.data[kPatchCommon] = 1; // a name, so the patch is not empty
    record.data[kPatchCommon + 30] = static_cast<std::uint8_t>(type - 1);
    record.empty = false;
    return record;
}

std::string ReverbLabel(const std::optional<ReverbNames>& names, int type) {
    ParamCatalogue catalogue;
    catalogue.SetReverbNames(names);
    return catalogue.FormatLabel(kReverbRow, PatchWithReverb(type).data.data());
}

TEST(BankReverbTest, AFactoryNameShowsOnlyWhereTheBankCarriesTheRecordedFactoryProgram) {
    const Reverb factory = Programs(3);
    const Reverb placeholder = Programs(9);
    const ReverbNames sameAsFactory(factory, factory, placeholder);
    const ReverbNames own17(WithOwnProgram(factory, 17), factory, placeholder);
    // The factory reference is the placeholder for type 18 only: its name is known nowhere.
    const Reverb halfRecorded = WithOwnProgram(placeholder, 17);
    const ReverbNames onPlaceholder(halfRecorded, halfRecorded, placeholder);
    const struct {
        const std::optional<ReverbNames> names;
        int type;
        const char* label;
    } cases[] = {
        {std::nullopt, 17, "Reverb Type [Bright Hall]"},
        {sameAsFactory, 17, "Reverb Type [Bright Hall]"},
        {sameAsFactory, 32, "Reverb Type [Space]"},
        {own17, 17, "Reverb Type [17: this bank's own reverb]"},
        {own17, 18, "Reverb Type [Large Cave]"},
        {own17, 16, "Reverb Type [Long Gate (480ms)]"}, // the instrument's own types
        {onPlaceholder, 17, "Reverb Type [Bright Hall]"},
        {onPlaceholder, 18, "Reverb Type [18: this bank's own reverb]"},
        {onPlaceholder, 1, "Reverb Type [Small Hall]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReverbLabel(c.names, c.type), c.label) << c.type;
    }
}

TEST(BankReverbTest, WithTheBuiltInPlaceholderNoBankTypeIsNamed) {
    // The built-in bank's programs stand in for the factory's and are no reverb the D50 has.
    std::vector<std::uint8_t> image(dt1::kBankImageSize);
    dt1::ParseDump(BuiltInFactoryDump().data(), dt1::kBankDumpSize, image.data());
    Reverb builtIn{};
    std::copy_n(image.begin() + kReverbOffset, kReverbSize, builtIn.begin());
    ASSERT_TRUE(IsPlaceholderReverb(builtIn));
    for (const auto& names : {ReverbNamesOf(builtIn), ReverbNamesOutsideAnyBank()}) {
        EXPECT_EQ(ReverbLabel(names, 17), "Reverb Type [17: this bank's own reverb]");
        EXPECT_EQ(ReverbLabel(names, 30), "Reverb Type [30: this bank's own reverb]");
        EXPECT_EQ(ReverbLabel(names, 16), "Reverb Type [Long Gate (480ms)]");
    }
}

TEST(BankReverbTest, OnlyPatchesOfAProgramThatDiffersAreWarnedAbout) {
    const Reverb from = Programs(3);
    const Reverb to = WithOwnProgram(WithOwnProgram(from, 17), 20);
    PatchRecord empty = PatchWithReverb(17);
    empty.empty = true;
    const std::vector<std::pair<int, PatchRecord>> moved = {
        {1, PatchWithReverb(17)},  // differs
        {2, PatchWithReverb(18)},  // same program in both
        {3, PatchWithReverb(16)},  // the instrument's own
        {4, empty},                // no patch
        {5, PatchWithReverb(20)},  // differs
        {6, PatchWithReverb(120)}, // damaged: no reverb type at all
    };
    const std::vector<ReverbMove> changes = ReverbChangesOnMove(from, to, moved);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(ReverbMoveWarning(changes, "here"),
              "Patches 12 16 use reverb types 17 20, whose programs are not the same in both "
              "banks: they will sound different here.");
    EXPECT_EQ(ReverbMoveWarning({changes[0]}, "in OUT.d50"),
              "Patch 12 uses reverb type 17, whose program is not the same in both banks: it "
              "will sound different in OUT.d50.");
    EXPECT_EQ(ReverbMoveWarning(ReverbChangesOnMove(from, from, moved), "here"), "");

    // From where no reverb part is kept, every patch of a type 17-32 plays the receiving bank's.
    EXPECT_EQ(ReverbWarningOnMove({std::nullopt, "the library does not keep"}, to, moved, "here"),
              "Patches 12 13 16 use reverb types 17 18 20, whose programs the library does not "
              "keep: they will play the programs of those types here.");
    EXPECT_EQ(ReverbWarningOnMove({from, {}}, to, moved, "here"),
              ReverbMoveWarning(changes, "here"));
}

} // namespace
