#include "librarywin/sound_details.h"

#include "library/similarity_index.h"

std::optional<SoundDetails> ReadSoundDetails(Library& library, const SimilarityIndex& index,
                                             std::int64_t id) {
    std::optional<SoundRow> row = library.Sound(id);
    const std::optional<d50::PatchData> bytes = library.SoundBytes(id);
    if (!row || !bytes) {
        return std::nullopt;
    }
    SoundDetails details{std::move(*row), *bytes, library.Sources(id), std::nullopt};
    for (const SimilarSound& near : index.Nearest(id, 1)) {
        if (std::optional<SoundRow> nearRow = library.Sound(near.id)) {
            details.nearest = NearSound{std::move(*nearRow), index.Likeness(near.distance)};
        }
    }
    return details;
}
