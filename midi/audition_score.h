#pragma once
// What a test of a sound plays: one note, a chord or a short phrase, as channel messages with
// the time of each from the start. Standard C++ only, so that a recorder of previews plays the
// very same notes.

#include "midi/channel_messages.h"

#include <chrono>
#include <vector>

enum class AuditionKind : int { Note = 0, Chord = 1, Phrase = 2 };

struct AuditionSettings {
    AuditionKind kind = AuditionKind::Note;
    int key = 60;        // the lowest note, 60 is C4
    int velocity = 100;  // 1..127
    int lengthMs = 1000; // from the first note-on to the last note-off

    bool operator==(const AuditionSettings&) const = default;
};

// The bounds a stored setting is held to: a note of 0 ms would not sound, and one of minutes
// would hold a row's notes long after the player moved on.
inline constexpr int kShortestAuditionMs = 50;
inline constexpr int kLongestAuditionMs = 10000;

struct ScoredMessage {
    std::chrono::milliseconds at;
    channel_message::ShortMessage message;

    bool operator==(const ScoredMessage&) const = default;
};

// The messages on channel (1..16) in the order they go out; every note-on has its note-off.
// A note is a key held for the length; a chord the major triad on the key, held; a phrase the
// triad and the octave one after the other, each a quarter of the length. Notes that would lie
// above 127 are left out; key, velocity and length are first held to their ranges.
std::vector<ScoredMessage> AuditionScore(const AuditionSettings& settings, int channel);
