#pragma once
// The compact description of one factory patch: what a sound designer writes on a patch sheet.
// BuildPatch (patch_builder.h) expands it into the 448 bytes; every text below is looked up in
// the parameter catalogue, so a misspelt wave or reverb name stops the build.

#include <cstddef>

// How a tone's partials move in time: one named set of envelopes, velocity response and vibrato
// (the table is in patch_builder.cpp).
enum class Shape { Pad, Swell, Strings, Brass, Pluck, Bass, Bell, Piano, Organ, Lead, Perc, Sweep };
inline constexpr std::size_t kShapeCount = 12;

struct FactoryPartial {
    // A synth partial takes "Saw", "Square" or "Pulse" (a narrower square whose width LFO-2
    // moves); a PCM partial takes a name from the catalogue's wave list ("Bells", "Violins").
    const char* wave;
    int pitch; // semitones from the played key, -36..36
    int fine;  // -50..50
};

struct FactoryTone {
    const char* name; // at most 10 characters the D50 can show
    int structure;    // 1..7; which partials are PCM follows from it
    FactoryPartial partial1;
    FactoryPartial partial2;
    int balance;   // partial balance 0..100, 50 = equal
    int cutoff;    // TVF cutoff 0..100 (the D50 filters synth partials only)
    int resonance; // 0..30
    Shape shape;
    int chorus; // chorus type 1..8; 0 = dry
};

struct FactoryPatch {
    const char* name;    // at most 18 characters the D50 can show
    const char* keyMode; // "Whole", "Dual", "Split", ... as the catalogue names them
    const char* split;   // split point C2..C7; the tones meet there in the split modes
    const char* reverb;  // one of the D50's built-in reverb types 1..16, by name
    int reverbBalance;   // 0..100
    int toneBalance;     // 0..100: 0 lower tone only, 100 upper only
    FactoryTone upper;
    FactoryTone lower;
};
