#pragma once
// The search filters on what a sound's preview measured: bright:high, attack:<30ms,
// sustain:>=50, loud:>-20, noise:high, pitch:C5 ... A filter asks for a range of one stored
// feature; sounds without a preview, or with a silent one, match none.

#include "library/search_filter.h"

#include <optional>
#include <string>
#include <string_view>

// For key:value whose key names a feature: adds the filter and returns an empty text, or
// returns the sentence that says what is wrong. Nothing when key names no feature.
std::optional<std::string> AddFeatureFilter(std::string_view key, std::string_view value,
                                            ParsedSearch& parsed);

// The preview table's column a feature filter names, or nothing for a text that names none:
// the one way a filter's column reaches the SQL.
std::optional<std::string> FeatureColumn(const SearchFilter& filter);

// Low and high ends of a feature filter's range, in the column's units.
std::int64_t FeatureLow(const SearchFilter& filter);
std::int64_t FeatureHigh(const SearchFilter& filter);
