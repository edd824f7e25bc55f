#pragma once
// The name a reader sees for a patch parameter in titles and messages: its place in words,
// "Upper Partial 1 > TVF > Cutoff Frequency", "Lower Tone > LFO-2 > Rate",
// "Patch > Chase > Mode". Built from the tree's outline, so both always name the same thing.

#include <string>

// Empty for a byte that no leaf shows.
std::string ReadableParamName(int byteIndex);
