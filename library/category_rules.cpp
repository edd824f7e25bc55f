#include "library/category_rules.h"

#include <cctype>

namespace {

std::vector<std::string> LowerWords(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

std::string Match(const std::vector<CategoryRule>& rules, std::string_view name) {
    const std::vector<std::string> words = LowerWords(name);
    for (const CategoryRule& rule : rules) {
        for (const std::string& word : words) {
            if (word.starts_with(rule.word)) {
                return rule.category;
            }
        }
    }
    return {};
}

} // namespace

const std::vector<CategoryRule>& DefaultCategoryRules() {
    // Effects first: "Wind Bell FX" is an effect before it is a bell.
    static const std::vector<CategoryRule> rules = {
        {"fx", "effect"},      {"sfx", "effect"},    {"effect", "effect"},  {"noise", "effect"},
        {"storm", "effect"},   {"pad", "pad"},       {"string", "strings"}, {"strg", "strings"},
        {"violin", "strings"}, {"viola", "strings"}, {"cello", "strings"},  {"orch", "strings"},
        {"brass", "brass"},    {"horn", "brass"},    {"trumpet", "brass"},  {"tromb", "brass"},
        {"bass", "bass"},      {"piano", "keys"},    {"pno", "keys"},       {"rhodes", "keys"},
        {"clav", "keys"},      {"harpsi", "keys"},   {"keys", "keys"},      {"lead", "lead"},
        {"solo", "lead"},      {"sync", "lead"},     {"bell", "bell"},      {"chime", "bell"},
        {"glock", "bell"},     {"vibe", "bell"},     {"marimba", "bell"},   {"celest", "bell"},
        {"organ", "organ"},    {"orgn", "organ"},    {"voice", "voice"},    {"vox", "voice"},
        {"choir", "voice"},    {"aah", "voice"},     {"ooh", "voice"},
    };
    return rules;
}

std::string GuessCategory(const std::vector<CategoryRule>& rules, std::string_view patchName,
                          std::string_view upperTone, std::string_view lowerTone) {
    for (const std::string_view name : {patchName, upperTone, lowerTone}) {
        std::string category = Match(rules, name);
        if (!category.empty()) {
            return category;
        }
    }
    return {};
}
