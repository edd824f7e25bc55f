// The generator of the built-in bank refuses table rows that would not make a valid patch, and
// says which patch and parameter is wrong.

#include "tools/factory_bank/patch_builder.h"
#include "tools/factory_bank/patch_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using ::testing::HasSubstr;

namespace {

// One bad write and the error it must cause. The write is a function so that each case can call a
// different method of PatchWriter.
struct WriterCase {
    const char* what;
    std::function<void(PatchWriter&)> write;
    const char* message; // a part of the error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WriterCase. It makes a failing case show its description instead of raw bytes.
void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.what;
}

class PatchWriterRefusal : public ::testing::TestWithParam<WriterCase> {};

// Built on the first call and then shared, so the reference handed to each writer stays valid for
// the whole run.
const ParamCatalogue& Catalogue() {
    static const ParamCatalogue catalogue;
    return catalogue;
}

} // namespace

// Writes values as a user reads them, then checks the raw bytes. Numbers and notes lose the low
// end of their range: -50 becomes 0, structure 7 becomes 6, and C4, three octaves above C1,
// becomes 36. Choices become their position in the list.
TEST(PatchWriter, StoresShownValuesAsTheD50StoresThem) {
    PatchWriter w(Catalogue(), "Test");
    w.Number(1, -50);       // Fine
    w.Number(13, 100);      // Cutoff Frequency
    w.Note(0, "C4");        // Coarse, C1 = stored 0
    w.Note(384 + 19, "C2"); // Split Point, C2 = stored 0
    w.Choice(7, "Loop24");  // Wave No.
    w.Choice(384 + 30, "Small Hall");
    w.Number(128 + 10, 7); // Structure No.
    w.Number(38, -12);     // TVA Bias Level
    w.Name(384, "Ab-1");
    const auto& b = w.Bytes();
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[13], 100);
    EXPECT_EQ(b[0], 36);
    EXPECT_EQ(b[384 + 19], 0);
    EXPECT_EQ(b[7], 99);
    EXPECT_EQ(b[384 + 30], 0);
    EXPECT_EQ(b[128 + 10], 6);
    EXPECT_EQ(b[38], 0);
    // Capitals count from 1 and small letters follow the 26 capitals, so A is 1 and b is 28. The
    // fifth byte shows that the place after the text holds 0.
    EXPECT_THAT(std::vector<int>(b.begin() + 384, b.begin() + 389),
                ::testing::ElementsAre(1, 28, 63, 53, 0));
}

// Only a FactoryBankError passes: a write that returns reaches FAIL, and another exception type
// escapes the catch and fails the test. The patch name given to the constructor must begin the
// location in the message.
TEST_P(PatchWriterRefusal, NamesThePatchAndTheParameter) {
    PatchWriter w(Catalogue(), "Broken Pad");
    try {
        GetParam().write(w);
        FAIL() << "no error";
    } catch (const FactoryBankError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Broken Pad: "));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
    }
}

// The range cases sit one step past a limit: 101 over 100, -51 under -50, C#7 a semitone above C7,
// 11 characters for 10. The offsets also test the path in the message, as each partial or common
// block takes 64 bytes: 64 is upper partial 2, 256 lower partial 2. Byte 54 is refused even for 0,
// since no row describes it.
INSTANTIATE_TEST_SUITE_P(
    FactoryBank, PatchWriterRefusal,
    ::testing::Values(WriterCase{"cutoff too high", [](PatchWriter& w) { w.Number(13, 101); },
                                 "/P/U/Partial 1/TVF/Cutoff Frequency: 101 outside 0..100"},
                      WriterCase{"fine too low", [](PatchWriter& w) { w.Number(256 + 1, -51); },
                                 "/P/L/Partial 2/WG/Pitch/Fine: -51 outside -50..50"},
                      WriterCase{"coarse above C7", [](PatchWriter& w) { w.Note(64, "C#7"); },
                                 "/P/U/Partial 2/WG/Pitch/Coarse: note C#7 outside C1..C7"},
                      WriterCase{"no such wave", [](PatchWriter& w) { w.Choice(7, "Piano"); },
                                 "\"Piano\" is not one of its choices"},
                      WriterCase{"number into a choice row", [](PatchWriter& w) { w.Number(7, 3); },
                                 "Wave No.: written as the wrong kind of value"},
                      WriterCase{"undescribed byte", [](PatchWriter& w) { w.Number(54, 0); },
                                 "byte 54: written as the wrong kind of value"},
                      WriterCase{"name the D50 cannot show",
                                 [](PatchWriter& w) { w.Name(384, "Hello!"); },
                                 "has characters the D50 cannot show"},
                      WriterCase{"tone name too long",
                                 [](PatchWriter& w) { w.Name(128, "Eleven Char"); },
                                 "/P/U/Common/Name: \"Eleven Char\" is longer than 10"}));

namespace {

// The baseline that the refusal tests break in one field at a time, so it must itself stay valid.
// Both tones are the same, with structure 3 pairing a PCM wave on partial 1 with a synth wave on
// partial 2.
FactoryPatch ValidPatch() {
    const FactoryTone tone{"Tone",         3, {"Violins", 0, 0}, {"Saw", 0, 5}, 50, 60, 2,
                           Shape::Strings, 2};
    return {"Valid", "Dual", "C4", "Large Hall", 40, 50, tone, tone};
}

} // namespace

// The offsets read the upper tone, in bytes 0 to 191, and the patch common block from 384. Names
// and numbers from the row arrive as stored indexes, so structure 3 reads back as 2.
TEST(BuildPatch, ExpandsAValidRow) {
    const auto bytes = BuildPatch(ValidPatch(), Catalogue());
    EXPECT_EQ(bytes[7], 45);       // Violins
    EXPECT_EQ(bytes[64 + 6], 1);   // Sawtooth
    EXPECT_EQ(bytes[128 + 10], 2); // structure 3
    EXPECT_EQ(bytes[384 + 18], 1); // Dual
    EXPECT_EQ(bytes[384 + 30], 2); // Large Hall
    EXPECT_EQ(bytes[54], 0);       // undescribed
}

TEST(BuildPatch, RefusesAWaveTheStructureCannotPlay) {
    FactoryPatch patch = ValidPatch();
    patch.lower.partial1 = {"Saw", 0, 0}; // structure 3 plays a PCM wave on partial 1
    EXPECT_THROW(BuildPatch(patch, Catalogue()), FactoryBankError);
    // Starts again from the valid row; otherwise the broken lower tone would still throw and hide
    // whether the upper one is checked.
    patch = ValidPatch();
    patch.upper.partial2 = {"Violins", 0, 0}; // and a synth partial on partial 2
    EXPECT_THROW(BuildPatch(patch, Catalogue()), FactoryBankError);
}

// The same limit that PatchesUseOnlyTheBuiltInReverbTypes checks on the finished bank, here
// enforced while a patch is being built.
TEST(BuildPatch, RefusesTheUserReverbTypes) {
    FactoryPatch patch = ValidPatch();
    patch.reverb = "Bright Hall"; // type 17
    EXPECT_THROW(BuildPatch(patch, Catalogue()), FactoryBankError);
}
