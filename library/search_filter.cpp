#include "library/search_filter.h"

#include "library/feature_filters.h"

#include "model/param_catalogue.h"
#include "model/patch_record.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace {

constexpr const char* kKeyList =
    "structure, wave, keymode, category, source, upper, lower, reverb, tag, rating, note, list, "
    "bright, attack, decay, sustain, noise, loud, pitch";

// Rows of the catalogue whose wording the filters take.
constexpr int kStructureRow = static_cast<int>(kUpperCommon) + 10;
constexpr int kWaveRow = static_cast<int>(kUpperPartial1) + 7;
constexpr int kKeyModeRow = static_cast<int>(kPatchCommon) + 18;
constexpr int kReverbRow = static_cast<int>(kPatchCommon) + 30;

const ParamCatalogue& Catalogue() {
    static const ParamCatalogue catalogue;
    return catalogue;
}

// Lower case without blanks, so "Low Piano", "low piano" and "lowpiano" are one name.
std::string Folded(std::string_view text) {
    std::string folded;
    for (const char c : text) {
        if (c != ' ') {
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return folded;
}

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The stored indexes of the choices named text in row, today or by a text this program showed
// before; none when no choice has that name. Several choices may share one ("Slap Back").
std::vector<int> ChoicesNamed(int row, std::string_view text) {
    const ParamDescriptor& descriptor = Catalogue()[row];
    const std::string wanted = Folded(text);
    std::vector<int> found;
    for (int i = 0; i < descriptor.ChoiceCount(); ++i) {
        const char* former = descriptor.FormerChoiceText(i);
        if (Folded(descriptor.choices[i]) == wanted ||
            (former != nullptr && Folded(former) == wanted)) {
            found.push_back(i);
        }
    }
    return found;
}

// A number 1..count or a choice's name, as 1..count: every choice of that name.
std::vector<int> NumbersOrName(int row, std::string_view text) {
    const int count = Catalogue()[row].ChoiceCount();
    if (const std::optional<int> number = Number(text)) {
        if (*number >= 1 && *number <= count) {
            return {*number};
        }
        return {};
    }
    std::vector<int> numbers = ChoicesNamed(row, text);
    for (int& number : numbers) {
        ++number;
    }
    return numbers;
}

std::string KeyModeList() {
    const ParamDescriptor& descriptor = Catalogue()[kKeyModeRow];
    std::string list;
    const int count = descriptor.ChoiceCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            list += i + 1 == count ? " or " : ", ";
        }
        list += Folded(descriptor.choices[i]);
    }
    return list;
}

std::string RangeText(const char* key, int row, const char* example) {
    return std::string(key) + " takes 1 to " + std::to_string(Catalogue()[row].ChoiceCount()) +
           " or a name such as \"" + example + "\"";
}

// rating:4, rating:>=4, rating:<3 ...: the comparison and the number, or the sentence that says
// what is wrong.
std::string AddRating(std::string_view value, ParsedSearch& parsed) {
    std::string comparison = "=";
    for (const char* given : {">=", "<=", "=", ">", "<"}) {
        if (value.starts_with(given)) {
            comparison = given;
            value.remove_prefix(std::string_view(given).size());
            break;
        }
    }
    const std::optional<int> number = Number(value);
    if (!number || *number < 0 || *number > kHighestRating) {
        return "rating takes 0 to 5, alone or after = >= <= > or <, as in rating:>=4";
    }
    parsed.filters.push_back({FilterKey::Rating, TraitKind::Structure, *number, comparison, {}});
    return {};
}

// The filter for key:value, or the sentence that says what is wrong.
std::string AddFilter(std::string_view key, std::string_view value, ParsedSearch& parsed) {
    const std::string name = Folded(key);
    const auto trait = [&](TraitKind kind, const std::vector<int>& numbers, std::string problem) {
        if (numbers.empty()) {
            return problem;
        }
        SearchFilter filter{FilterKey::Trait, kind, numbers.front(), {}, {}};
        filter.alsoNumbers.assign(numbers.begin() + 1, numbers.end());
        parsed.filters.push_back(std::move(filter));
        return std::string();
    };
    if (name == "structure") {
        const ParamDescriptor& row = Catalogue()[kStructureRow];
        std::vector<int> numbers;
        if (const std::optional<int> number = Number(value);
            number && *number >= row.low && *number <= row.high) {
            numbers.push_back(*number);
        }
        return trait(TraitKind::Structure, numbers,
                     "structure takes " + std::to_string(row.low) + " to " +
                         std::to_string(row.high));
    }
    if (name == "wave") {
        return trait(TraitKind::Wave, NumbersOrName(kWaveRow, value),
                     RangeText("wave", kWaveRow, Catalogue()[kWaveRow].choices[15]));
    }
    if (name == "reverb") {
        return trait(TraitKind::Reverb, NumbersOrName(kReverbRow, value),
                     RangeText("reverb", kReverbRow, Catalogue()[kReverbRow].choices[0]));
    }
    if (name == "keymode") {
        return trait(TraitKind::KeyMode, ChoicesNamed(kKeyModeRow, value),
                     "keymode takes " + KeyModeList());
    }
    if (name == "rating") {
        return AddRating(value, parsed);
    }
    const struct {
        const char* name;
        FilterKey key;
        const char* example;
    } texts[] = {{"category", FilterKey::Category, "pad"}, {"source", FilterKey::Source, "SLOW"},
                 {"upper", FilterKey::Upper, "SLOW"},      {"lower", FilterKey::Lower, "SLOW"},
                 {"tag", FilterKey::Tag, "choir"},         {"note", FilterKey::Note, "film"},
                 {"list", FilterKey::List, "gig"}};
    for (const auto& text : texts) {
        if (name != text.name) {
            continue;
        }
        if (value.empty()) {
            return std::string(text.name) + " needs a value, as in " + text.name + ":" +
                   text.example;
        }
        parsed.filters.push_back({text.key, TraitKind::Structure, 0, std::string(value), {}});
        return {};
    }
    if (std::optional<std::string> problem = AddFeatureFilter(key, value, parsed)) {
        return *problem;
    }
    return "Unknown filter \"" + std::string(key) + "\": use " + kKeyList;
}

} // namespace

ParsedSearch ParseSearch(std::string_view text) {
    ParsedSearch parsed;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        // A word runs to the next blank outside quotes; an unclosed quote runs to the end.
        std::string word;
        bool quoted = false;
        for (; at < text.size() && (quoted || (text[at] != ' ' && text[at] != '\t')); ++at) {
            if (text[at] == '"') {
                quoted = !quoted;
            } else {
                word += text[at];
            }
        }
        const std::size_t colon = word.find(':');
        if (colon == std::string::npos) {
            if (!parsed.words.empty()) {
                parsed.words += ' ';
            }
            parsed.words += word;
            continue;
        }
        std::string problem = AddFilter(std::string_view(word).substr(0, colon),
                                        std::string_view(word).substr(colon + 1), parsed);
        if (!problem.empty() && parsed.problem.empty()) {
            parsed.problem = std::move(problem);
        }
    }
    return parsed;
}
