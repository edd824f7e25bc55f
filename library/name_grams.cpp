#include "library/name_grams.h"

#include <algorithm>
#include <cctype>

namespace {

std::int64_t Folded(char c) {
    return std::tolower(static_cast<unsigned char>(c));
}

void AddGrams(std::string_view name, std::vector<std::int64_t>& grams) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        grams.push_back(NameGram(name.substr(i, 1)));
        if (i + 1 < name.size()) {
            grams.push_back(NameGram(name.substr(i, 2)));
        }
    }
}

} // namespace

std::int64_t NameGram(std::string_view text) {
    std::int64_t gram = 0;
    for (const char c : text) {
        gram = gram << 8 | Folded(c);
    }
    return gram;
}

std::vector<std::int64_t> NameGrams(std::string_view patch, std::string_view upperTone,
                                    std::string_view lowerTone) {
    std::vector<std::int64_t> grams;
    AddGrams(patch, grams);
    AddGrams(upperTone, grams);
    AddGrams(lowerTone, grams);
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
    return grams;
}
