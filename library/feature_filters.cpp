#include "library/feature_filters.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();

struct Word {
    const char* word;
    std::int64_t low;
    std::int64_t high;
};

// One feature: the names it is asked by, its column, how many stored units a typed unit is,
// the unit a number may carry, and the words for its usual ranges (in stored units).
struct Feature {
    const char* names[3];
    const char* column;
    double scale;
    const char* unit;
    Word words[3];
    const char* example;
};

const Feature kFeatures[] = {
    {{"bright", "brightness", nullptr},
     "brightness",
     1,
     "hz",
     {{"low", 0, 699}, {"mid", 700, 1499}, {"high", 1500, kHighest}},
     "bright:high or bright:>1200"},
    {{"attack", nullptr, nullptr},
     "attack",
     1,
     "ms",
     {{"fast", 0, 29}, {"slow", 200, kHighest}, {nullptr, 0, 0}},
     "attack:<30ms or attack:slow"},
    {{"decay", nullptr, nullptr},
     "decay",
     1,
     "ms",
     {{"short", 0, 99}, {"long", 500, kHighest}, {nullptr, 0, 0}},
     "decay:>300ms or decay:short"},
    {{"sustain", nullptr, nullptr},
     "sustain",
     1,
     "%",
     {{"none", 0, 4}, {"low", 0, 29}, {"high", 70, 100}},
     "sustain:>=50 or sustain:high"},
    {{"noise", "noisy", "noisiness"},
     "noisiness",
     10,
     "%",
     {{"low", 0, 49}, {"high", 150, 1000}, {nullptr, 0, 0}},
     "noise:high or noise:>20"},
    {{"loud", "loudness", nullptr},
     "loudness",
     100,
     "lufs",
     {{"quiet", kLowest, -2501}, {"loud", -1500, kHighest}, {nullptr, 0, 0}},
     "loud:>-20 or loud:quiet"},
    {{"pitch", nullptr, nullptr},
     "pitch",
     100,
     "",
     {{nullptr, 0, 0}, {nullptr, 0, 0}, {nullptr, 0, 0}},
     "pitch:C5 or pitch:72"},
};

std::string LowerCase(std::string_view text) {
    std::string lower;
    for (const char c : text) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

std::optional<double> Decimal(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A key by its name, 60 = C4: a letter, a sharp (#) or flat (b), and the octave, -1 to 9.
std::optional<int> KeyNamed(std::string_view text) {
    static constexpr int kClasses[] = {9, 11, 0, 2, 4, 5, 7}; // a..g
    if (text.size() < 2 || text[0] < 'a' || text[0] > 'g') {
        return std::nullopt;
    }
    int key = kClasses[text[0] - 'a'];
    std::size_t at = 1;
    if (text[at] == '#' || text[at] == 'b') {
        key += text[at] == '#' ? 1 : -1;
        ++at;
    }
    int octave = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), octave);
    if (error != std::errc() || end != text.data() + text.size() || octave < -1 || octave > 9) {
        return std::nullopt;
    }
    key += (octave + 1) * 12;
    if (key < 0 || key > 127) {
        return std::nullopt;
    }
    return key;
}

// value in stored units: the number with the feature's unit, or seconds for a time.
std::optional<std::int64_t> Amount(const Feature& feature, std::string text) {
    double scale = feature.scale;
    const std::string unit = feature.unit;
    if (!unit.empty() && text.size() > unit.size() &&
        text.compare(text.size() - unit.size(), unit.size(), unit) == 0) {
        text.resize(text.size() - unit.size());
    } else if (unit == "ms" && text.size() > 1 && text.back() == 's') {
        text.pop_back();
        scale = 1000;
    }
    if (std::string(feature.column) == "pitch") {
        if (const std::optional<int> key = KeyNamed(text)) {
            return *key * 100;
        }
    }
    const std::optional<double> number = Decimal(text);
    if (!number || std::abs(*number * scale) > static_cast<double>(kHighest)) {
        return std::nullopt;
    }
    return std::llround(*number * scale);
}

SearchFilter FeatureRange(const Feature& feature, std::int64_t low, std::int64_t high) {
    return {FilterKey::Feature, TraitKind::Structure, low, feature.column, {high}};
}

} // namespace

std::optional<std::string> AddFeatureFilter(std::string_view key, std::string_view value,
                                            ParsedSearch& parsed) {
    const std::string name = LowerCase(key);
    for (const Feature& feature : kFeatures) {
        bool named = false;
        for (const char* alias : feature.names) {
            named = named || (alias != nullptr && name == alias);
        }
        if (!named) {
            continue;
        }
        const std::string text = LowerCase(value);
        for (const Word& word : feature.words) {
            if (word.word != nullptr && text == word.word) {
                parsed.filters.push_back(FeatureRange(feature, word.low, word.high));
                return std::string();
            }
        }
        const std::string problem =
            std::string(feature.names[0]) + " takes a value such as " + feature.example;
        std::size_t at = 0;
        while (at < text.size() && (text[at] == '<' || text[at] == '>' || text[at] == '=')) {
            ++at;
        }
        const std::string comparison = text.substr(0, at);
        const std::optional<std::int64_t> amount = Amount(feature, text.substr(at));
        if (!amount) {
            return problem;
        }
        // A pitch names a key: the half-tone around it.
        const std::int64_t slack = std::string(feature.column) == "pitch" ? 50 : 0;
        if (comparison.empty() || comparison == "=") {
            parsed.filters.push_back(FeatureRange(feature, *amount - slack, *amount + slack));
        } else if (comparison == "<") {
            parsed.filters.push_back(FeatureRange(feature, kLowest, *amount - slack - 1));
        } else if (comparison == "<=") {
            parsed.filters.push_back(FeatureRange(feature, kLowest, *amount + slack));
        } else if (comparison == ">") {
            parsed.filters.push_back(FeatureRange(feature, *amount + slack + 1, kHighest));
        } else if (comparison == ">=") {
            parsed.filters.push_back(FeatureRange(feature, *amount - slack, kHighest));
        } else {
            return problem;
        }
        return std::string();
    }
    return std::nullopt;
}

std::optional<std::string> FeatureColumn(const SearchFilter& filter) {
    for (const Feature& feature : kFeatures) {
        if (filter.key == FilterKey::Feature && filter.text == feature.column) {
            return std::string(feature.column);
        }
    }
    return std::nullopt;
}

std::int64_t FeatureLow(const SearchFilter& filter) {
    return filter.number;
}

std::int64_t FeatureHigh(const SearchFilter& filter) {
    return filter.alsoNumbers.empty() ? filter.number : filter.alsoNumbers.front();
}
