#pragma once
// What a recording asks of the instrument: take this sound, then a key down and up.

#include "codec/d50_reader.h"
#include "midi/audition_score.h"

#include <algorithm>

// The note a recording plays: the key and velocity of the audition (the Audition page of
// Configuration), so that a preview sounds as Play does. Always one note, whatever the
// audition's kind: a chord or a phrase would blur the attack, decay and pitch measured. The
// hold is the take's own, the same for every preview, so that sustain and decay compare.
struct PreviewNote {
    int key = 72; // C5: above the mud of the lowest octaves, below the shrill
    int velocity = 100;

    bool operator==(const PreviewNote&) const = default;
};

// The audition's key and velocity, held to what a note-on carries.
inline PreviewNote PreviewNoteOf(const AuditionSettings& audition) {
    return {std::clamp(audition.key, 0, 127), std::clamp(audition.velocity, 1, 127)};
}

class PreviewInstrument {
public:
    static constexpr int kKey = PreviewNote{}.key;
    static constexpr int kVelocity = PreviewNote{}.velocity;

    virtual ~PreviewInstrument() = default;
    // Returns once the sound has gone out whole; false when it could not be sent.
    virtual bool SendSound(const d50::PatchData& patch) = 0;
    virtual void NoteOn() = 0;
    virtual void NoteOff() = 0;
    // The note NoteOn plays.
    virtual PreviewNote Note() const { return {}; }
};
