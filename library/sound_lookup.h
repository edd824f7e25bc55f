#pragma once
// Patches looked up in the library by their bytes, as a bank window asks what the library says
// of the sounds it holds.

#include "codec/d50_reader.h"

#include <optional>
#include <string>
#include <vector>

class Library;

// The category the library gives each patch's sound (the user's own or the guessed one), in
// order; none for a sound the library does not hold.
std::vector<std::optional<std::string>> SoundCategories(Library& library,
                                                        const std::vector<d50::PatchData>& patches);
