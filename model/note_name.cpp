#include "model/param_catalogue.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 12> kPitchNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                          "F#", "G",  "G#", "A",  "A#", "B"};
constexpr int kDefaultNote = 60; // C4, for texts too short to name a note
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

} // namespace

namespace NoteName {

std::string FromNumber(int note) {
    // A negative note number comes only from damaged data; it has no pitch name, and the
    // number with a question mark tells the user what the byte held.
    if (note < 0) {
        return std::to_string(note) + "?";
    }
    return std::string(kPitchNames[static_cast<std::size_t>(note % 12)]) +
           std::to_string(note / 12 - 1);
}

int ToNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return kDefaultNote;
    }
    text = text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
    if (text.size() < 2) {
        return kDefaultNote;
    }

    int pitchClass = 0;
    while (pitchClass < static_cast<int>(kPitchNames.size()) &&
           kPitchNames[static_cast<std::size_t>(pitchClass)] != text.substr(0, text.size() - 1)) {
        ++pitchClass;
    }

    // Only one octave character is read, so the octaves 0..9 convert back and "-1" does not.
    const char octave = (text[1] == '#' && text.size() > 2) ? text[2] : text[1];
    return pitchClass + (static_cast<unsigned char>(octave) - 47) * 12;
}

} // namespace NoteName
