#pragma once
// Blending one patch toward another (Morph) and moving it a step toward or away from another
// (Nudge). Only the parameters of unlocked groups move; every byte written lies in its
// parameter's range; a byte of no parameter keeps the first patch's value, and no byte of the
// result has the top bit set (ClearTopBits).

#include "codec/d50_reader.h"
#include "model/param_group.h"

// Patch a blended toward b by amount (0 to 1). Numbers on a scale are interpolated and rounded
// to the nearest value (halves away from a); values with no "between" and the names are a's
// below one half and b's from it on. A bias point's direction is such a value, its note a
// number. Amount 0 (or less) gives a byte for byte, but for top bits.
d50::PatchData BlendPatches(const d50::PatchData& a, const d50::PatchData& b, double amount,
                            ParamGroupSet locks);

enum class NudgeDirection { Toward, Away };

// Patch a moved by step (a fraction, 0.1 for a tenth) of its distance toward, or away from,
// other. A value that differs from other's moves by at least one, so repeated nudges toward
// always arrive; a value away from other stops at its range's end. Values with no "between"
// and the names never move: a step is less than half the way.
d50::PatchData NudgePatch(const d50::PatchData& a, const d50::PatchData& other, double step,
                          NudgeDirection direction, ParamGroupSet locks);
