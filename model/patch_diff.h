#pragma once
// What differs between two patches, parameter by parameter, in the patch tree's paths and value
// wording: only the parameters the tree shows, so bytes the D50 ignores (the unused tails of its
// 64-byte blocks) never count.

#include <cstdint>
#include <string>
#include <vector>

struct ParamDifference {
    std::string path;   // "/P/U/Partial 1/TVF/Cutoff Frequency"
    std::string name;   // the catalogue name, "Cutoff Frequency"
    std::string valueA; // as the tree shows it: "50", "Saw", "112?" for a value out of range
    std::string valueB;
    bool isName = false; // the patch name or a tone name
    std::string title;   // for a reader: "Upper Partial 1 > TVF > Cutoff Frequency"
};

// The parameters whose values read differently in patches a and b (448 bytes each), in byte
// order; a name counts as one parameter, compared as the tree shows it (trailing spaces aside).
std::vector<ParamDifference> DiffPatches(const std::uint8_t* a, const std::uint8_t* b);

// Whether differences holds names and nothing else (false for none at all).
bool OnlyNamesDiffer(const std::vector<ParamDifference>& differences);
