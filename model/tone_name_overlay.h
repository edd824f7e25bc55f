#pragma once
// What the bank window writes over a patch's tone names when it plays it: the slot ("35") as
// the upper tone name and the bank's title as the lower one, so that the D50's display shows
// where the sound came from. The bank keeps its names; the D50's temporary patch does not. This
// remembers the last patch so played, so that the D50's answer for its temporary patch can be
// given the patch's own names back: an answer is the overlaid patch when it equals it byte for
// byte. UI thread only.

#include "model/patch_record.h"

#include <array>
#include <cstdint>
#include <optional>

class ToneNameOverlay {
public:
    using NameCodes = std::array<std::uint8_t, kToneNameLength>;

    // own with upper and lower written over its two tone names.
    static d50::PatchData Overlaid(const d50::PatchData& own, const NameCodes& upper,
                                   const NameCodes& lower);

    // own has just been played as shown (its overlaid form).
    void NotePlayed(const d50::PatchData& own, const d50::PatchData& shown);
    // What was played last went without an overlay.
    void Forget();

    // answer with the played patch's own tone names when it is the overlaid patch; otherwise
    // answer as it stands, whatever its names.
    d50::PatchData OwnNames(const d50::PatchData& answer) const;

private:
    struct Played {
        d50::PatchData own;
        d50::PatchData shown;
    };
    std::optional<Played> m_played;
};
