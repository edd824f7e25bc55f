#pragma once
// Patches looked up in the library by their bytes, as a bank window asks what the library says
// of the sounds it holds.

#include "codec/d50_reader.h"

#include <optional>
#include <string>
#include <vector>

class Library;

// What the library says of one sound: its category (the user's own or the guessed one) and
// the musician's rating (0: none).
struct KeptSound {
    std::string category;
    int rating = 0;
};

// Each patch's sound as the library keeps it, in order; none for a sound it does not hold.
std::vector<std::optional<KeptSound>> LookUpSounds(Library& library,
                                                   const std::vector<d50::PatchData>& patches);
