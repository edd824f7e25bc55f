#include "library/search_filter.h"

#include "model/param_catalogue.h"
#include "model/patch_record.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace {

constexpr const char* kKeyList = "structure, wave, keymode, category, source, upper, lower, reverb";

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
    for (const char c : text)
        if (c != ' ')
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The stored index of the choice named text in row, or none.
std::optional<int> ChoiceNamed(int row, std::string_view text) {
    const ParamDescriptor& descriptor = Catalogue()[row];
    const std::string wanted = Folded(text);
    for (int i = 0; i < descriptor.ChoiceCount(); ++i)
        if (Folded(descriptor.choices[i]) == wanted)
            return i;
    return std::nullopt;
}

// A number 1..count or a choice's name, as 1..count.
std::optional<int> NumberOrName(int row, std::string_view text) {
    const int count = Catalogue()[row].ChoiceCount();
    if (const std::optional<int> number = Number(text))
        return *number >= 1 && *number <= count ? number : std::nullopt;
    if (const std::optional<int> index = ChoiceNamed(row, text))
        return *index + 1;
    return std::nullopt;
}

std::string KeyModeList() {
    const ParamDescriptor& descriptor = Catalogue()[kKeyModeRow];
    std::string list;
    const int count = descriptor.ChoiceCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            list += i + 1 == count ? " or " : ", ";
        list += Folded(descriptor.choices[i]);
    }
    return list;
}

std::string RangeText(const char* key, int row, const char* example) {
    return std::string(key) + " takes 1 to " + std::to_string(Catalogue()[row].ChoiceCount()) +
           " or a name such as \"" + example + "\"";
}

// The filter for key:value, or the sentence that says what is wrong.
std::string AddFilter(std::string_view key, std::string_view value, ParsedSearch& parsed) {
    const std::string name = Folded(key);
    const auto trait = [&](TraitKind kind, std::optional<int> number, std::string problem) {
        if (!number)
            return problem;
        parsed.filters.push_back({FilterKey::Trait, kind, *number, {}});
        return std::string();
    };
    if (name == "structure") {
        const ParamDescriptor& row = Catalogue()[kStructureRow];
        const std::optional<int> number = Number(value);
        const bool inRange = number && *number >= row.low && *number <= row.high;
        return trait(TraitKind::Structure, inRange ? number : std::nullopt,
                     "structure takes " + std::to_string(row.low) + " to " +
                         std::to_string(row.high));
    }
    if (name == "wave")
        return trait(TraitKind::Wave, NumberOrName(kWaveRow, value),
                     RangeText("wave", kWaveRow, Catalogue()[kWaveRow].choices[15]));
    if (name == "reverb")
        return trait(TraitKind::Reverb, NumberOrName(kReverbRow, value),
                     RangeText("reverb", kReverbRow, Catalogue()[kReverbRow].choices[0]));
    if (name == "keymode")
        return trait(TraitKind::KeyMode, ChoiceNamed(kKeyModeRow, value),
                     "keymode takes " + KeyModeList());
    const struct {
        const char* name;
        FilterKey key;
    } texts[] = {{"category", FilterKey::Category},
                 {"source", FilterKey::Source},
                 {"upper", FilterKey::Upper},
                 {"lower", FilterKey::Lower}};
    for (const auto& text : texts) {
        if (name != text.name)
            continue;
        if (value.empty())
            return std::string(text.name) + " needs a value, as in " + text.name + ":" +
                   (text.key == FilterKey::Category ? "pad" : "SLOW");
        parsed.filters.push_back({text.key, TraitKind::Structure, 0, std::string(value)});
        return {};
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
            if (text[at] == '"')
                quoted = !quoted;
            else
                word += text[at];
        }
        const std::size_t colon = word.find(':');
        if (colon == std::string::npos) {
            if (!parsed.words.empty())
                parsed.words += ' ';
            parsed.words += word;
            continue;
        }
        std::string problem = AddFilter(std::string_view(word).substr(0, colon),
                                        std::string_view(word).substr(colon + 1), parsed);
        if (!problem.empty() && parsed.problem.empty())
            parsed.problem = std::move(problem);
    }
    return parsed;
}
