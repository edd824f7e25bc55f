#pragma once
// How a D50 tone joins its two partials: one of seven structures, each partial a synthesizer
// (S) or a PCM (P) partial, with or without the ring modulator between them; and which partials
// sound (the tone's "Partial Mute" byte).
//
// The tone common block stores the structure number 1..7 as 0..6 at position 10 and the mute
// byte at position 46: bit 0 set sounds partial 1, bit 1 set sounds partial 2 (0 silences both,
// 3 sounds both).

#include "model/patch_record.h"

#include <string>

enum class PartialKind { Synth, Pcm };

struct ToneStructure {
    PartialKind first = PartialKind::Synth;
    PartialKind second = PartialKind::Synth;
    bool ring = false;

    bool operator==(const ToneStructure&) const = default;
};

namespace tone_structure {

inline constexpr int kCount = 7;
inline constexpr int kStructurePosition = 10;
inline constexpr int kMutePosition = 46;
inline constexpr int kBothSound = 3;

// Structure number 1..7; a number out of range (damaged data) reads as structure 1.
ToneStructure Layout(int number);
// "S+S", "S+S Ring", "P+S", ...: the partials in order, then the ring modulator.
std::string Name(int number);

// tone 0 upper, 1 lower: the patch byte index of its structure and of its mute byte.
int StructureIndex(int tone);
int MuteIndex(int tone);
// The structure number (1..7) a stored byte means; out of range reads as 1.
int NumberOfStored(int stored);

// partial 0 or 1.
bool Sounds(int muteStored, int partial);
// The mute byte with partial's sound flipped; the other partial keeps its state. A damaged
// byte (outside 0..3) counts as both sounding.
int Toggled(int muteStored, int partial);
// The mute byte that sounds partial alone.
int Solo(int partial);

} // namespace tone_structure
