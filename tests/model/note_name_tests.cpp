#include "model/param_catalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(NoteNameTest, NumberToText) {
    const std::pair<int, const char*> cases[] = {
        {60, "C4"},  {61, "C#4"},  {33, "A1"},  {96, "C7"},      {0, "C-1"},
        {11, "B-1"}, {12, "C0"},   {127, "G9"}, {24, "C1"},      {36, "C2"},
        {70, "A#4"}, {151, "G11"}, {-1, "-1?"}, {-104, "-104?"}, // no pitch name below note 0
    };
    for (auto [note, text] : cases) {
        EXPECT_EQ(NoteName::FromNumber(note), text) << note;
    }
}

TEST(NoteNameTest, TextToNumber) {
    const std::pair<const char*, int> cases[] = {
        {"C4", 60},
        {"C#4", 61},
        {" A1 ", 33},
        {"G9", 127},
        {"X", 60},
        {"H4", 72},
        {"", 60},
        {"C", 60},
        {"   ", 60},
        {" C ", 60},
        {"C0", 12},
        {"c4", 72},
        {"\tD#2\n", 39},
        // Octave -1 has two characters: the head "B-" is no pitch name and '-' is the octave.
        {"B-1", -12},
        {"C-1", -12},
        {"C#", -144}, // too short for a sharp: '#' is read as the octave character
    };
    for (auto [text, note] : cases) {
        EXPECT_EQ(NoteName::ToNumber(text), note) << '"' << text << '"';
    }
}

TEST(NoteNameTest, NamesOfNotes12To127ConvertBack) {
    const std::pair<int, const char*> cases[] = {{12, "C0"}, {59, "B3"}, {60, "C4"}, {127, "G9"}};
    for (auto [note, text] : cases) {
        ASSERT_EQ(NoteName::FromNumber(note), text);
        EXPECT_EQ(NoteName::ToNumber(text), note) << text;
    }
    // Octave -1 does not survive: only one octave character is read.
    EXPECT_NE(NoteName::ToNumber(NoteName::FromNumber(0)), 0);
    EXPECT_NE(NoteName::ToNumber(NoteName::FromNumber(11)), 11);
}

} // namespace
