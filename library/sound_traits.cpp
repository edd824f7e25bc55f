#include "library/sound_traits.h"

#include "model/patch_record.h"

#include <algorithm>

namespace {

constexpr std::size_t kStructureOffset = 10; // in a tone's common block
constexpr std::size_t kWaveNumberOffset = 7; // in a partial block
constexpr std::size_t kKeyModeOffset = kPatchCommon + 18;
constexpr std::size_t kReverbTypeOffset = kPatchCommon + 30;

// Structures 3, 4, 6 and 7 play the first partial from the PCM waves, 5, 6 and 7 the second;
// the other partials are synthesized and their wave number is ignored by the D50.
bool FirstPartialIsPcm(int structure) {
    return structure == 3 || structure == 4 || structure == 6 || structure == 7;
}

bool SecondPartialIsPcm(int structure) {
    return structure >= 5 && structure <= 7;
}

void AddOnce(std::vector<SoundTrait>& traits, SoundTrait trait) {
    if (std::find(traits.begin(), traits.end(), trait) == traits.end()) {
        traits.push_back(trait);
    }
}

void AddTone(std::vector<SoundTrait>& traits, const d50::PatchData& patch, std::size_t common,
             std::size_t partial1, std::size_t partial2) {
    const int structure = patch[common + kStructureOffset] + 1;
    AddOnce(traits, {TraitKind::Structure, structure});
    if (FirstPartialIsPcm(structure)) {
        AddOnce(traits, {TraitKind::Wave, patch[partial1 + kWaveNumberOffset] + 1});
    }
    if (SecondPartialIsPcm(structure)) {
        AddOnce(traits, {TraitKind::Wave, patch[partial2 + kWaveNumberOffset] + 1});
    }
}

} // namespace

std::vector<SoundTrait> TraitsOf(const d50::PatchData& patch) {
    std::vector<SoundTrait> traits;
    AddTone(traits, patch, kUpperCommon, kUpperPartial1, kUpperPartial2);
    AddTone(traits, patch, kLowerCommon, kLowerPartial1, kLowerPartial2);
    traits.push_back({TraitKind::KeyMode, patch[kKeyModeOffset]});
    traits.push_back({TraitKind::Reverb, patch[kReverbTypeOffset] + 1});
    return traits;
}
