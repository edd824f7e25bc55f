#pragma once
// What a search filter asks of a sound, kept beside it in the library so that a filter is an
// index lookup: its structures, the PCM waves it plays, its key mode and its reverb type.

#include "codec/d50_reader.h"

#include <vector>

enum class TraitKind : int {
    Structure = 1, // 1..7, of either tone
    Wave = 2,      // 1..100, the wave number of a partial the tone's structure plays as PCM
    KeyMode = 3,   // 0.. in the order of the key mode choices
    Reverb = 4,    // 1..32
};

struct SoundTrait {
    TraitKind kind;
    int value;

    bool operator==(const SoundTrait&) const = default;
};

// Each trait once.
std::vector<SoundTrait> TraitsOf(const d50::PatchData& patch);
