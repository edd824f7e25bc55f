#pragma once
// What the search field takes: words of the names, and filters by what a sound is, written
// key:value ("structure:5 wave:23 keymode:split pad"). A value with blanks is quoted
// (upper:"SLOW ROTOR"); names of waves, key modes and reverbs are matched whatever their case
// and blanks ("wave:lowpiano"). The D50's name code has no ':', so a word with one in it is
// always meant as a filter (tag:choir, rating:>=4, note:"film", list:gig), and one that is not
// understood is refused with a sentence for the user rather than searched for.

#include "library/sound_traits.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A sound's rating runs from 0 (not rated) to this.
inline constexpr int kHighestRating = 5;

enum class FilterKey {
    Trait,    // trait and number
    Category, // text: the category's name
    Source,   // text: any part of the path of a file that holds the sound
    Upper,    // text: the start of the upper tone's name
    Lower,    // text: the start of the lower tone's name
    Tag,      // text: one of the sound's tags, whatever its case
    Rating,   // number 0..5, compared as text says: "=", ">=", "<=", ">" or "<"
    Note,     // text: any part of the sound's note, whatever its case
    List,     // text: the name of a list that holds the sound
    Feature,  // text: the feature measured of the preview; number..alsoNumbers[0]: its range
              // (feature_filters.h)
};

struct SearchFilter {
    FilterKey key = FilterKey::Trait;
    TraitKind trait = TraitKind::Structure;
    std::int64_t number = 0;
    std::string text{};
    // Further trait numbers any of which matches as number does: a name that several choices
    // share finds all of them (the D50's three "Slap Back" reverbs).
    std::vector<std::int64_t> alsoNumbers{};

    bool operator==(const SearchFilter&) const = default;
};

struct ParsedSearch {
    std::string words; // the words of the names, one blank between them
    std::vector<SearchFilter> filters;
    std::string problem; // empty when the text was understood
};

ParsedSearch ParseSearch(std::string_view text);
