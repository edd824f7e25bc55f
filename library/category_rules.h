#pragma once
// Categories guessed from names. A rule is a word and a category; a name matches a rule when one
// of its words begins with the rule's word (case does not matter), so "BASS" finds "SynBass"
// only as a word of its own ("SYN BASS") and "pad" does not take "SPADE". The patch name is
// tried first, then the tone names; the first rule in table order that matches wins.

#include <string>
#include <string_view>
#include <vector>

struct CategoryRule {
    std::string word;
    std::string category;
    bool operator==(const CategoryRule&) const = default;
};

const std::vector<CategoryRule>& DefaultCategoryRules();

// The category of the first rule that matches, or an empty text.
std::string GuessCategory(const std::vector<CategoryRule>& rules, std::string_view patchName,
                          std::string_view upperTone, std::string_view lowerTone);
