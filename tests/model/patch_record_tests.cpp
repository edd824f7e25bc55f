#include "model/name_code.h"
#include "model/patch_record.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

struct EmptinessCase {
    const char* what;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes; // index, value; all others 0
    int empty;
};

TEST(PatchRecordTest, EmptyFlagFollowsTheSignedSumOfTheBytes) {
    const EmptinessCase cases[] = {
        {"all zero", {}, 1},
        {"one byte 1 at the start", {{0, 1}}, 0},
        {"one byte 127 at the end", {{447, 127}}, 0},
        {"a single name byte", {{384, 5}}, 0},
        {"1 and 0xFF cancel out", {{3, 1}, {200, 0xFF}}, 1},
        {"0x80 alone reads -128", {{10, 0x80}}, 0},
        {"127 and 0x81 cancel out", {{0, 127}, {1, 0x81}}, 1},
    };
    for (const EmptinessCase& c : cases) {
        d50::PatchData bytes{};
        for (auto [index, value] : c.bytes) {
            bytes[index] = value;
        }
        PatchRecord record;
        record.empty = 1 - c.empty; // Load must overwrite whatever was there
        record.Load(bytes.data());
        EXPECT_EQ(record.empty, c.empty) << c.what;
        EXPECT_EQ(record.data, bytes) << c.what;
        EXPECT_EQ(IsEmptyPatch(bytes.data()), c.empty == 1) << c.what;
    }
}

TEST(PatchRecordTest, ClearZeroesEveryByteAndMarksEmpty) {
    PatchRecord record;
    record.data.fill(0x55);
    record.empty = 0;
    record.Clear();
    EXPECT_EQ(record.empty, 1);
    EXPECT_EQ(record.data, (d50::PatchData{}));
}

TEST(PatchRecordTest, NamesAreDecodedAtTheirOffsetsAndKeepTheirFullLength) {
    PatchRecord record;
    EXPECT_EQ(record.PatchName(), std::string(18, ' '));
    EXPECT_EQ(record.UpperToneName(), std::string(10, ' '));
    EXPECT_EQ(record.LowerToneName(), std::string(10, ' '));

    EncodeName("Fantasia", 18, record.data.data() + 384);
    EncodeName("Soft Pad", 10, record.data.data() + 128);
    EncodeName("Bell-2", 10, record.data.data() + 320);
    record.data[401] = 1; // last byte of the patch name field
    record.data[402] = 2; // first byte after it belongs to the key mode
    EXPECT_EQ(record.PatchName(), "Fantasia         A");
    EXPECT_EQ(record.UpperToneName(), "Soft Pad  ");
    EXPECT_EQ(record.LowerToneName(), "Bell-2    ");
}

TEST(NameCodeTest, DecodesEveryCodeToItsCharacter) {
    struct Case {
        std::uint8_t code;
        char character;
    };
    const Case cases[] = {
        {0, ' '},  {1, 'A'},  {26, 'Z'}, {27, 'a'},  {52, 'z'},  {53, '1'},  {61, '9'},
        {62, '0'}, {63, '-'}, {64, ' '}, {100, ' '}, {127, ' '}, {128, ' '}, {255, ' '},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeName(&c.code, 1), std::string(1, c.character)) << int{c.code};
    }
}

TEST(NameCodeTest, CodesAbove63DecodeToSpacesWithoutEndingTheText) {
    const std::uint8_t codes[] = {8, 64, 9, 200, 255, 0, 127, 128, 1};
    EXPECT_EQ(DecodeName(codes, std::size(codes)), "H I     A");
}

TEST(NameCodeTest, EncodesIntoAFieldOfExactlyTheGivenLength) {
    struct Case {
        std::string text;
        std::size_t length;
        std::vector<std::uint8_t> codes;
    };
    const Case cases[] = {
        {"Brass-1", 10, {2, 44, 27, 45, 45, 63, 53, 0, 0, 0}},
        {"Hello!", 8, {8, 31, 38, 38, 41, 0, 0, 0}},
        {"", 3, {0, 0, 0}},
        {"Zz09", 4, {26, 52, 62, 61}},
        {"ABCDEFGHIJKL", 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, // longer text is cut
        {std::string("a\0b", 3), 3, {27, 0, 28}},              // NUL is a character like any
        {"\t\n_.\x7F", 5, {0, 0, 0, 0, 0}},
        {"\xC3\xA9x", 3, {0, 0, 50}}, // bytes 0x80..0xFF become blanks
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out(c.length + 1, 0xEE); // guard byte after the field
        EncodeName(c.text, c.length, out.data());
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end() - 1), c.codes) << c.text;
        EXPECT_EQ(out.back(), 0xEE) << c.text << ": wrote past the field";
    }
}

TEST(NameCodeTest, HelloWithPunctuationDecodesWithASpaceInItsPlace) {
    std::uint8_t field[10];
    EncodeName("Hello!", 10, field);
    EXPECT_EQ(DecodeName(field, 10), "Hello     ");
}

TEST(NameCodeTest, DecodeThenEncodeKeepsCodes0To63AndBlanksTheRest) {
    std::array<std::uint8_t, 256> codes{};
    for (int i = 0; i < 256; ++i) {
        codes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    const std::string text = DecodeName(codes.data(), codes.size());
    ASSERT_EQ(text.size(), 256u);
    std::array<std::uint8_t, 256> back{};
    EncodeName(text, back.size(), back.data());
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(back[static_cast<std::size_t>(i)], i < 64 ? i : 0) << i;
    }
}

} // namespace
