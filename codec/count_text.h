#pragma once
// A count with its noun in the number it takes: "1 patch", "2 patches", "0 patches". Every text
// the program builds from a count goes through here, so none says "1 patches".

#include <cstdint>
#include <string>
#include <string_view>

// one or many, as count asks.
std::string_view CountNoun(std::int64_t count, std::string_view one, std::string_view many);

// "1 patch": the count in digits, a space and CountNoun.
std::string CountText(std::int64_t count, std::string_view one, std::string_view many);
