#include "model/tone_name_overlay.h"

#include <algorithm>
#include <cstddef>

d50::PatchData ToneNameOverlay::Overlaid(const d50::PatchData& own, const NameCodes& upper,
                                         const NameCodes& lower) {
    d50::PatchData shown = own;
    std::copy(upper.begin(), upper.end(),
              shown.begin() + static_cast<std::ptrdiff_t>(kUpperToneNameOffset));
    std::copy(lower.begin(), lower.end(),
              shown.begin() + static_cast<std::ptrdiff_t>(kLowerToneNameOffset));
    return shown;
}

void ToneNameOverlay::NotePlayed(const d50::PatchData& own, const d50::PatchData& shown) {
    m_played = Played{own, shown};
}

void ToneNameOverlay::Forget() {
    m_played.reset();
}

d50::PatchData ToneNameOverlay::OwnNames(const d50::PatchData& answer) const {
    // Equal to the shown form, the answer differs from the patch only in the overlaid names.
    return m_played && answer == m_played->shown ? m_played->own : answer;
}
