#pragma once
// Show Variants: the sounds of the library that differ from each other in at most
// kVariantParameters parameters, names aside (a superset of the variants the library counts,
// which differ in their names alone). Found through the variant bands kept for every sound
// (sound_features.h): only sounds that share a whole band are ever compared, so the cost grows
// with the sounds found, not with the pairs of the library.

#include "library/library.h"
#include "model/patch_diff.h"

#include <vector>

struct VariantMember {
    SoundRow sound;
    // What differs from the group's head, in the Compare wording, names included.
    std::vector<ParamDifference> differences;
};

struct VariantGroup {
    SoundRow head; // the member with the most sources, the earliest added of equals
    std::vector<VariantMember> members; // the others, most sources first, then as added
};

// Every group of two or more sounds that are not hidden, in the order their heads were added.
// A member may differ from its head in more parameters than a variant does when it is a variant
// of another member.
std::vector<VariantGroup> FindVariantGroups(Library& library);
