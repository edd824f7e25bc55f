#include "model/tone_name_overlay.h"

#include <algorithm>
#include <cstddef>

ToneNameOverlay::PatchBytes ToneNameOverlay::Overlaid(const PatchBytes& own, const NameCodes& upper,
                                                      const NameCodes& lower) {
    PatchBytes shown = own;
    std::copy(upper.begin(), upper.end(),
              shown.begin() + static_cast<std::ptrdiff_t>(kUpperToneNameOffset));
    std::copy(lower.begin(), lower.end(),
              shown.begin() + static_cast<std::ptrdiff_t>(kLowerToneNameOffset));
    return shown;
}

void ToneNameOverlay::NotePlayed(const PatchBytes& own, const PatchBytes& shown) {
    m_played = Played{own, shown};
}

void ToneNameOverlay::Forget() {
    m_played.reset();
}

ToneNameOverlay::PatchBytes ToneNameOverlay::OwnNames(const PatchBytes& answer) const {
    // Equal to the shown form, the answer differs from the patch only in the overlaid names.
    return m_played && answer == m_played->shown ? m_played->own : answer;
}
