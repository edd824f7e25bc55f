#pragma once
// The text the name index holds for a sound: its three names and its note, a line break between
// each two so a search never matches across them.

#include <string>

inline std::string IndexedNames(const std::string& patch, const std::string& upperTone,
                                const std::string& lowerTone, const std::string& note = {}) {
    std::string names = patch + '\n' + upperTone + '\n' + lowerTone;
    if (!note.empty()) {
        names += '\n' + note;
    }
    return names;
}
