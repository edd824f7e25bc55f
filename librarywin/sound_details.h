#pragma once
// What the Library window's details pane shows of one sound, read from the library in one go:
// its bytes, every place it was found, and the sound nearest to it by its parameters.

#include "library/library.h"

#include <optional>
#include <vector>

class SimilarityIndex;

struct NearSound {
    SoundRow row;     // with its first source
    int likeness = 0; // percent, as SimilarityIndex::Likeness gives it
};

struct SoundDetails {
    SoundRow row;
    d50::PatchData bytes{};
    std::vector<SoundSource> sources;
    std::optional<NearSound> nearest; // none: no other sound, or one left out of the index
};

// Nothing when the library no longer holds the sound. Throws LibraryError as the library does.
std::optional<SoundDetails> ReadSoundDetails(Library& library, const SimilarityIndex& index,
                                             std::int64_t id);
