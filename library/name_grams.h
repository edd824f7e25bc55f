#pragma once
// Searches of one or two characters are shorter than the trigram index's runs, and a scan of
// every name for one that is rare (or found nowhere) takes tens of milliseconds at hundreds of
// thousands of sounds. So the library keeps, for every character and every pair of adjacent
// characters of a name (case folded), the blocks of kNameGramBlock sounds by id whose names hold
// it: a short search reads only the names of those blocks, in id order, and a page of it starts
// at the block of the last row shown.

#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr int kNameGramBlockShift = 8;
inline constexpr std::int64_t kNameGramBlock = std::int64_t{1} << kNameGramBlockShift;

// The distinct grams of the three names, each name on its own: a pair never spans two names.
std::vector<std::int64_t> NameGrams(std::string_view patch, std::string_view upperTone,
                                    std::string_view lowerTone);
// The gram of a search text of one or two characters.
std::int64_t NameGram(std::string_view text);
