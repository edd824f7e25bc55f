#pragma once
// A bank slot index 0..63 against the D50's bank/number pair "11".."88": the instrument counts
// banks and numbers from 1 and has eight of each.

#include "codec/d50_memory.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "11".."88" for slots 0..63; an empty text for any other slot.
std::string SlotLabel(int slot);
// "16 17 18": several slots, in the order given.
std::string SlotLabels(const std::vector<int>& slots);
// "26 31-88": ascending slots, each run of consecutive ones as a range.
std::string SlotRunLabels(const std::vector<int>& ascending);

// "Patch 16" or "Patches 16-88" (capitalised) for slots first..last, first <= last.
std::string SlotRangeText(int first, int last, bool capital);

// Slot 0..63 of a label "11".."88", or nothing for anything else.
std::optional<int> SlotFromLabel(std::string_view label);
